// FrameReader: the five server frame handlers over the reader buffer.
#include "net/protocol/FrameReader.hpp"

#include <string>

#include "net/protocol/FrameLayout.hpp"
#include "net/protocol/PacketEncryptor.hpp"
#include "net/protocol/ScramblerConstants.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"

namespace tarvix::net {

// The sink and the pool are held by reference and must outlive the reader.
FrameReader::FrameReader(FrameSink& sink, resources::ByteArrayPool& pool) : sink(sink), pool(pool) {
    _readerBuffer.Granularity(readerGranularity);
}

bool FrameReader::_dispatchPackets(const uint8_t* bytes, int32_t bytesRead) {
    _readerBuffer.Shrink();
    // New bytes go behind those left by the last call, so a frame split over several receives is
    // completed here.
    _readerBuffer.WriteBytes({bytes, static_cast<size_t>(bytesRead)});
    while (_readerBuffer.UnReadCount() >= 2) {
        const int32_t start = _readerBuffer.ReadPosition();
        const uint8_t handler = _readerBuffer.ReadByte();
        bool complete = false;
        switch (handler) {
            case 0:
                complete = _handlePingback();
                break;
            case 1:
                complete = _handleInitKey();
                break;
            case 2:
                complete = _handleServerStatus();
                break;
            case 3:
                complete = _handlePacket(false);
                break;
            case 4:
                complete = _handlePacket(true);
                break;
            // Only the handlers know how long their frames are, so after an unknown byte the start
            // of the next frame cannot be found and reading ends.
            default:
                engine::EngineLog::Log("_dispatchPackets prototype >= _arrGate2CltHandlers.Length " +
                                       std::to_string(handler) + " " + std::to_string(gate2CltHandlerCount));
                return false;
        }
        if (!complete) {
            // Back to the handler byte: the next call reads the whole frame again once more bytes
            // have arrived.
            _readerBuffer.ReadPosition(start);
            break;
        }
        // Tested after a complete frame, so the position stands on a frame boundary and the
        // remaining bytes stay in the buffer.
        if (sink.disconnectRequested()) break;
    }
    return true;
}

bool FrameReader::_handlePingback() {
    engine::EngineLog::Log("___GameConnection:____handlePingback______");
    sink.onPingReply();
    if (_readerBuffer.UnReadCount() < pingReplyBodySize) return false;
    _readerBuffer.ReadULong();
    return true;
}

bool FrameReader::_handleInitKey() {
    if (_readerBuffer.UnReadCount() < initKeyBlockSize) return false;
    uint8_t block[initKeyBlockSize];
    _readerBuffer.InternalRead(block, initKeyBlockSize);
    // The sum wraps at 256: a received 0xFB plus 0x29 gives position 0x24, which is 36. The
    // results are stored back, so a position of 0 or 1 reads an adjusted byte.
    block[0] = static_cast<uint8_t>(block[0] + scrambler::initKeyPositionOffset);
    block[1] = static_cast<uint8_t>(block[1] + scrambler::initKeyPositionOffset);
    if (block[0] >= initKeyBlockSize || block[1] >= initKeyBlockSize)
        throw core::Exception(
            core::ExceptionKind::IndexOutOfRange,
            "init key position " + std::to_string(std::max(block[0], block[1])) + " outside the key block");
    // The first position finds the low byte and the second the high byte: with 0x34 at the first
    // and 0x12 at the second, the key is 0x1234.
    sink.onInitKey(static_cast<uint16_t>((block[block[1]] << 8) | block[block[0]]));
    return true;
}

bool FrameReader::_handleServerStatus() {
    sink.onServerNotReady();
    return true;
}

bool FrameReader::_handlePacket(bool raw) {
    // The key byte and the 16-bit length need three bytes. Returning false here or below makes the
    // caller rewind past whatever was read.
    if (_readerBuffer.UnReadCount() <= 2) return false;
    const uint8_t randomKey = _readerBuffer.ReadByte();
    const int32_t length = _readerBuffer.ReadUShort();
    if (_readerBuffer.UnReadCount() < length) return false;
    if (!sink.wantsPacket(raw)) {
        // A skipped body must still be stepped over in full, or its bytes would be taken for the
        // next handler byte. It costs no pooled array and no unscrambling.
        _readerBuffer.ReadPosition(_readerBuffer.ReadPosition() + length);
        return true;
    }
    resources::ByteArrayRef body = pool.Get(length);
    _readerBuffer.InternalRead(body->begin(), length);
    PacketEncryptor::DecryptGatePacket(body->begin(), length,
                                       PacketEncryptor::DecrpytGateKey(randomKey, length));
    // The array may be longer than the body, so the length goes with it. Ownership moves to the
    // sink.
    sink.onPacket(raw, std::move(body), length);
    return true;
}

}  // namespace tarvix::net
