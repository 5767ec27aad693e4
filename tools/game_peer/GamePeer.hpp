// GamePeer: a game-server peer on 127.0.0.1 for tests and the demo, on standalone asio.
//
// It accepts one client at a time, checks every client frame, decodes calls by the registered
// signatures, echoes a call back when a server protocol has the same name, answers pings, and
// misbehaves on request. Every method may be called from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PeerWire.hpp"

namespace tarvix::game_peer {

struct PeerProtocol {
    uint16_t id = 0;  // client protocols: the id the client sends; server protocols: their index from 1
    std::string name;
    std::string signature;
};

struct ReceivedCall {
    int connection = 0;  // 1 for the first accepted client, then counting
    std::string name;
    WireList values;
};

struct PeerOptions {
    bool sendInitKey = true;   // an init key as soon as a client connects
    uint8_t keyPosition0 = 5;  // positions of the key's low and high byte in the block
    uint8_t keyPosition1 = 9;
    bool replyPings = true;
    bool echoCalls = true;
    bool splitBytes = false;  // every byte in its own write
    bool coalesce = false;    // hold frames until Flush
};

class GamePeer {
public:
    explicit GamePeer(PeerOptions options = {});
    ~GamePeer();
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    uint16_t port() const { return listenPort; }

    // The client's outgoing protocols, and the server's (client incoming), in index order.
    void AddClientProtocol(uint16_t id, std::string name, std::string signature);
    void AddServerProtocol(std::string name, std::string signature);
    uint32_t ClientKey() const;
    uint32_t ServerKey() const;

    void SetOptions(const PeerOptions& options);
    PeerOptions Options() const;

    // Frames to the current client (dropped when there is none).
    void SendInitKey(uint8_t position0, uint8_t position1);
    void SendServerStatus();
    void SendPingReply();
    // A call of a server protocol; false when the values do not fit its signature.
    bool SendCall(const std::string& name, const WireList& values);
    void SendRaw(const Bytes& body);
    void SendBytes(const Bytes& bytes);
    // Writes the frames held back while coalescing, in one write.
    void Flush();
    // Misbehaviour.
    void CloseAbruptly();
    void StopReading();
    // `count` script packets of `bodySize` bytes as fast as the socket takes them.
    void Flood(int count, int bodySize);

    // What was seen.
    std::vector<ReceivedCall> Calls() const;
    std::vector<std::string> Errors() const;
    std::vector<uint64_t> Pings() const;
    int Connections() const;
    // Waits until `condition` holds (it may call the accessors above); false after `timeout`.
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20));

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    uint16_t listenPort = 0;
};

}  // namespace tarvix::game_peer
