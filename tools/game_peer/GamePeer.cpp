// GamePeer: the accept loop, the client reader and the write queue on one asio thread.
#include "GamePeer.hpp"

#include <asio.hpp>
#include <deque>

namespace tarvix::game_peer {

// Plays the server side of the game connection on a loopback port and records what the client
// sends. One thread runs the asio context: it accepts a client, collects its bytes, cuts them into
// frames and stores calls, pings and errors under the lock. Outgoing frames pass through queue,
// which applies the options, and push, which keeps one write running at a time. The public methods
// post their socket work to that thread, so the socket state needs no lock, while recorded results
// are handed out as copies.
struct GamePeer::Impl {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    std::thread thread;

    mutable std::mutex lock;  // guards everything below
    std::condition_variable changed;
    PeerOptions options;
    std::vector<PeerProtocol> clientProtocols, serverProtocols;
    std::vector<ReceivedCall> calls;
    std::vector<std::string> errors;
    std::vector<uint64_t> pings;
    int connections = 0;
    // Key from the latest init frame, used to read the client's frames. It is 0 until one has been
    // built.
    uint16_t packetKey = 0;
    uint32_t lastIndex = 0;
    // Cleared for each connection, so the first packet index of a client is taken as it comes.
    bool sawIndex = false;
    uint32_t seed = 12345;

    // io thread only
    std::shared_ptr<asio::ip::tcp::socket> client;
    Bytes received;
    std::array<uint8_t, 65536> readBuffer{};
    // The front entry is the one being written. A deque keeps its elements in place on push_back,
    // so the buffer asio reads from stays valid while more are added.
    std::deque<Bytes> writes;
    // Frames collected while coalesce is on. They leave only through Flush: turning the option off
    // does not send them, and a new connection drops them.
    Bytes held;
    bool reading = true;

    // Serves one client at a time: a new connection closes and replaces the current one. The
    // handler arms the next accept itself, and an accept error ends the loop.
    void accept() {
        acceptor.async_accept([this](std::error_code error, asio::ip::tcp::socket socket) {
            if (error) return;
            if (client) client->close();
            socket.set_option(asio::ip::tcp::no_delay(true));
            client = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
            // Leftovers belong to the old stream. Half a frame kept here would be joined to the
            // new client's first bytes and shift every frame after it.
            received.clear();
            writes.clear();
            held.clear();
            reading = true;
            bool sendKey;
            uint8_t p0, p1;
            {
                std::lock_guard guard(lock);
                ++connections;
                sawIndex = false;
                // Copied out because queue and initKey take the same lock, and a std::mutex must
                // not be locked twice by one thread.
                sendKey = options.sendInitKey;
                p0 = options.keyPosition0;
                p1 = options.keyPosition1;
                changed.notify_all();
            }
            // Comes before the first read, so packetKey already matches the init frame when the
            // client's first bytes are parsed.
            if (sendKey) queue(initKey(p0, p1));
            read(client);
            accept();
        });
    }

    // Builds an init frame and switches packetKey to its key in the same step. The seed moves on
    // each time, so successive frames are built from different seeds.
    Bytes initKey(uint8_t p0, uint8_t p1) {
        std::lock_guard guard(lock);
        uint16_t key = 0;
        Bytes frame = InitKeyFrame(p0, p1, seed++, key);
        packetKey = key;
        return frame;
    }

    // Arms one read, whose handler arms the next. Clearing reading therefore ends the chain only
    // at the next call, and a read already waiting still delivers its bytes once.
    void read(const std::shared_ptr<asio::ip::tcp::socket>& socket) {
        if (!reading || socket != client) return;
        socket->async_read_some(asio::buffer(readBuffer), [this, socket](std::error_code error, size_t n) {
            // A replaced or closed socket still gets its last completion. It must not touch the
            // buffers of the client that followed.
            if (socket != client) return;
            // The end of the stream arrives here as an error too, so this is also the normal way a
            // connection ends.
            if (error) {
                socket->close();
                client.reset();
                return;
            }
            received.insert(received.end(), readBuffer.begin(), readBuffer.begin() + n);
            consume();
            read(socket);
        });
    }

