// NetworkManager: queues filled by the network thread, drained once per frame.
#include "net/dispatch/NetworkManager.hpp"

#include <atomic>
#include <chrono>

#include "net/connection/NetPacketPool.hpp"
#include "net/dispatch/MessageDispatcher.hpp"
#include "net/rpc/LuaRpc.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/NotiConst.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::net {
namespace {

// Carries packets and connection events from the network thread to the main thread and acts on
// them there. The Add callbacks, installed by Awake, append to recvPackets or refuse a record when
// the bounds are reached. processs exchanges that queue with processPackets when the latter is
// empty, drops records of other connections and passes the rest to handle, which calls message
// handlers, the script or shell commands. The two counters cover both queues and must change with
// each push and removal. Awake has to run before the first Connect, or events find no receiver.
std::mutex lockObject;                    // guards recvPackets and the exchange of the queues
std::deque<NetPacketPtr> recvPackets;     // filled by the network thread
std::deque<NetPacketPtr> processPackets;  // drained by the main thread
// Atomic because the main thread counts records out without taking lockObject.
std::atomic<size_t> queuedRecords{0};     // records in both queues
std::atomic<int64_t> queuedBodyBytes{0};  // body bytes of the records in both queues
GameConnection* usedConnection = nullptr;

// Connection-state events are taken past the bounds, so that a refusal still ends in one Disconnect.
bool alwaysTaken(const NetPacket& packet) {
    return packet.ev == NetworkEvent::Connected || packet.ev == NetworkEvent::ConnectFailure ||
           packet.ev == NetworkEvent::Disconnect;
}

// Counts a record out of the queues.
void untrack(const NetPacket& packet) {
    queuedRecords -= 1;
    queuedBodyBytes -= packet.len;
}

NetPacketPtr takeNext() {
    if (processPackets.empty()) return nullptr;
    NetPacketPtr packet = std::move(processPackets.front());
    processPackets.pop_front();
    untrack(*packet);
    return packet;
}

// Bodies go back to the byte-array pool so that its slots are not lost.
void release(std::deque<NetPacketPtr>& queue) {
    for (NetPacketPtr& packet : queue) {
        // Counted out before the move, which leaves packet null.
        untrack(*packet);
        NetworkManager::connection().FreePacket(std::move(packet));
    }
    queue.clear();
}

void sendShellCommand(std::string_view command) { shell::AppFacade::Instance().SendMessageCommand(command); }

void callOnSocket(int32_t ev, uint32_t connId) {
    const core::Var args[] = {ev, connId};
    shell::Util::CallMethod("Network", "OnSocket", args);
}

double steadyMilliseconds() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

const core::Type& NetworkManager::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "NetworkManager", .base = &shell::Manager::StaticType()});
    return type;
}

NetworkManager::Hooks& NetworkManager::hooks() {
    // Handed out by reference, so entries can be replaced. The clock entry must stay set: processs
    // calls it untested, unlike the other two.
    static Hooks installed{&sendShellCommand, &callOnSocket, &steadyMilliseconds};
    return installed;
}

GameConnection& NetworkManager::connection() {
    return usedConnection != nullptr ? *usedConnection : GameConnection::Instance();
}

void NetworkManager::UseConnection(GameConnection* connection) { usedConnection = connection; }

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

void NetworkManager::Awake() { connection().SetCallBacks(&AddNetEvent, &AddLuaNetPacket, &AddRawNetPacket); }

void NetworkManager::OnDestroy() {
    // Stop has to come first: the thread loops until it is told to stop, and Wait joins it.
    connection().Stop();
    connection().Wait();
    engine::EngineLog::Log("~NetworkManager was destroy");
}

bool NetworkManager::enqueue(NetPacketPtr packet) {
    std::unique_lock guard(lockObject);
    // The main thread may lower the counters meanwhile but only this function raises them, under
    // the lock, so the bounds hold.
    const bool full =
        queuedRecords.load() >= MaxQueuedRecords || queuedBodyBytes.load() + packet->len > MaxQueuedBodyBytes;
    if (full && !alwaysTaken(*packet)) {
        // Unlocked first, so that the pools' work does not run under lockObject. The false answer
        // makes the connection drop itself.
        guard.unlock();
        connection().FreePacket(std::move(packet));
        return false;
    }
    queuedRecords += 1;
    queuedBodyBytes += packet->len;
    recvPackets.push_back(std::move(packet));
    return true;
}

bool NetworkManager::AddNetEvent(NetPacketPtr packet) { return enqueue(std::move(packet)); }

bool NetworkManager::AddLuaNetPacket(NetPacketPtr packet) {
    packet->raw = false;
    // A reused record may still carry an event type from earlier use, which handle would act on.
    packet->ev = NetworkEvent::Packet;
    return enqueue(std::move(packet));
}

