// The bound on what the network thread queues for the main thread: a peer that floods status frames
// or packet bodies while the main thread does not drain is dropped with one Disconnect.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "GamePeer.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/net_layers.hpp"

namespace tarvix::net {
namespace {

class ReceiveBacklog : public support::LayerTest<testing::NetLayers> {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        NetworkManager::UseConnection(&connection);
        saved = NetworkManager::hooks();
        NetworkManager::hooks() = {[](std::string_view) {}, [this](int32_t ev, uint32_t) { ++seen[ev]; },
                                   [] { return 0.0; }};
        manager = core::MakeRef<NetworkManager>();
        manager->Disconnect();  // empty queues from an earlier test
        manager->Awake();
    }
    void TearDown() override {
        connection.Stop();
        connection.Wait();
        manager->Disconnect();
        NetworkManager::hooks() = saved;
        NetworkManager::UseConnection(nullptr);
        LayerTest::TearDown();
    }

    game_peer::GamePeer peer;
    GameConnection connection;
    NetworkManager::Hooks saved;
    core::Ref<NetworkManager> manager;
    std::map<int32_t, size_t> seen;  // OnSocket calls by event
};

TEST_F(ReceiveBacklog, AFloodingPeerIsDroppedWithOneDisconnect) {
    constexpr int bodySize = 60000;
    const struct {
        const char* name;
        std::function<void()> flood;
        size_t taken;  // records queued before the refusal, Connected and InitKey included
    } cases[] = {
        {"status frames", [&] { peer.SendBytes(game_peer::Bytes(1 << 20, 2)); },
         NetworkManager::MaxQueuedRecords},
        {"packet bodies", [&] { peer.Flood(400, bodySize); },
         2 + static_cast<size_t>(NetworkManager::MaxQueuedBodyBytes / bodySize)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection.Connect("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.WaitFor([] { return NetworkManager::queuedCount() == 2; }));
        c.flood();
        ASSERT_TRUE(peer.WaitFor([&] { return connection.Status() == ConnectionStatus::eDisconnected; }));
        connection.Stop();
        connection.Wait();  // the Disconnect event is queued once the thread has ended
        EXPECT_EQ(NetworkManager::queuedCount(), c.taken + 1);
        seen.clear();
        // Raw handlers other tests added to the process's dispatcher may end a frame early.
        for (int i = 0; i < 10 && NetworkManager::queuedCount() > 0; ++i) manager->processs();
        EXPECT_EQ(seen[103], 1u);
        EXPECT_EQ(NetworkManager::queuedCount(), 0u);
    }
}

}  // namespace
}  // namespace tarvix::net
