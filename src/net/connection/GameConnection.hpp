// GameConnection: the one TCP connection to the game server, run by its own network thread.
//
// The thread connects on request, reads frames, sends what was queued, pings every 30 s and drops
// a connection whose ping stays unanswered for 10 s. Everything it learns reaches the main thread
// only through the three callbacks, as NetPacket records carrying the connection number.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/connection/ConnectionClock.hpp"
#include "net/connection/NetPacket.hpp"
#include "net/protocol/FrameLayout.hpp"
#include "net/protocol/FrameReader.hpp"
#include "net/protocol/PacketEncryptor.hpp"
#include "platform/native/sockets/NativeSocket.hpp"
#include "resources/buffer/ByteArrayPool.hpp"
#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

enum class ConnectionStatus : int32_t { eDisconnected = 0, eConnecting = 1, eConnected = 2 };

const char* StatusName(ConnectionStatus status);

class GameConnection final : private FrameSink {
public:
    // Takes a record; false when the receiver refused it (and released it) because its backlog is
    // full, which drops the connection.
    using PacketCallBack = std::function<bool(NetPacketPtr)>;

    static constexpr int32_t MAX_RECV_COUNT = 65535;
    static constexpr uint64_t PING_INTERVAL = 30;
    static constexpr uint64_t PING_TIMEOUT = 10;
    // Pending outgoing bytes beyond this close the connection.
    static constexpr int64_t MAX_PENDING_SEND = 8 * 1024 * 1024;

    // Texts printed with every disconnect.
    struct DisconnectLogInfo {
        std::string sThreadProc;
        std::string sSendPackets;
        std::string sReceivePackets;
        std::string ToString() const;
    };

    // The process's connection, made on first use.
    static GameConnection& Instance();

    explicit GameConnection(ConnectionClock& clock = ConnectionClock::real());
    ~GameConnection() override;
    GameConnection(const GameConnection&) = delete;
    GameConnection& operator=(const GameConnection&) = delete;

    // Installed by the network manager before the first Connect.
    void SetCallBacks(PacketCallBack event, PacketCallBack luaPacket, PacketCallBack rawPacket);

    // Main thread.
    void Connect(const std::string& host, int32_t port);
    void Disconnect();
    uint32_t GetConnId() const { return ConnId.load(); }
    ConnectionStatus Status() const { return status.load(); }
    uint16_t PacketKey() const { return packetKey.load(); }
    void Stop();
    // Joins the network thread; a later Connect starts a new one.
    void Wait();
    // Frames and queues a message body (scrambled in place); nothing while not connected. A body
    // over 65535 bytes throws core::Exception.
    void SendMessage(resources::ByteBuffer& buffer, Clt2GateProtocol type);
    // Returns a dispatched packet's body to the pool and the record to NetPacketPool.
    void FreePacket(NetPacketPtr packet);

    // Any thread: appends bytes to the send queue (size 0: all of it).
    void SendData(const uint8_t* buffer, int32_t offset, int32_t size, int32_t bufferLength);

private:
    void Start();
    void ThreadProc();
    void pass();
    void _connectServer(uint64_t now);
    void _recvPackets();
    void _sendPackets();
    void _checkConnection(uint64_t steadyNow);
    void disconnect(bool initiaite);
    void _postNetEvent(NetworkEvent type);
    // Passes a record to `callback` (callbackLock held); a refusal is noted in _recvOverflow.
    void hand(const PacketCallBack& callback, NetPacketPtr packet);
    void _onCatchException(const std::string& message);
    static void PrintLog(const std::string& message);

    void onPingReply() override { Pinging = false; }
    void onInitKey(uint16_t key) override;
    void onServerNotReady() override { _postNetEvent(NetworkEvent::ServerNotReady); }
    bool wantsPacket(bool raw) override;
    void onPacket(bool raw, resources::ByteArrayRef body, int32_t len) override;
    bool disconnectRequested() override { return _tempDestroy.load() || _recvOverflow.load(); }

    ConnectionClock& clock;

    // The current connection.
    std::atomic<ConnectionStatus> status{ConnectionStatus::eDisconnected};
    std::atomic<bool> Inited{false};  // set by the first Connect
    std::atomic<uint32_t> ConnId{0};  // +1 at every attempt
    std::mutex addressLock;           // guards Host and Port
    std::string Host;
    int32_t Port = 0;
    std::atomic<bool> Initiaitve{false};  // an attempt is requested and not yet started
    std::atomic<bool> Reconnect{false};
    uint64_t LastConnectTime = 0;        // Unix seconds of the last attempt
    std::atomic<uint16_t> packetKey{0};  // from the server's init-key frame
    uint64_t LastPingTime = 0;           // steady seconds of the connect or the last ping
    std::atomic<bool> Pinging{false};    // a ping is outstanding

    std::mutex callbackLock;  // guards the three callbacks
    PacketCallBack EventCallBack, LuaPacketCallBack, RawPacketCallBack;

    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _tempDestroy{false};   // the main thread asked for a disconnect
    std::atomic<bool> _sendOverflow{false};  // the send queue passed MAX_PENDING_SEND
    std::atomic<bool> _recvOverflow{false};  // the main thread refused a record: its backlog is full

    std::mutex _writeLock;              // guards _writeBuffer and _writeOffset
    std::vector<uint8_t> _writeBuffer;  // outgoing bytes from index 0
    int32_t _writeOffset = 0;           // bytes waiting in _writeBuffer

    resources::ByteArrayPool _dataPool;     // packet body arrays
    resources::ByteBuffer _sendByteBuffer;  // the client frame being built (main thread)
    PacketEncryptor _encryptor;             // client-side packet index (main thread)
    SOCK_Handle _socket;
    std::vector<uint8_t> _receiveBuffer;  // target of every receive
    resources::ByteBuffer _pingBuffer;
    FrameReader reader;         // network thread
    DisconnectLogInfo logInfo;  // network thread
};

}  // namespace tarvix::net
