// The main-thread dispatch: budget, backlog, stale records, manager commands, pausing and the
// raw dispatcher, with records queued as the network thread queues them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/connection/GameConnection.hpp"
#include "net/connection/NetPacketPool.hpp"
#include "net/dispatch/MessageDispatcher.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/net_layers.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::net {
namespace {

// Replaces the manager's hooks with recorders: seen collects commands by name and socket events as
// "ev@connId", in the order they ran. The clock hook returns now, which moves only by costPerCall
// for each socket event, so the budget tests do not depend on real time.
class Dispatch : public support::LayerTest<testing::NetLayers> {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        NetworkManager::UseConnection(&connection);
        saved = NetworkManager::hooks();
        NetworkManager::hooks() = {[this](std::string_view command) { seen.emplace_back(command); },
                                   [this](int32_t ev, uint32_t connId) {
                                       seen.push_back(std::to_string(ev) + "@" + std::to_string(connId));
                                       now += costPerCall;
                                       // Runs after the event is recorded and its time charged, so
                                       // a test can pause dispatch from inside the call and still
                                       // see that call in the list.
                                       if (onCall) onCall(ev);
                                   },
                                   [this] { return now; }};
        manager = core::MakeRef<NetworkManager>();
        manager->Disconnect();  // empty queues from an earlier test
    }
    void TearDown() override {
        // The queues are emptied while the fixture's hooks are still in place. The saved hooks
        // must then come back, because the recorders capture this fixture, and the connection is
        // detached before it is destroyed with the fixture.
        manager->Disconnect();
        NetworkManager::hooks() = saved;
        NetworkManager::UseConnection(nullptr);
        LayerTest::TearDown();
    }

    // The default connId 0 counts as the current connection here, since no test in this fixture
    // connects; another id, such as 7, marks a record as stale.
    static void event(NetworkEvent ev, uint32_t connId = 0) {
        auto packet = std::make_unique<NetPacket>();
        packet->ev = ev;
        packet->connId = connId;
        NetworkManager::AddNetEvent(std::move(packet));
    }
    // The first byte of the body is the key that picks the raw handler; the handler's own reads
    // start at the byte after it.
    static void rawPacket(std::vector<uint8_t> body, uint32_t connId = 0) {
        auto packet = std::make_unique<NetPacket>();
        packet->buffer = core::MakeRef<resources::ByteArrayData>(static_cast<int32_t>(body.size()));
        std::copy(body.begin(), body.end(), packet->buffer->begin());
        packet->len = static_cast<int32_t>(body.size());
        packet->connId = connId;
        NetworkManager::AddRawNetPacket(std::move(packet));
    }
    // Runs one frame; the calls it made.
    std::vector<std::string> frame() {
        // Only hook calls are listed: a raw packet goes to its handler and leaves no entry, so raw
        // tests count through their own variables.
        seen.clear();
        manager->processs();
        return seen;
    }

    GameConnection connection;
    NetworkManager::Hooks saved;
    core::Ref<NetworkManager> manager;
    std::vector<std::string> seen;
    double now = 0;
    double costPerCall = 0;
    std::function<void(int32_t)> onCall;
};

TEST_F(Dispatch, TheBudgetSpreadsWorkOverFrames) {
    struct Case {
        int32_t maxTime, maxCount, queued;
        double cost;
        std::vector<size_t> perFrame;
    };
    // In the first case the clock reads 2, 4, then 6 ms after each call, and 6 exceeds 5, so three
    // records run. Its maxCount of 0 turns the backlog rule off: ten queued records still do not
    // drain at once.
    const Case cases[] = {
        {5, 0, 10, 2, {3, 3, 3, 1}},  // 2 ms each within 5 ms: the third passes the budget
        {5, 1000, 1001, 2, {1001}},   // a backlog above the threshold drains in one frame
        {5, 1000, 1000, 2, {3}},      // at the threshold the budget holds
        {0, 0, 50, 2, {50}},          // no budget
        {5, 0, 2, 100, {1, 1}},       // at least one record per frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxTime << "/" << c.maxCount << "/" << c.queued);
        manager->Disconnect();
        NetworkManager::MaxProcessTime = c.maxTime;
        NetworkManager::MaxPacketCount = c.maxCount;
        costPerCall = c.cost;
        for (int i = 0; i < c.queued; ++i) event(NetworkEvent::ServerNotReady);
        for (size_t expected : c.perFrame) EXPECT_EQ(frame().size(), expected);
        // Drains what the listed frames left, such as 997 records in the third case, at three a
        // frame. The bound of 1000 frames turns a stuck queue into a failure instead of a hang.
        for (int i = 0; i < 1000 && NetworkManager::queuedCount() > 0; ++i) frame();
        EXPECT_EQ(NetworkManager::queuedCount(), 0u);
    }
}

TEST_F(Dispatch, RecordsOfAnEarlierConnectionAreDropped) {
    // The dispatcher lives for the process: one handler, added once, with its own counter.
    static int handled = 0;
    static const bool added = [] {
        MessageDispatcher::CltLogicDispatcher().AddHandler(
            200, [](resources::ByteBuffer& b) { handled += b.ReadByte(); });
        return true;
    }();
    (void)added;
    handled = 0;
    rawPacket({200, 1}, 7);  // stale
    event(NetworkEvent::InitKey, 7);
    rawPacket({200, 2});
    rawPacket({201, 5});  // no handler: consumed without effect
    EXPECT_EQ(frame(), std::vector<std::string>{});
    // Only the live packet adds its 2; had the stale one run as well, the sum would be 3.
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(NetworkManager::queuedCount(), 0u);
}

