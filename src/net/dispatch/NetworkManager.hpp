// NetworkManager: the main thread's side of the server connection.
//
// The network thread queues events and packets; once per frame the manager drains the queue under
// a time budget, drops records of an earlier connection, calls "Network.OnSocket" for events, runs
// the manager commands on the first connection and on its loss, and decodes packets.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "net/connection/GameConnection.hpp"
#include "net/connection/NetPacket.hpp"
#include "resources/buffer/ByteBuffer.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::net {

class NetworkManager final : public shell::Manager {
    TARVIX_OBJECT(NetworkManager)

public:
    // What the dispatch calls outside itself; tests replace them.
    struct Hooks {
        // Runs a shell command without a body ("INIT_MAMANGERS", "UNINIT_MANAGERS"); by default
        // through the application facade.
        std::function<void(std::string_view command)> sendCommand;
        // Calls the script function Network.OnSocket(ev, connId); by default through Util.CallMethod.
        std::function<void(int32_t ev, uint32_t connId)> onSocket;
        // Milliseconds of a steady clock, for the dispatch budget.
        std::function<double()> nowMilliseconds;
    };
    static Hooks& hooks();
    // The connection the managers use (GameConnection::Instance unless a test gives another).
    static GameConnection& connection();
    static void UseConnection(GameConnection* connection);

    static inline int32_t MaxProcessTime = 0;  // budget of one frame's dispatch in ms; 0 = none
    static inline int32_t MaxActorCount = 0;   // kept for scripts; not read
    static inline int32_t MaxPacketCount = 0;  // backlog above which the budget is not applied; 0 = always
    static inline bool netDispatch = true;     // dispatch switch
    static inline bool init = false;           // the managers were initialised for a live connection
    // Bounds of the records waiting in both queues: past either one the network thread's records
    // are refused, which drops the connection; its Connected, ConnectFailure and Disconnect events
    // are always taken.
    static constexpr size_t MaxQueuedRecords = 65536;
    static constexpr int64_t MaxQueuedBodyBytes = 16 * 1024 * 1024;

    NetworkManager();
    ~NetworkManager() override;

    void Awake() override;
    void Update() override { processs(); }
    void OnDestroy() override;

    // Network thread; false when the record was refused (and released) for the bounds above.
    static bool AddNetEvent(NetPacketPtr packet);
    static bool AddLuaNetPacket(NetPacketPtr packet);
    static bool AddRawNetPacket(NetPacketPtr packet);

    // Scripts (main thread).
    void Connect(const std::string& ip, int32_t port);
    void Disconnect();
    uint32_t GetConnId() const;
    static void Dispatch(bool on) { netDispatch = on; }
    void OnInit() {}
    void Unload() {}
    static void swap();

    // One frame's dispatch.
    void processs();
    // Records waiting in both queues.
    static size_t queuedCount();

private:
    static bool enqueue(NetPacketPtr packet);
    static void clearQueues();
    static void callScript(const NetPacket& packet);
    // Handles one current record; false when this frame's dispatch must end.
    bool handle(NetPacketPtr packet);
};

}  // namespace tarvix::net
