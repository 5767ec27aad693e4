// The random source, the main-thread-only log subscription, the log-message event, the folders made
// at start and the main-thread check.
#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

// The bounds go to Random::Range exactly as written, so a row may have max equal to or below min.
struct IntRange {
    int32_t min, max;
    std::set<int32_t> all;  // every value the range can give
};

class RandomIntTest : public ::testing::TestWithParam<IntRange> {};

// Comparing whole sets checks both directions at once: a value outside the range adds an element,
// and a value that never comes up leaves one out. The widest row has four values, so 2000 draws
// miss one only with a vanishing chance, and the fixed seed makes each run repeat the same draws.
TEST_P(RandomIntTest, GivesEveryValueOfTheRangeWithoutTheTop) {
    const IntRange& range = GetParam();
    Random::InitState(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(range.min, range.max));
    EXPECT_EQ(seen, range.all);
}

// The last two rows fix the degenerate cases: with max equal to min, or below it as in 5 to 2, the
// result is min itself rather than an error or a value between the two.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntTest,
                         ::testing::Values(IntRange{0, 1, {0}}, IntRange{0, 3, {0, 1, 2}},
                                           IntRange{-2, 2, {-2, -1, 0, 1}}, IntRange{5, 5, {5}},
                                           IntRange{5, 2, {5}}));

TEST(RandomTest, SameSeedGivesTheSameSequenceAndFloatsStayInsideBothEnds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (float expected : first) EXPECT_EQ(Random::Value(), expected);
    Random::InitState(0);
    for (int i = 0; i < 1000; ++i) {
        // Float arguments select the float overload, whose top may be returned; the integer
        // overload leaves its top out. That is why the upper check below is "less or equal".
        float value = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(value, -1.5f);
        ASSERT_LE(value, 2.5f);
        float unit = Random::Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

using LogServicesTest = ServicesTest;

// Unit length; the same seed repeats them; a uniform spread leaves a quarter of the directions above
// z = 0.5 (a spherical cap's area is proportional to its height) and the mean near the centre.
TEST(RandomTest, DirectionsOnTheUnitSphereAreUniform) {
    Random::InitState(11);
    const int kCount = 20000;
    std::vector<core::Vector3> directions;
    core::Vector3 sum;
    int capped = 0;
    for (int i = 0; i < kCount; ++i) {
        core::Vector3 d = Random::OnUnitSphere();
        EXPECT_NEAR(d.Magnitude(), 1, 1e-5f);
        sum += d;
        // The cap above z = 0.5 has height 0.5 of the sphere's 2, hence the 0.25 expected below.
        // For 20000 draws the standard error is about 0.003, so the tolerance of 0.015 is about
        // five of them.
        capped += d.z > 0.5f;
        if (i < 5) directions.push_back(d);
    }
    EXPECT_NEAR(static_cast<double>(capped) / kCount, 0.25, 0.015);
    // The mean of 20000 independent unit vectors has a typical length near 1 / sqrt(20000), about
    // 0.007, so 0.03 leaves room for chance but catches a lopsided spread.
    EXPECT_LT((sum / kCount).Magnitude(), 0.03f);
    Random::InitState(11);
    for (const core::Vector3& d : directions) EXPECT_TRUE(Random::OnUnitSphere() == d);
}

TEST_F(LogServicesTest, MainThreadOnlySubscriberNeverGetsOtherThreadsMessages) {
    std::vector<std::string> mainOnly;
    LogRecorder queued;
    EngineLog::SubscribeMainThreadOnly([&](const LogMessage& message) { mainOnly.push_back(message.text); });
    EngineLog::Log("main 1");
    // Joining before the dispatch makes sure that the worker's message has been logged by the time
    // DispatchPending hands out what is waiting.
    std::thread([] { EngineLog::LogError("from worker"); }).join();
    EngineLog::DispatchPending();
    EngineLog::Log("main 2");
    EXPECT_THAT(mainOnly, ElementsAre("main 1", "main 2"));
    EXPECT_EQ(queued.Messages().size(), 3u);  // the ordinary subscriber still gets the worker's message
}

TEST_F(LogServicesTest, MessageEventCarriesTextStackTraceAndTypeOfMainThreadMessages) {
    std::vector<std::tuple<std::string, std::string, LogType>> received;
    EngineLog::MessageReceived().AddListener(
        [&](std::string text, std::string stack, LogType type) { received.emplace_back(text, stack, type); });
    EngineLog::LogException("boom", "at here");
    EngineLog::Log("plain");
    // The dispatch that follows would deliver this message if the event covered other threads; the
    // expected list holds only the two messages logged on the main thread.
    std::thread([] { EngineLog::LogError("worker"); }).join();
    EngineLog::DispatchPending();
    EXPECT_THAT(received, ElementsAre(std::make_tuple("boom", "at here", LogType::Exception),
                                      std::make_tuple("plain", "", LogType::Log)));
}

// The listener logs from inside the event, which would call it again without end if a nested
// message raised the event too. Its exception must not reach the caller of Log either, but turns
// into a message of its own.
TEST_F(LogServicesTest, MessageListenerThatLogsOrFailsDoesNotRaiseTheEventAgain) {
    int calls = 0;
    EngineLog::MessageReceived().AddListener([&](std::string, std::string, LogType) {
        ++calls;
        EngineLog::Log("from the listener");
        throw std::runtime_error("listener failed");
    });
    LogRecorder log;
    EngineLog::Log("first");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Messages().size(), 3u);  // the message, the listener's own, its failure
}

TEST_F(LogServicesTest, ApplicationFoldersExistOnceTheRootIsSet) {
    // The test never creates "fresh", so the three folders can only exist because SetRoot made
    // them together with their parents.
    std::filesystem::path root = folder.Path() / "fresh";
    Application::SetRoot(root);
    for (const std::string& path :
         {Application::PersistentDataPath(), Application::TemporaryCachePath(), Application::DataPath()}) {
        EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
    }
}

#ifndef NDEBUG
TEST_F(LogServicesTest, SceneObjectsMadeOffTheMainThreadAbortInDebugBuilds) {
    // In this style googletest starts the test binary again for the death test instead of only
    // forking, which suits a statement that starts a thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([] { core::MakeRef<GameObject>("worker made"); }).join(),
                 "GameObject called off the main thread");
}
#endif

}  // namespace
}  // namespace tarvix::engine::test
