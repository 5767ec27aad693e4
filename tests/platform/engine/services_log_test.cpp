/*
 * Checks how EngineLog filters, delivers and formats messages. Ordinary subscribers get messages
 * of the main thread at once, while those of other threads wait until the main thread calls
 * DispatchPending; threaded subscribers are called on the writing thread. The filter and the
 * subscriptions are shared static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/EngineLog.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

class EngineLogTest : public ServicesTest {};

// A filter and the types that must still arrive, in the order in which the test writes them.
struct FilterCase {
    LogType filter;
    std::vector<LogType> passing;
};

class LogFilterTest : public EngineLogTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(LogFilterTest, DropsMessagesLessSevereThanTheFilter) {
    EngineLog::SetFilter(GetParam().filter);
    EXPECT_EQ(EngineLog::Filter(), GetParam().filter);
    LogRecorder log;
    // Writes one message of each type in rising severity, so the delivered list shows exactly
    // where the filter cuts.
    for (LogType type :
         {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception}) {
        EngineLog::Write(type, EngineLog::TypeName(type));
    }
    std::vector<LogType> delivered;
    for (const LogMessage& message : log.Messages()) delivered.push_back(message.type);
    EXPECT_EQ(delivered, GetParam().passing);
}

// The rows spell out the ranking from Log through Warning, Error and Assert to Exception. The
// filter's own type passes, so even the strictest row lets one type through.
INSTANTIATE_TEST_SUITE_P(
    Filters, LogFilterTest,
    ::testing::Values(
        FilterCase{LogType::Log,
                   {LogType::Log, LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception}},
        FilterCase{LogType::Warning, {LogType::Warning, LogType::Error, LogType::Assert, LogType::Exception}},
        FilterCase{LogType::Error, {LogType::Error, LogType::Assert, LogType::Exception}},
        FilterCase{LogType::Assert, {LogType::Assert, LogType::Exception}},
        FilterCase{LogType::Exception, {LogType::Exception}}));

TEST_F(EngineLogTest, MessagesOfOtherThreadsWaitForTheMainThreadsDispatch) {
    LogRecorder log;
    std::vector<std::thread::id> threadedCallers;
    // The list needs no lock, although two threads append to it: the main thread writes only
    // before starting the worker and after joining it.
    EngineLog::SubscribeThreaded(
        [&](const LogMessage&) { threadedCallers.push_back(std::this_thread::get_id()); });

    EngineLog::Log("main 1");
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        EngineLog::LogError("from worker");
        EngineLog::DispatchPending();  // not the main thread: delivers nothing
    });
    worker.join();
    EngineLog::Log("main 2");

    // Only the two main-thread messages are here, so "main 2" has overtaken the worker's earlier
    // message.
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Messages()[1].text, "main 2");
    // The threaded subscriber got all three messages at once, the middle one on the worker's own
    // thread.
    EXPECT_EQ(threadedCallers, (std::vector<std::thread::id>{std::this_thread::get_id(), workerId,
                                                             std::this_thread::get_id()}));

    // Called on the main thread, this delivers the waiting message with its original type and
    // text.
    EngineLog::DispatchPending();
    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_EQ(log.Messages()[2].text, "from worker");
    EXPECT_EQ(log.Messages()[2].type, LogType::Error);
    // The queue is empty after the first dispatch, so a second one must not deliver the message
    // again.
    EngineLog::DispatchPending();
    EXPECT_EQ(log.Messages().size(), 3u);
}

TEST_F(EngineLogTest, FilteredMessagesOfOtherThreadsAreNotQueued) {
    EngineLog::SetFilter(LogType::Error);
    LogRecorder log;
    // Joining before the dispatch makes sure that a queued message would be delivered by it, so an
    // empty list shows there was none.
    std::thread([] { EngineLog::LogWarning("dropped"); }).join();
    EngineLog::DispatchPending();
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(EngineLogTest, UnsubscribedAndFailingSubscribersDoNotStopTheOthers) {
    std::vector<std::string> seen;
    // Subscribed first, so that its exception comes up before the subscriber that must still be
    // reached.
    EngineLog::Subscribe([](const LogMessage&) { throw std::runtime_error("broken subscriber"); });
    EngineLog::SubscriptionId removed =
        EngineLog::Subscribe([&](const LogMessage&) { seen.push_back("removed"); });
    EngineLog::Subscribe([&](const LogMessage& message) { seen.push_back(message.text); });
    EngineLog::Unsubscribe(removed);
    // An id that is not in use is ignored.
    EngineLog::Unsubscribe(12345);
    EngineLog::Log("still delivered");
    // The single entry also shows that the failure is not passed to this subscriber as a further
    // message.
    EXPECT_EQ(seen, (std::vector<std::string>{"still delivered"}));
}

TEST_F(EngineLogTest, FormatGivesTypeTextAndStackTrace) {
    // An empty stack trace adds no line break; otherwise the trace follows the text on a new line.
    EXPECT_EQ(EngineLog::Format({LogType::Warning, "low gold", ""}), "Warning: low gold");
    EXPECT_EQ(EngineLog::Format({LogType::Exception, "boom", "at Main.Start"}),
              "Exception: boom\nat Main.Start");
    // A value outside the enum is named by its number.
    EXPECT_EQ(EngineLog::TypeName(static_cast<LogType>(9)), "9");
}

}  // namespace
}  // namespace tarvix::engine::test
