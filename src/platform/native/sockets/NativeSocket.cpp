// NativeSocket: connect with a time-out through poll, non-blocking receive and send.
#include "platform/native/sockets/NativeSocket.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Opens TCP connections by host name and moves bytes over them, with one heap record behind each
// handle. SOCK_Create makes the record, SOCK_Connect gives it a descriptor, and receive and send
// use that descriptor until SOCK_Close or SOCK_Free drops it. No lock guards a record, so a close
// or free must not overlap another call on the same handle.
struct SocketRecord {
    int fd = -1;             // the connected descriptor, -1 when closed
    bool connected = false;  // the last connect succeeded and no close followed
};

// Only 0 and SOCK_INVALID are refused here; any other value must come from SOCK_Create and not
// have been freed yet.
SocketRecord* recordOf(SOCK_Handle handle) {
    if (handle == 0 || handle == SOCK_INVALID) return nullptr;
    return reinterpret_cast<SocketRecord*>(handle);
}

void setNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

void closeRecord(SocketRecord& record) {
    if (record.fd >= 0) close(record.fd);
    // Without this reset a second close could hit a descriptor number that the system has since
    // given to another file or socket.
    record.fd = -1;
    record.connected = false;
}

// A connected descriptor for one address, or -1 after the time-out or a refusal.
int connectOne(const addrinfo& address) {
    const int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    // Makes connect return at once with EINPROGRESS, so that poll below sets the length of the
    // wait.
    setNonBlocking(fd, true);
    int result = connect(fd, address.ai_addr, address.ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof(error);
        do {
            result = poll(&waiting, 1, tarvix::native::connectTimeoutMs);
        } while (result < 0 && errno == EINTR);
        // A refused connect also wakes poll, so SO_ERROR decides the outcome; a time-out (poll
        // returns 0) becomes -1 here as well.
        result =
            (result == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) ? 0 : -1;
    }
    if (result != 0) {
        close(fd);
        return -1;
    }
    // Back to blocking mode: a new connection blocks until SOCK_SetNonBlocking is called, also
    // after a reconnect.
    setNonBlocking(fd, false);
    const int noDelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    return fd;
}

// Reads errno, so it must run straight after the failed call, before anything else can overwrite
// it.
int failureCode() { return (errno == EAGAIN || errno == EWOULDBLOCK) ? SOCK_ERROR_AGAIN : SOCK_ERROR; }

}  // namespace

extern "C" {

SOCK_Handle SOCK_Create() { return reinterpret_cast<SOCK_Handle>(new SocketRecord()); }

int SOCK_Connect(SOCK_Handle handle, const char* host, int port) {
    SocketRecord* record = recordOf(handle);
    if (record == nullptr || host == nullptr || port <= 0 || port > 65535) return SOCK_ERROR;
    closeRecord(*record);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, std::to_string(port).c_str(), &hints, &found) != 0) return SOCK_ERROR;
    // Tries the addresses in the resolver's order and stops at the first that connects;
    // closeRecord has left fd at -1, which lets the loop start.
    for (addrinfo* address = found; address != nullptr && record->fd < 0; address = address->ai_next)
        record->fd = connectOne(*address);
    freeaddrinfo(found);
    record->connected = record->fd >= 0;
    return record->connected ? 0 : SOCK_ERROR;
}

void SOCK_SetNonBlocking(SOCK_Handle handle, bool nonBlocking) {
    SocketRecord* record = recordOf(handle);
    if (record != nullptr && record->fd >= 0) setNonBlocking(record->fd, nonBlocking);
}

int SOCK_GetConnected(SOCK_Handle handle) {
    SocketRecord* record = recordOf(handle);
    // Answers from the stored flag without asking the socket, so a failed receive or send does not
    // change it.
    return record != nullptr && record->connected ? 1 : 0;
}

int SOCK_Receive(SOCK_Handle handle, uint8_t* buffer, int offset, int length, int flags) {
    SocketRecord* record = recordOf(handle);
    if (record == nullptr || record->fd < 0 || buffer == nullptr || offset < 0 || length < 0)
        return SOCK_ERROR;
    ssize_t n;
    do {
        n = recv(record->fd, buffer + offset, static_cast<size_t>(length), flags);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? static_cast<int>(n) : failureCode();
}

int SOCK_Send(SOCK_Handle handle, const uint8_t* buffer, int offset, int length, int flags) {
    SocketRecord* record = recordOf(handle);
    if (record == nullptr || record->fd < 0 || buffer == nullptr || offset < 0 || length < 0)
        return SOCK_ERROR;
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a write to a closed peer into an error result; otherwise SIGPIPE
        // would by default end the process.
        n = send(record->fd, buffer + offset, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? static_cast<int>(n) : failureCode();
}

void SOCK_Close(SOCK_Handle handle) {
    if (SocketRecord* record = recordOf(handle)) closeRecord(*record);
}

void SOCK_Free(SOCK_Handle handle) {
    SocketRecord* record = recordOf(handle);
    if (record == nullptr) return;
    closeRecord(*record);
    delete record;
}
}
