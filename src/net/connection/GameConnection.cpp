// GameConnection: the network loop, connect, receive, send, ping and disconnect.
#include "net/connection/GameConnection.hpp"

#include <pthread.h>

#include <chrono>
#include <cstring>

#include "net/connection/NetPacketPool.hpp"
#include "net/protocol/ClientFrames.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::net {

using engine::EngineLog;

// Runs one socket on a background thread: a pass handles a requested disconnect, then either
// starts a requested connect or receives, sends and checks the ping. Callers ask for work by
// setting atomic flags or appending to the send buffer, and the loop acts on it in a later pass.
// Results leave as records through three callbacks, called under callbackLock. A failure closes
// the connection but keeps the thread, which ends only after Stop; Wait must follow Stop, or it
// blocks while the loop runs.
const char* StatusName(ConnectionStatus status) {
    switch (status) {
        case ConnectionStatus::eDisconnected:
            return "eDisconnected";
        case ConnectionStatus::eConnecting:
            return "eConnecting";
        case ConnectionStatus::eConnected:
            return "eConnected";
    }
    // Reached only by a value outside the enumerators, so the result is never null.
    return "?";
}

std::string GameConnection::DisconnectLogInfo::ToString() const {
    return "_sThreadProc:" + sThreadProc + " sSendPackets:" + sSendPackets +
           " sReceivePackets:" + sReceivePackets;
}

GameConnection& GameConnection::Instance() {
    static GameConnection connection;
    return connection;
}

// No thread starts here; Connect does that. The clock is held by reference and must outlive the
// connection. _dataPool is declared before reader, so it is built before reader is given it.
GameConnection::GameConnection(ConnectionClock& clock)
    : clock(clock),
      _writeBuffer(MAX_RECV_COUNT),
      _socket(SOCK_Create()),
      _receiveBuffer(MAX_RECV_COUNT),
      reader(*this, _dataPool) {}

GameConnection::~GameConnection() {
    // The thread must have ended before the socket is freed, because its last act is a disconnect
    // on that socket.
    Stop();
    Wait();
    if (_socket != 0) {
        SOCK_Close(_socket);
        SOCK_Free(_socket);
    }
}

void GameConnection::SetCallBacks(PacketCallBack event, PacketCallBack luaPacket, PacketCallBack rawPacket) {
    std::lock_guard guard(callbackLock);
    EventCallBack = std::move(event);
    LuaPacketCallBack = std::move(luaPacket);
    RawPacketCallBack = std::move(rawPacket);
}

void GameConnection::PrintLog(const std::string& message) {
    EngineLog::Log("___GameConnection:" + message + "___");
}

void GameConnection::Connect(const std::string& host, int32_t port) {
    const ConnectionStatus current = status.load();
    // A Connect straight after Disconnect can be refused here, since the socket is closed only
    // when the loop sees the request.
    if (current != ConnectionStatus::eDisconnected) {
        EngineLog::Log(std::string("Connect Status Error ") + StatusName(current));
        return;
    }
    {
        std::lock_guard guard(addressLock);
        Host = host;
        Port = port;
    }
    Reconnect = true;
    Inited = true;
    // Set after the address: the network thread polls this flag and must then find the new Host
    // and Port.
    Initiaitve = true;
    Start();
}

void GameConnection::Disconnect() {
    EngineLog::Log("Disconnect initiaite");
    _tempDestroy = true;
}

void GameConnection::Stop() {
    PrintLog("set stop state true");
    _stop = true;
}

void GameConnection::Wait() {
    if (_thread.joinable()) _thread.join();
    _thread = std::thread();
}

void GameConnection::Start() {
    // A thread that was stopped but not yet joined still counts as present, so Wait has to come
    // before a new start.
    if (_thread.joinable()) return;
    _stop = false;
    _thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "NetworkThread");
        ThreadProc();
    });
}

