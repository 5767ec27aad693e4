// NetPacketPool: the shared locked pool of packet records, making a new one when empty.
#pragma once

#include <mutex>
#include <vector>

#include "net/connection/NetPacket.hpp"

namespace tarvix::net {

class NetPacketPool {
public:
    NetPacketPool() = delete;
    // A record from the pool (keeping its previous values) or a new one. Any thread.
    static NetPacketPtr Get();
    // Returns a record; its body reference is kept until the record is reused. Any thread.
    static void Put(NetPacketPtr packet);
    static size_t Count();
};

}  // namespace tarvix::net
