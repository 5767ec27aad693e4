// Fuzzes the frame reader: any byte stream, fed in two pieces at a split chosen by the first byte.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "net/protocol/FrameReader.hpp"

namespace {

class DiscardingSink final : public tarvix::net::FrameSink {
public:
    explicit DiscardingSink(tarvix::resources::ByteArrayPool& pool) : pool(pool) {}
    void onPingReply() override {}
    void onInitKey(uint16_t) override {}
    void onServerNotReady() override {}
    bool wantsPacket(bool raw) override { return !raw; }
    void onPacket(bool, tarvix::resources::ByteArrayRef body, int32_t len) override {
        if (len > body->Length()) __builtin_trap();
        pool.Put(std::move(body));
    }
    bool disconnectRequested() override { return false; }

private:
    tarvix::resources::ByteArrayPool& pool;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    tarvix::resources::ByteArrayPool pool;
    DiscardingSink sink(pool);
    tarvix::net::FrameReader reader(sink, pool);
    const size_t split = data[0] % size;
    try {
        if (reader._dispatchPackets(data + 1, static_cast<int32_t>(split))) {
            reader._dispatchPackets(data + 1 + split, static_cast<int32_t>(size - 1 - split));
        }
    } catch (const std::exception&) {
        // A key position outside the block: the connection drops for it.
    }
    pool.SubmitFree();
    return 0;
}
