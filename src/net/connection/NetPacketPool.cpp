// NetPacketPool: a mutex-guarded stack of spare records.
#include "net/connection/NetPacketPool.hpp"

namespace tarvix::net {
namespace {

// Keeps spare records on one process-wide stack, where the last returned is the first reused and
// callers share one lock.
struct Pool {
    std::mutex lock;                    // guards records
    std::vector<NetPacketPtr> records;  // spare records
};

Pool& pool() {
    static Pool instance;
    return instance;
}

}  // namespace

NetPacketPtr NetPacketPool::Get() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (p.records.empty()) return std::make_unique<NetPacket>();
    NetPacketPtr packet = std::move(p.records.back());
    p.records.pop_back();
    // Nothing is reset here, so the taker must set each field it relies on.
    return packet;
}

void NetPacketPool::Put(NetPacketPtr packet) {
    // Keeps nulls off the stack, so Get never answers one.
    if (!packet) return;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    p.records.push_back(std::move(packet));
}

size_t NetPacketPool::Count() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    return p.records.size();
}

}  // namespace tarvix::net
