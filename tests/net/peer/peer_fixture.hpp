// A game connection on a stepped clock talking to a game peer on 127.0.0.1, with its records captured.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "GamePeer.hpp"
#include "net/connection/GameConnection.hpp"

namespace tarvix::net::testing {

// Clocks that move only when the test steps them.
class SteppedClock final : public ConnectionClock {
public:
    uint64_t UnixSeconds() const override { return unix.load(); }
    uint64_t SteadySeconds() const override { return steady.load(); }
    std::atomic<uint64_t> unix{1700000000};
    std::atomic<uint64_t> steady{5000};
};

// One captured record: the event code (106 for packets), its connection number and body.
struct Seen {
    int ev;
    uint32_t connId;
    bool raw;
    std::vector<uint8_t> body;
};

class PeerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto capture = [this](bool packet, bool raw) {
            return [this, packet, raw](NetPacketPtr record) {
                std::lock_guard guard(lock);
                Seen seen{packet ? 106 : static_cast<int>(record->ev), record->connId, raw, {}};
                if (packet) seen.body.assign(record->buffer->begin(), record->buffer->begin() + record->len);
                records.push_back(std::move(seen));
                changed.notify_all();
                connection.FreePacket(std::move(record));
                return true;
            };
        };
        connection.SetCallBacks(capture(false, false), capture(true, false), capture(true, true));
    }
    void TearDown() override {
        connection.Stop();
        connection.Wait();
    }

    // Waits until `count` records have arrived (a failure bound, not a timing).
    bool waitRecords(size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return records.size() >= count; });
    }
    std::vector<int> events() {
        std::lock_guard guard(lock);
        std::vector<int> codes;
        for (const Seen& seen : records) codes.push_back(seen.ev);
        return codes;
    }
    Seen record(size_t i) {
        std::lock_guard guard(lock);
        return records.at(i);
    }
    size_t recordCount() {
        std::lock_guard guard(lock);
        return records.size();
    }
    // Connects and waits for Connected and, when the peer sends one, InitKey.
    void connect(bool withKey = true) {
        const size_t before = recordCount();
        connection.Connect("127.0.0.1", peer.port());
        ASSERT_TRUE(waitRecords(before + (withKey ? 2 : 1)));
        EXPECT_EQ(record(before).ev, 101);
        if (withKey) {
            EXPECT_EQ(record(before + 1).ev, 104);
        }
    }
    // Sends one payload as a script message.
    void send(const std::vector<uint8_t>& payload) {
        resources::ByteBuffer buffer;
        buffer.WriteBytes(payload);
        connection.SendMessage(buffer, Clt2GateProtocol::eLuaPacket);
    }

    game_peer::GamePeer peer;
    SteppedClock clock;
    GameConnection connection{clock};
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Seen> records;
};

}  // namespace tarvix::net::testing