    void error(std::string text) {
        std::lock_guard guard(lock);
        errors.push_back(std::move(text));
        changed.notify_all();
    }

    // Parses as many whole frames as the buffer holds and keeps the rest for the next read. With
    // 10 bytes and a first frame of 6, the second call returns 0 and the last 4 bytes stay.
    void consume() {
        size_t at = 0;
        while (client && at < received.size()) {
            ClientFrame frame;
            uint16_t key;
            {
                std::lock_guard guard(lock);
                key = packetKey;
            }
            const size_t used = ReadClientFrame(received.data() + at, received.size() - at, key, frame);
            if (used == 0) break;
            at += used;
            // A bad frame has still used up its bytes, so parsing goes on behind it.
            if (!frame.error.empty()) {
                error(frame.error);
                continue;
            }
            handle(frame);
        }
        received.erase(received.begin(),
                       received.begin() + static_cast<std::ptrdiff_t>(std::min(at, received.size())));
    }

    // Pings are recorded and answered if the options say so. Any other type is checked for its
    // index, matched to a protocol by id and decoded. Each failure is recorded as an error text
    // and leaves the connection open.
    void handle(const ClientFrame& frame) {
        if (frame.type == 0) {
            bool reply;
            {
                std::lock_guard guard(lock);
                pings.push_back(frame.pingTime);
                reply = options.replyPings;
                changed.notify_all();
            }
            if (reply) queue(PingReplyFrame(frame.pingTime));
            return;
        }
        std::unique_lock guard(lock);
        // Steps of 1 to 3 are accepted. The difference is unsigned, so a repeat gives 0 and a step
        // back from 10 to 9 wraps to a huge number, and both are reported. The packet is still
        // handled after that.
        if (sawIndex && (frame.index - lastIndex < 1 || frame.index - lastIndex > 3)) {
            errors.push_back("packet index step " + std::to_string(frame.index - lastIndex));
        }
        sawIndex = true;
        lastIndex = frame.index;
        if (frame.body.size() < 2) {
            errors.push_back("body without a protocol id");
            changed.notify_all();
            return;
        }
        // The id comes first, low byte first: 0x34 0x12 is 0x1234.
        const uint16_t id = static_cast<uint16_t>(frame.body[0] | (frame.body[1] << 8));
        const PeerProtocol* protocol = nullptr;
        for (const PeerProtocol& p : clientProtocols)
            if (p.id == id) protocol = &p;
        if (protocol == nullptr) {
            errors.push_back("unknown client protocol " + std::to_string(id));
            changed.notify_all();
            return;
        }
        auto values = DecodeValues(protocol->signature, frame.body.data() + 2, frame.body.size() - 2);
        if (!values) {
            errors.push_back("undecodable " + protocol->name);
            changed.notify_all();
            return;
        }
        calls.push_back({connections, protocol->name, *values});
        const bool echo = options.echoCalls;
        // The name is copied while the lock is held, because protocol points into a vector that
        // AddClientProtocol may reallocate from another thread. The lock is then released since
        // sendCall takes it again.
        const std::string name = protocol->name;
        changed.notify_all();
        guard.unlock();
        // Answers only if a server protocol of the same name exists and its signature can encode
        // the values. Otherwise nothing is sent.
        if (echo) sendCall(name, *values);
    }

    // Runs on the io thread. Looks the protocol up by name, writes its id and the encoded values
    // into one body and queues it as a packet. Returns false if the name is unknown or the values
    // don't fit the signature.
    bool sendCall(const std::string& name, const WireList& values) {
        Bytes body;
        {
            std::lock_guard guard(lock);
            const PeerProtocol* protocol = nullptr;
            for (const PeerProtocol& p : serverProtocols)
                if (p.name == name) protocol = &p;
            if (protocol == nullptr) return false;
            auto encoded = EncodeValues(protocol->signature, values);
            if (!encoded) return false;
            put16(body, protocol->id);
            body.insert(body.end(), encoded->begin(), encoded->end());
        }
        queue(PacketFrame(false, static_cast<uint8_t>(seed++), body));
        return true;
    }