void GameConnection::ThreadProc() {
    while (!_stop.load()) {
        try {
            pass();
        } catch (const std::exception& e) {
            // An unexpected failure ends only the connection; the thread goes on.
            PrintLog(std::string("ThreadProc_error errormsg: ") + e.what());
            EngineLog::LogError(e.what());
            disconnect(false);
        }
        _dataPool.SubmitFree();
        // Without the pause the loop would spin, as a receive on the non-blocking socket returns
        // at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A connection still up when the loop ends is closed here and reported with a Disconnect
    // event.
    disconnect(true);
}

void GameConnection::pass() {
    // The exchange reads and clears in one step, so a request arriving during the disconnect is
    // kept for the next pass.
    if (_tempDestroy.exchange(false)) disconnect(true);
    // The exchange stands first so that the flag is cleared even when no connection is up.
    if (_sendOverflow.exchange(false) && status.load() == ConnectionStatus::eConnected) {
        EngineLog::LogError("send queue over " + std::to_string(MAX_PENDING_SEND) + " bytes");
        disconnect(false);
    }
    const uint64_t now = clock.UnixSeconds();
    logInfo.sThreadProc = "now:" + std::to_string(now) + ", curStatus:" + StatusName(status.load());
    switch (status.load()) {
        case ConnectionStatus::eDisconnected:
            _connectServer(now);
            break;
        case ConnectionStatus::eConnected:
            _recvPackets();
            // The receive may have closed the socket; the two steps below test the status
            // themselves and then do nothing.
            if (status.load() == ConnectionStatus::eDisconnected)
                EngineLog::Log("Net ThreadProc disconnect after recv");
            _sendPackets();
            _checkConnection(clock.SteadySeconds());
            break;
        // An attempt starts and ends within _connectServer, so a pass does not normally meet this
        // state.
        case ConnectionStatus::eConnecting:
            break;
    }
}

void GameConnection::_connectServer(uint64_t now) {
    if (!Inited.load() || !Initiaitve.load()) return;
    // Consumed before the attempt, so a failed one is not repeated until Connect is called again.
    Initiaitve = false;
    LastConnectTime = now;
    status = ConnectionStatus::eConnecting;
    // Raised before anything is posted, so the records of this attempt carry the new number and
    // older queued ones can be told apart.
    ++ConnId;
    {
        // Unsent bytes of the last connection must not reach the new one, and its overflow flags
        // must not drop it.
        std::lock_guard guard(_writeLock);
        _writeOffset = 0;
    }
    _sendOverflow = false;
    _recvOverflow = false;
    reader.clear();
    Pinging = false;
    std::string host;
    int32_t port;
    {
        std::lock_guard guard(addressLock);
        host = Host;
        port = Port;
    }
    EngineLog::Log("_socket.Connectip:" + host + " port:" + std::to_string(port));
    try {
        SOCK_Connect(_socket, host.c_str(), port);
        SOCK_SetNonBlocking(_socket, true);
        if (SOCK_GetConnected(_socket) != 0) {
            // Counts the ping interval from the connect, so the first ping goes out 30 s later and
            // not at once.
            LastPingTime = clock.SteadySeconds();
            status = ConnectionStatus::eConnected;
            {
                // SendData does not test the status, so bytes may have been queued while the
                // connect ran; they are dropped.
                std::lock_guard guard(_writeLock);
                _writeOffset = 0;
            }
            _postNetEvent(NetworkEvent::Connected);
        } else {
            EngineLog::Log("connect " + host + ":" + std::to_string(port) + " failure");
            // The status is still eConnecting, so this reports ConnectFailure and not Disconnect.
            disconnect(false);
        }
    } catch (const std::exception& e) {
        _onCatchException(e.what());
    }
}

// Makes one receive per pass. A positive count is data, SOCK_ERROR_AGAIN means nothing has
// arrived, and zero or another negative drops the connection.
void GameConnection::_recvPackets() {
    const int n = SOCK_Receive(_socket, _receiveBuffer.data(), 0, MAX_RECV_COUNT, 0);
    logInfo.sReceivePackets = "len:" + std::to_string(n) + " step:0";
    if (n > 0) {
        // Records are handed to the callbacks inside this call, so a refusal can be tested only
        // after it returns.
        if (!reader._dispatchPackets(_receiveBuffer.data(), n)) {
            logInfo.sReceivePackets = "len:" + std::to_string(n) + " step:1";
            disconnect(false);
        } else if (_recvOverflow.exchange(false)) {
            EngineLog::LogError("receive backlog full: the main thread refused a record");
            disconnect(false);
        }
    } else if (n == SOCK_ERROR_AGAIN) {
        return;
    } else if (n == 0) {
        EngineLog::Log("_recvPackets len = 0");
        logInfo.sReceivePackets = "len:0 step:2";
        disconnect(false);
    } else {
        EngineLog::Log("_recvPackets len < 0");
        logInfo.sReceivePackets = "len:" + std::to_string(n) + " step:3";
        disconnect(false);
    }
}

void GameConnection::SendData(const uint8_t* buffer, int32_t offset, int32_t size, int32_t bufferLength) {
    if (buffer == nullptr || offset < 0 || offset > bufferLength) return;
    // The count is cut to what the buffer holds: with length 100 and offset 20, size 0 and size 90
    // both give 80.
    int32_t count = size == 0 ? bufferLength - offset : std::min(size, bufferLength - offset);
    if (count <= 0) return;
    std::lock_guard guard(_writeLock);
    if (int64_t{_writeOffset} + count > MAX_PENDING_SEND) {
        // Only noted here, as the caller may be on any thread; the network thread closes the
        // connection in a later pass. None of these bytes are queued.
        _sendOverflow = true;
        return;
    }
    // Grows at least twofold to keep copies rare: from 65535 bytes, a need of 70000 gives 131070
    // and a need of 200000 gives 200000.
    if (static_cast<size_t>(_writeOffset + count) > _writeBuffer.size())
        _writeBuffer.resize(std::max(_writeBuffer.size() * 2, static_cast<size_t>(_writeOffset + count)));
    std::memcpy(_writeBuffer.data() + _writeOffset, buffer + offset, static_cast<size_t>(count));
    _writeOffset += count;
}

void GameConnection::_sendPackets() {
    if (status.load() != ConnectionStatus::eConnected) return;
    // Held across the send so that SendData cannot move or extend the buffer meanwhile.
    std::lock_guard guard(_writeLock);
    if (_writeOffset < 1) return;
    try {
        const int k = SOCK_Send(_socket, _writeBuffer.data(), 0, _writeOffset, 0);
        if (k > 0) {
            // A partial send keeps the rest in order: with 100 bytes waiting and 60 sent, the last
            // 40 move to index 0.
            _writeOffset -= k;
            if (_writeOffset > 0)
                std::memmove(_writeBuffer.data(), _writeBuffer.data() + k, static_cast<size_t>(_writeOffset));
        } else if (k == SOCK_ERROR_AGAIN) {
            return;
        } else if (k == 0) {
            EngineLog::Log("Socket Send Peer Closed");
            logInfo.sSendPackets = " bytesSend == 0";
            disconnect(false);
        } else {
            EngineLog::Log("Socket Send Error (" + std::to_string(k) + ")");
            logInfo.sSendPackets = " bytesSend < 0 and bytesSend != NSocket.SOCKET_ERROR_AGAIN ";
            disconnect(false);
        }
    } catch (const std::exception& e) {
        _onCatchException(e.what());
    }
}

// Connected at second 100, it pings at 130 and drops the connection at 140 if no reply has cleared
// Pinging; after a reply the next ping is due at 160.
void GameConnection::_checkConnection(uint64_t steadyNow) {
    if (status.load() != ConnectionStatus::eConnected) return;
    if (Pinging.load() && steadyNow - LastPingTime >= PING_TIMEOUT) {
        PrintLog("_Pinging:True, LastPingTime=" + std::to_string(LastPingTime) + "_");
        Pinging = false;
        disconnect(false);
    } else if (steadyNow - LastPingTime >= PING_INTERVAL) {
        LastPingTime = steadyNow;
        BuildPingFrame(_pingBuffer, clock.UnixSeconds());
        SendData(_pingBuffer.data(), 0, _pingBuffer.WritePosition(), _pingBuffer.WritePosition());
        Pinging = true;
    }
}

// May be called repeatedly: once the status is eDisconnected, a call only logs.
void GameConnection::disconnect(bool initiaite) {
    PrintLog(std::string("disconnect:") + (initiaite ? "True" : "False") +
             ", _Pinging:" + (Pinging.load() ? "True" : "False") +
             ", LastPingTime:" + std::to_string(LastPingTime) + ", disLogInfoMsg:" + logInfo.ToString());
    const ConnectionStatus was = status.load();
    if (was == ConnectionStatus::eDisconnected) return;
    Reconnect = !initiaite;
    // Set before the event goes out, so that a receiver of the event can call Connect without
    // being refused.
    status = ConnectionStatus::eDisconnected;
    SOCK_Close(_socket);
    // The earlier status picks the event: a failed attempt gives ConnectFailure, a lost connection
    // Disconnect.
    if (was == ConnectionStatus::eConnecting) {
        PrintLog(":disconnect2");
        _postNetEvent(NetworkEvent::ConnectFailure);
    } else {
        PrintLog(":disconnect1");
        reader.clear();
        _postNetEvent(NetworkEvent::Disconnect);
    }
    EngineLog::Log("Disconnect");
}

// Takes callbackLock, which is not recursive, so it must not be called with that lock held.
void GameConnection::_postNetEvent(NetworkEvent type) {
    std::lock_guard guard(callbackLock);
    if (!EventCallBack) return;
    // A new record, because pooled ones keep old values and an event must have no body and len 0.
    auto packet = std::make_unique<NetPacket>();
    packet->ev = type;
    packet->connId = ConnId.load();
    hand(EventCallBack, std::move(packet));
}

void GameConnection::hand(const PacketCallBack& callback, NetPacketPtr packet) {
    // A refusal is only flagged: disconnecting here would post an event and lock callbackLock a
    // second time.
    if (!callback(std::move(packet))) _recvOverflow = true;
}

void GameConnection::_onCatchException(const std::string& message) {
    EngineLog::Log("catch exception->" + message + ", current status:" + StatusName(status.load()));
    disconnect(false);
}

void GameConnection::onInitKey(uint16_t key) {
    // Stored before the event, so whoever receives InitKey can already read the key.
    packetKey = key;
    _postNetEvent(NetworkEvent::InitKey);
}

bool GameConnection::wantsPacket(bool raw) {
    // The answer may be outdated when the packet comes, so onPacket tests the callback again.
    std::lock_guard guard(callbackLock);
    return static_cast<bool>(raw ? RawPacketCallBack : LuaPacketCallBack);
}

void GameConnection::onPacket(bool raw, resources::ByteArrayRef body, int32_t len) {
    // A pooled record still has its old ev and raw; these are left for the receiving callback to
    // set.
    NetPacketPtr packet = NetPacketPool::Get();
    packet->buffer = std::move(body);
    packet->connId = ConnId.load();
    packet->len = len;
    std::lock_guard guard(callbackLock);
    const PacketCallBack& callback = raw ? RawPacketCallBack : LuaPacketCallBack;
    if (callback) {
        hand(callback, std::move(packet));
    } else {
        _dataPool.Put(std::move(packet->buffer));
        NetPacketPool::Put(std::move(packet));
    }
}

// The frame is built in members before SendData copies it, so two calls must not overlap. If the
// connection closes after the status test, the bytes stay queued until the next attempt discards
// them.
void GameConnection::SendMessage(resources::ByteBuffer& buffer, Clt2GateProtocol type) {
    if (status.load() != ConnectionStatus::eConnected) return;
    BuildMessageFrame(_sendByteBuffer, type, buffer.data(), buffer.WritePosition(), _encryptor,
                      packetKey.load());
    SendData(_sendByteBuffer.data(), 0, _sendByteBuffer.WritePosition(), _sendByteBuffer.WritePosition());
}

void GameConnection::FreePacket(NetPacketPtr packet) {
    if (!packet) return;
    if (packet->buffer) _dataPool.Put(std::move(packet->buffer));
    // The pooled record must not keep a reference to an array that the byte pool can hand out
    // again.
    packet->buffer = nullptr;
    NetPacketPool::Put(std::move(packet));
}

}  // namespace tarvix::net
