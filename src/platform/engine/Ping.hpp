// Ping: the round-trip time to an address.
#pragma once

#include <string>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

// Nothing leaves this machine: a loopback address ("127.x.y.z", "::1", "localhost") answers at once
// in 0 ms; any other address never answers (IsDone stays false, Time -1). Main thread only.
class Ping final : public core::Object {
    TARVIX_OBJECT(Ping)

public:
    explicit Ping(std::string address);

    const std::string& Address() const { return m_address; }
    bool IsDone() const { return m_done; }
    // Milliseconds; -1 until done.
    int32_t Time() const { return m_done ? 0 : -1; }

private:
    std::string m_address;  // as given
    bool m_done;            // the answer came
};

}  // namespace tarvix::engine