bool NetworkManager::AddRawNetPacket(NetPacketPtr packet) {
    packet->raw = true;
    packet->ev = NetworkEvent::Packet;
    return enqueue(std::move(packet));
}

void NetworkManager::swap() {
    std::lock_guard guard(lockObject);
    // Exchanges the deques without moving records, so the network thread waits only briefly.
    recvPackets.swap(processPackets);
}

size_t NetworkManager::queuedCount() {
    std::lock_guard guard(lockObject);
    return recvPackets.size() + processPackets.size();
}

void NetworkManager::clearQueues() {
    std::deque<NetPacketPtr> dropped;
    {
        std::lock_guard guard(lockObject);
        // Taken out under the lock and released after it, so the network thread is not held up.
        // processPackets needs no lock here, as the network thread does not touch it.
        dropped.swap(recvPackets);
    }
    release(dropped);
    release(processPackets);
}

// Keeps the low 16 bits of the port: 65616 becomes 80.
void NetworkManager::Connect(const std::string& ip, int32_t port) { connection().Connect(ip, port & 0xFFFF); }

void NetworkManager::Disconnect() {
    connection().Disconnect();
    clearQueues();
}

uint32_t NetworkManager::GetConnId() const { return connection().GetConnId(); }

void NetworkManager::callScript(const NetPacket& packet) {
    if (hooks().onSocket) hooks().onSocket(static_cast<int32_t>(packet.ev), packet.connId);
}

void NetworkManager::processs() {
    // While dispatch is off, records pile up; once the bounds are reached, the next packet is
    // refused and the connection drops.
    if (!netDispatch) return;
    const double start = hooks().nowMilliseconds();
    // Exchanged only when empty, so records left from an earlier call are handled before newer
    // ones.
    if (processPackets.empty()) swap();
    if (processPackets.empty()) return;
    // The time limit applies only to a batch within MaxPacketCount. With a count of 100, a batch
    // of 80 may stop early, while one of 250 is drained without regard to time.
    const bool budgeted = MaxPacketCount == 0 || processPackets.size() <= static_cast<size_t>(MaxPacketCount);
    while (NetPacketPtr packet = takeNext()) {
        // A record from an earlier attempt has an older number and must not reach the handlers of
        // the current connection.
        if (packet->connId != connection().GetConnId()) {
            connection().FreePacket(std::move(packet));
            continue;
        }
        // After a failed packet the rest waits for the next call.
        if (!handle(std::move(packet))) return;
        if (!netDispatch) return;
        // Tested after the packet, so even a tiny limit lets one through; a limit of 0 means none.
        if (budgeted && MaxProcessTime != 0 && hooks().nowMilliseconds() - start > MaxProcessTime) return;
    }
}

bool NetworkManager::handle(NetPacketPtr packet) {
    switch (packet->ev) {
        case NetworkEvent::Connected:
            if (!init) {
                // Set before the command, so a nested dispatch cannot send it twice. It goes out
                // again only after a Disconnect has cleared the flag.
                init = true;
                if (hooks().sendCommand) hooks().sendCommand(shell::NotiConst::INIT_MANAGERS);
            }
            callScript(*packet);
            return true;
        case NetworkEvent::Disconnect:
            if (init) {
                if (hooks().sendCommand) hooks().sendCommand(shell::NotiConst::UNINIT_MANAGERS);
                init = false;
            }
            // Drops the rest of the batch, so no packet in it is handled after the managers were
            // told to uninitialise.
            release(processPackets);
            netDispatch = true;
            callScript(*packet);
            return true;
        case NetworkEvent::Packet: {
            // A local buffer: a handler may run a nested dispatch, which must not reset this one.
            resources::ByteBuffer body;
            // An empty body adopts nothing: a pooled array still holds its previous packet.
            if (packet->len > 0) body.Monopolize(packet->buffer, packet->len);
            bool handled = true;
            try {
                // Without a script RPC object, a script packet is dropped and still counts as
                // handled.
                if (packet->raw) {
                    MessageDispatcher::CltLogicDispatcher().Dispatch(body);
                } else if (LuaRpc* rpc = LuaRpc::CltLogicLuaRpc()) {
                    rpc->UnPackProtocol(0, body);
                }
            } catch (const std::exception& e) {
                // Caught here so that the packet still goes back to the pools below.
                engine::EngineLog::LogError(e.what());
                handled = false;
            }
            // The local buffer lets go of the array before FreePacket returns it for reuse.
            body.Monopolize(nullptr, 0);
            connection().FreePacket(std::move(packet));
            return handled;
        }
        // ConnectFailure, InitKey and ServerNotReady change nothing here and are only passed to
        // the script.
        default:
            callScript(*packet);
            return true;
    }
}

}  // namespace tarvix::net
