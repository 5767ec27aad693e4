// Ping: a non-blocking connect timed on a detached thread.

#include "platform/device/Ping.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace tarvix::device {
namespace {

constexpr int kTimeoutMs = 2000;
constexpr uint16_t kPort = 80;

// Milliseconds until the connection attempt was answered, or -1.
int32_t Measure(const std::string& address) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(kPort);
    if (inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return -1;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    auto start = std::chrono::steady_clock::now();
    int result = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target));
    bool answered = result == 0 || errno == ECONNREFUSED;
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        answered = poll(&waiting, 1, kTimeoutMs) == 1;
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    close(fd);
    if (!answered) return -1;
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

Ping::Ping(std::string address) : m_address(std::move(address)), m_result(std::make_shared<Result>()) {
    std::thread([address = m_address, result = m_result] {
        result->milliseconds = Measure(address);
        result->done = true;
    }).detach();
}

Ping::~Ping() = default;

bool Ping::IsDone() const { return m_result->done; }

int32_t Ping::Time() const { return m_result->done ? m_result->milliseconds.load() : -1; }

}  // namespace tarvix::device