TEST_F(Dispatch, AThrowingRawHandlerReturnsItsPacketAndEndsTheFrame) {
    static const bool added = [] {
        MessageDispatcher::CltLogicDispatcher().AddHandler(
            203, [](resources::ByteBuffer&) { throw core::Exception("Test", "handler failed"); });
        return true;
    }();
    (void)added;
    // The packet is made with make_unique and not taken from the pool, so handing it back after
    // the throw must raise the count by exactly one.
    const size_t pooled = NetPacketPool::Count();
    rawPacket({203, 1});
    event(NetworkEvent::ServerNotReady);
    EXPECT_EQ(frame(), std::vector<std::string>{});
    EXPECT_EQ(NetPacketPool::Count(), pooled + 1);
    // The exception does not leave processs, but the event behind the packet stays queued and runs
    // in the next frame.
    EXPECT_EQ(NetworkManager::queuedCount(), 1u);
    EXPECT_EQ(frame(), std::vector<std::string>{"105@0"});
}

TEST_F(Dispatch, ManagerCommandsRunOncePerLiveConnection) {
    event(NetworkEvent::ConnectFailure);
    event(NetworkEvent::Connected);
    event(NetworkEvent::Connected);
    event(NetworkEvent::Disconnect);
    // INIT_MAMANGERS comes before the first 101 only, and UNINIT_MANAGERS before the 103 that ends
    // that connection. A failed connect gives 102 with no command.
    EXPECT_EQ(frame(), (std::vector<std::string>{"102@0", "INIT_MAMANGERS", "101@0", "101@0",
                                                 "UNINIT_MANAGERS", "103@0"}));
    // The managers are already down, so this second Disconnect reports 103 without another
    // UNINIT_MANAGERS.
    event(NetworkEvent::Disconnect);
    event(NetworkEvent::Connected);  // dropped: behind a Disconnect in the same batch
    EXPECT_EQ(frame(), (std::vector<std::string>{"103@0"}));
    event(NetworkEvent::Connected);
    EXPECT_EQ(frame(), (std::vector<std::string>{"INIT_MAMANGERS", "101@0"}));
}

TEST_F(Dispatch, ADisconnectDropsWhatFollowsAndResumesDispatch) {
    onCall = [](int32_t ev) {
        if (ev == 104) NetworkManager::Dispatch(false);
    };
    event(NetworkEvent::InitKey);
    event(NetworkEvent::Disconnect);
    event(NetworkEvent::ServerNotReady);
    EXPECT_EQ(frame(), std::vector<std::string>{"104@0"});
    EXPECT_EQ(frame(), std::vector<std::string>{});  // paused: the records wait
    NetworkManager::Dispatch(true);
    onCall = nullptr;
    event(NetworkEvent::Connected);  // queued behind, in the receive queue
    // ServerNotReady sat behind the Disconnect in the same batch and is dropped, so no 105
    // appears. The Connected in the receive queue is not part of that batch and runs a frame
    // later.
    EXPECT_EQ(frame(), std::vector<std::string>{"103@0"});
    EXPECT_TRUE(NetworkManager::netDispatch);
    EXPECT_EQ(frame(), (std::vector<std::string>{"INIT_MAMANGERS", "101@0"}));
}

TEST_F(Dispatch, PausingInsideOnSocketKeepsTheRestInOrder) {
    onCall = [](int32_t ev) {
        if (ev == 101) NetworkManager::Dispatch(false);
    };
    event(NetworkEvent::Connected);
    event(NetworkEvent::InitKey);
    event(NetworkEvent::ServerNotReady);
    EXPECT_EQ(frame(), (std::vector<std::string>{"INIT_MAMANGERS", "101@0"}));
    EXPECT_EQ(frame(), std::vector<std::string>{});
    onCall = nullptr;
    NetworkManager::Dispatch(false);
    NetworkManager::Dispatch(true);  // stop and start in one frame lose nothing
    EXPECT_EQ(frame(), (std::vector<std::string>{"104@0", "105@0"}));
}

TEST_F(Dispatch, DisconnectEmptiesBothQueues) {
    event(NetworkEvent::InitKey);
    event(NetworkEvent::InitKey);
    NetworkManager::MaxProcessTime = 1;
    costPerCall = 5;
    // Each call costs 5 ms against a budget of 1, so one of the two records runs and the other
    // waits. The next event joins the receive queue, which makes the total of 2 that Disconnect
    // has to clear.
    EXPECT_EQ(frame().size(), 1u);
    event(NetworkEvent::InitKey);
    EXPECT_EQ(NetworkManager::queuedCount(), 2u);
    manager->Disconnect();
    EXPECT_EQ(NetworkManager::queuedCount(), 0u);
    EXPECT_EQ(frame(), std::vector<std::string>{});
}

TEST_F(Dispatch, AHandlerMayAddHandlersForItsOwnKey) {
    // Adding to the list being called must not disturb the call; the new handler runs next time.
    static int calls = 0;
    static const bool added = [] {
        // Handlers stay registered for the whole process, so this key must not be shared with the
        // other tests' keys 200 to 203.
        MessageDispatcher::CltLogicDispatcher().AddHandler(202, [](resources::ByteBuffer&) {
            ++calls;
            for (int i = 0; i < 64; ++i)
                MessageDispatcher::CltLogicDispatcher().AddHandler(202, [](resources::ByteBuffer&) {});
        });
        return true;
    }();
    (void)added;
    calls = 0;
    resources::ByteBuffer buffer;
    buffer.WriteByte(202);
    MessageDispatcher::CltLogicDispatcher().Dispatch(buffer);
    // The added handlers are empty, so the count covers the outer handler alone.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarvix::net
