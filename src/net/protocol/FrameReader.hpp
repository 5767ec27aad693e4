// FrameReader: cuts the received byte stream into server frames and hands each to a sink.
#pragma once

#include <cstdint>

#include "resources/buffer/ByteArrayPool.hpp"
#include "resources/buffer/ByteBuffer.hpp"

namespace tarvix::net {

// What the frames do; implemented by the connection (network thread).
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void onPingReply() = 0;
    virtual void onInitKey(uint16_t packetKey) = 0;
    virtual void onServerNotReady() = 0;
    // Whether a body of this kind is wanted; an unwanted body is skipped.
    virtual bool wantsPacket(bool raw) = 0;
    // An unscrambled body of `len` bytes in a pooled array (may be longer).
    virtual void onPacket(bool raw, resources::ByteArrayRef body, int32_t len) = 0;
    // The main thread asked for a disconnect: stop after the current frame.
    virtual bool disconnectRequested() = 0;
};

class FrameReader {
public:
    static constexpr int32_t readerGranularity = 131072;

    FrameReader(FrameSink& sink, resources::ByteArrayPool& pool);

    // Consumes received bytes; false on a handler byte of 5 or more. An init-key position outside
    // the block throws core::Exception (the connection drops for it).
    bool _dispatchPackets(const uint8_t* bytes, int32_t bytesRead);
    // Forgets the bytes not yet consumed.
    void clear() { _readerBuffer.Reset(); }
    int32_t pendingBytes() const { return _readerBuffer.UnReadCount(); }

private:
    bool _handlePingback();
    bool _handleInitKey();
    bool _handleServerStatus();
    bool _handlePacket(bool raw);

    FrameSink& sink;
    resources::ByteArrayPool& pool;
    resources::ByteBuffer _readerBuffer;  // received bytes not yet consumed as frames
};

}  // namespace tarvix::net