    static void put16(Bytes& out, uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }

    // io thread: writes or holds one frame.
    void queue(Bytes frame) {
        // Without a client the frame is dropped, not kept for the next connection.
        if (!client) return;
        PeerOptions now;
        {
            std::lock_guard guard(lock);
            now = options;
        }
        // Tested first, so with both options on the frames are held and not split.
        if (now.coalesce) {
            held.insert(held.end(), frame.begin(), frame.end());
            return;
        }
        if (now.splitBytes) {
            // One write for each byte, so the client may receive a frame in pieces cut at any
            // point.
            for (uint8_t byte : frame) push(Bytes{byte});
        } else {
            push(std::move(frame));
        }
    }

    void push(Bytes bytes) {
        // Must be read before the push. If the queue was not empty, a write is running and its
        // handler will reach the new entry. A second async_write on the same socket could mix the
        // bytes of both.
        const bool idle = writes.empty();
        writes.push_back(std::move(bytes));
        if (idle) writeNext(client);
    }

    void writeNext(const std::shared_ptr<asio::ip::tcp::socket>& socket) {
        if (writes.empty() || socket != client) return;
        asio::async_write(*socket, asio::buffer(writes.front()),
                          [this, socket](std::error_code error, size_t) {
                              // After a change of client the queue holds the new client's entries,
                              // so an old completion must not pop one.
                              if (socket != client) return;
                              if (error) {
                                  writes.clear();
                                  return;
                              }
                              // Only now may the front go, as asio reads from its memory until the
                              // write completes.
                              writes.pop_front();
                              writeNext(socket);
                          });
    }

