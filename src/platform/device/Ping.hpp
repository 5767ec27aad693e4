// Ping: the round-trip time to an address, measured in the background.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace tarvix::device {

// The time a TCP connection attempt to port 80 of the address takes to be answered (accepted or
// refused), which needs no privileges. Started at construction; `Time` is -1 until it is done, then
// the milliseconds, or -1 when the address gave no answer within two seconds or does not parse.
class Ping {
public:
    explicit Ping(std::string address);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    bool IsDone() const;
    int32_t Time() const;
    const std::string& Address() const { return m_address; }

private:
    struct Result {
        std::atomic<bool> done{false};
        std::atomic<int32_t> milliseconds{-1};
    };
    std::string m_address;
    std::shared_ptr<Result> m_result;  // shared with the measuring thread, which may outlive this
};

}  // namespace tarvix::device