    template <class F>
    void run(F&& f) {
        asio::post(io, std::forward<F>(f));
    }
};

GamePeer::GamePeer(PeerOptions options) : impl(std::make_unique<Impl>()) {
    impl->options = options;
    // Port 0 lets the system choose a free port, which is read back into listenPort after the
    // bind, so peers running side by side don't collide.
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl->acceptor.open(endpoint.protocol());
    impl->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    impl->acceptor.bind(endpoint);
    impl->acceptor.listen();
    listenPort = impl->acceptor.local_endpoint().port();
    // Armed before the thread starts, because io.run returns at once when there is no work.
    impl->accept();
    impl->thread = std::thread([this] { impl->io.run(); });
}

// Stops the loop without running what is still pending, so unsent frames are lost. The join has to
// come before impl is freed, since the thread works on it.
GamePeer::~GamePeer() {
    impl->io.stop();
    impl->thread.join();
}

void GamePeer::AddClientProtocol(uint16_t id, std::string name, std::string signature) {
    std::lock_guard guard(impl->lock);
    impl->clientProtocols.push_back({id, std::move(name), std::move(signature)});
}

void GamePeer::AddServerProtocol(std::string name, std::string signature) {
    std::lock_guard guard(impl->lock);
    // Ids follow the order of registration from 1: the third protocol added gets 3.
    const auto index = static_cast<uint16_t>(impl->serverProtocols.size() + 1);
    impl->serverProtocols.push_back({index, std::move(name), std::move(signature)});
}

namespace {
// Chains the CRC through each name and then its signature, so the order of registration changes
// the result. The ids don't enter it.
uint32_t fingerprint(const std::vector<PeerProtocol>& protocols) {
    uint32_t seed = 0;
    for (const PeerProtocol& p : protocols) seed = Crc32(Crc32(seed, p.name), p.signature);
    return seed;
}
}  // namespace

uint32_t GamePeer::ClientKey() const {
    std::lock_guard guard(impl->lock);
    return fingerprint(impl->clientProtocols);
}

uint32_t GamePeer::ServerKey() const {
    std::lock_guard guard(impl->lock);
    return fingerprint(impl->serverProtocols);
}

// Replaces all options at once. Queue reads them for each frame, so even frames posted before this
// call may be sent under the new ones. The sendInitKey option and key positions count only when
// the next client connects.
void GamePeer::SetOptions(const PeerOptions& options) {
    std::lock_guard guard(impl->lock);
    impl->options = options;
}

PeerOptions GamePeer::Options() const {
    std::lock_guard guard(impl->lock);
    return impl->options;
}

void GamePeer::SendInitKey(uint8_t position0, uint8_t position1) {
    impl->run([this, position0, position1] { impl->queue(impl->initKey(position0, position1)); });
}

void GamePeer::SendServerStatus() {
    impl->run([this] { impl->queue(ServerStatusFrame()); });
}

void GamePeer::SendPingReply() {
    impl->run([this] { impl->queue(PingReplyFrame(0)); });
}

// Tries the encoding on the caller's thread to give an answer at once, then encodes again on the
// io thread. True means the call can be encoded, not that it was sent: without a client it is
// dropped.
bool GamePeer::SendCall(const std::string& name, const WireList& values) {
    {
        std::lock_guard guard(impl->lock);
        bool known = false;
        for (const PeerProtocol& p : impl->serverProtocols)
            if (p.name == name) known = EncodeValues(p.signature, values).has_value();
        if (!known) return false;
    }
    impl->run([this, name, values] { impl->sendCall(name, values); });
    return true;
}

// The body goes into the packet as given, with no protocol id put in front.
void GamePeer::SendRaw(const Bytes& body) {
    impl->run([this, body] { impl->queue(PacketFrame(true, 0x5C, body)); });
}

// Adds no framing, so partial or malformed frames can be sent. Coalesce and splitBytes still
// apply.
void GamePeer::SendBytes(const Bytes& bytes) {
    impl->run([this, bytes] { impl->queue(bytes); });
}

void GamePeer::Flush() {
    impl->run([this] {
        if (impl->held.empty() || !impl->client) return;
        Bytes bytes;
        bytes.swap(impl->held);
        // Goes to push and not to queue, which would hold the bytes again while coalesce is on.
        // All held frames leave as one write.
        impl->push(std::move(bytes));
    });
}

void GamePeer::CloseAbruptly() {
    impl->run([this] {
        if (!impl->client) return;
        // A linger time of 0 makes the close drop unsent data and reset the connection, so the
        // client sees an error instead of a regular end.
        impl->client->set_option(asio::socket_base::linger(true, 0));
        impl->client->close();
        impl->client.reset();
    });
}

// The socket stays open but is no longer drained, so the client's sends back up once the TCP
// buffers are full. The next connection reads again.
void GamePeer::StopReading() {
    impl->run([this] { impl->reading = false; });
}

// Joins all frames into a single write and bypasses queue, so coalesce and splitBytes have no
// effect. Body i is filled with the low byte of i, so number 257 holds bytes of 1.
void GamePeer::Flood(int count, int bodySize) {
    impl->run([this, count, bodySize] {
        Bytes frames;
        for (int i = 0; i < count; ++i) {
            Bytes body(static_cast<size_t>(bodySize), static_cast<uint8_t>(i));
            const Bytes frame = PacketFrame(true, static_cast<uint8_t>(i), body);
            frames.insert(frames.end(), frame.begin(), frame.end());
        }
        impl->push(std::move(frames));
    });
}

std::vector<ReceivedCall> GamePeer::Calls() const {
    std::lock_guard guard(impl->lock);
    return impl->calls;
}

std::vector<std::string> GamePeer::Errors() const {
    std::lock_guard guard(impl->lock);
    return impl->errors;
}

std::vector<uint64_t> GamePeer::Pings() const {
    std::lock_guard guard(impl->lock);
    return impl->pings;
}

// Counts every accept so far, replaced clients included. Each recorded call carries the count at
// its time, which tells the connections apart.
int GamePeer::Connections() const {
    std::lock_guard guard(impl->lock);
    return impl->connections;
}

// The condition runs without the lock, since it may call getters such as Calls that take it. A
// change between the check and the wait can go unnoticed, so each wait is capped at 20 ms and the
// condition is tested again. It is tested at least once, even with a timeout of 0.
bool GamePeer::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock guard(impl->lock);
        impl->changed.wait_for(guard, std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace tarvix::game_peer
