// PeerWire: payload values, the client frame checks and the server frames.
#include "PeerWire.hpp"

#include <cmath>
#include <cstring>

#include "net/protocol/ScramblerConstants.hpp"
#include "platform/core/Utf8.hpp"

namespace tarvix::game_peer {
namespace sc = net::scrambler;
namespace {

// A cursor over bytes it does not own. `at` stays at or below `size`, so has() subtracts without
// wrapping, and a huge length read from the data cannot overflow the test. number() reads the
// lowest byte first and checks nothing, so has() must pass for the same width before it.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool has(size_t n) const { return size - at >= n; }
    uint64_t number(int width) {
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= uint64_t{data[at + i]} << (8 * i);
        at += width;
        return v;
    }
};

// Appends the low `width` bytes of `v`, lowest first, mirroring Reader::number: 0x1234 with width
// 2 gives 34 12.
void put(Bytes& out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 0 means the letter has no fixed width: the callers then try strings, groups and messages, or
// refuse it.
int widthOf(char c) {
    switch (c) {
        case 'C':
        case 'c':
        case 'b':
            return 1;
        case 'H':
        case 'h':
            return 2;
        case 'I':
        case 'i':
            return 4;
        case 'd':
            return 8;
        default:
            return 0;
    }
}

// The fields of the group opening at `at` ('t' or 'T'), and the position of its '}'; -1 when invalid.
int groupFields(const std::string& sig, size_t at, std::vector<size_t>& fields) {
    // The positions are absolute in `sig`, so they can go straight to decodeOne or encodeOne. In
    // "t{It{s}}" the group at 0 yields fields 2 and 3 and returns 7: the inner group counts as one
    // field, and the scan resumes after its '}' at 6.
    if (at + 1 >= sig.size() || sig[at + 1] != '{') return -1;
    for (size_t p = at + 2; p < sig.size(); ++p) {
        const char c = sig[p];
        // An empty group is refused, so each element takes at least one byte and an oversized
        // count runs out of data instead of looping on nothing.
        if (c == '}') return fields.empty() ? -1 : static_cast<int>(p);
        if (c == 't' || c == 'T') {
            std::vector<size_t> inner;
            const int end = groupFields(sig, p, inner);
            if (end < 0) return -1;
            fields.push_back(p);
            p = static_cast<size_t>(end);
        } else if (widthOf(c) > 0 || c == 's' || c == 'S') {
            fields.push_back(p);
        } else {
            // The message letters 'P' and 'p' end here too: a message can stand only at the top
            // level of a signature.
            return -1;
        }
    }
    return -1;
}

bool decodeOne(const std::string& sig, size_t at, Reader& in, WireValue& out);

// Reads the count, one byte for 't' and two for 'T', then decodes the same fields once per
// element. With "t{Is}" the bytes 01 07 00 00 00 01 61 become [[7,"a"]].
bool decodeGroup(const std::string& sig, size_t at, Reader& in, WireValue& out) {
    const int countWidth = sig[at] == 'T' ? 2 : 1;
    if (!in.has(countWidth)) return false;
    const uint64_t count = in.number(countWidth);
    std::vector<size_t> fields;
    if (groupFields(sig, at, fields) < 0) return false;
    WireList elements;
    for (uint64_t i = 0; i < count; ++i) {
        WireList element;
        for (size_t field : fields) {
            WireValue v;
            if (!decodeOne(sig, field, in, v)) return false;
            element.push_back(std::move(v));
        }
        // A one-field group holds bare values, so "t{C}" gives [1,2] and not [[1],[2]];
        // encodeGroup expects the same shape.
        if (fields.size() == 1) {
            elements.push_back(std::move(element.front()));
        } else {
            elements.push_back(WireValue{std::move(element)});
        }
    }
    out.value = std::move(elements);
    return true;
}

// Moves `in` past the field it decodes. After a failure `in` may stand in the middle of a field,
// so the whole payload has to be given up.
bool decodeOne(const std::string& sig, size_t at, Reader& in, WireValue& out) {
    const char c = sig[at];
    if (const int width = widthOf(c); width > 0) {
        if (!in.has(width)) return false;
        const uint64_t raw = in.number(width);
        switch (c) {
            case 'b':
                out.value = raw != 0;
                break;
            // Narrowing to the signed type restores the sign: FF FF is -1 under 'h' but 65535
            // under 'H'. A double holds 32-bit integers exactly.
            case 'c':
                out.value = double(int8_t(raw));
                break;
            case 'h':
                out.value = double(int16_t(raw));
                break;
            case 'i':
                out.value = double(int32_t(raw));
                break;
            case 'd': {
                double d;
                std::memcpy(&d, &raw, 8);
                out.value = d;
                break;
            }
            default:
                out.value = double(raw);
        }
        return true;
    }
    if (c == 's' || c == 'S') {
        const int lengthWidth = c == 'S' ? 2 : 1;
        if (!in.has(lengthWidth)) return false;
        const size_t length = in.number(lengthWidth);
        if (!in.has(length)) return false;
        out.value = std::string(reinterpret_cast<const char*>(in.data + in.at), length);
        in.at += length;
        return true;
    }
    if (c == 't' || c == 'T') return decodeGroup(sig, at, in, out);
    if (c == 'P' || c == 'p') {
        if (!in.has(3)) return false;
        // Both lengths come before both texts. The two declarators are evaluated left to right,
        // which keeps the name length first.
        const size_t nameLength = in.number(1), dataLength = in.number(2);
        if (!in.has(nameLength + dataLength)) return false;
        const char* text = reinterpret_cast<const char*>(in.data + in.at);
        out.value = WireMessage{std::string(text, nameLength), std::string(text + nameLength, dataLength)};
        in.at += nameLength + dataLength;
        return true;
    }
    return false;
}

bool encodeOne(const std::string& sig, size_t at, const WireValue& v, Bytes& out);

bool encodeGroup(const std::string& sig, size_t at, const WireValue& v, Bytes& out) {
    const auto* elements = std::get_if<WireList>(&v.value);
    std::vector<size_t> fields;
    if (elements == nullptr || groupFields(sig, at, fields) < 0) return false;
    const size_t limit = sig[at] == 'T' ? 65535 : 255;
    // Checked before the count is written, because put() would cut 256 to 0 in a one-byte count.
    if (elements->size() > limit) return false;
    put(out, elements->size(), sig[at] == 'T' ? 2 : 1);
    for (const WireValue& element : *elements) {
        if (fields.size() == 1) {
            if (!encodeOne(sig, fields[0], element, out)) return false;
            continue;
        }
        const auto* list = std::get_if<WireList>(&element.value);
        if (list == nullptr || list->size() != fields.size()) return false;
        for (size_t f = 0; f < fields.size(); ++f)
            if (!encodeOne(sig, fields[f], (*list)[f], out)) return false;
    }
    return true;
}

bool encodeOne(const std::string& sig, size_t at, const WireValue& v, Bytes& out) {
    const char c = sig[at];
    // Must come before the width branch: widthOf('b') is 1, and that branch accepts only doubles.
    if (c == 'b') {
        const auto* b = std::get_if<bool>(&v.value);
        if (b == nullptr) return false;
        out.push_back(*b ? 1 : 0);
        return true;
    }
    if (const int width = widthOf(c); width > 0) {
        const auto* d = std::get_if<double>(&v.value);
        if (d == nullptr) return false;
        uint64_t raw;
        if (c == 'd') {
            std::memcpy(&raw, d, 8);
        } else {
            // Converting a negative double straight to an unsigned type is undefined, so it goes
            // through int64_t: -1 becomes all ones, of which 'h' keeps FF FF.
            raw = *d < 0 ? static_cast<uint64_t>(static_cast<int64_t>(*d)) : static_cast<uint64_t>(*d);
        }
        put(out, raw, width);
        return true;
    }
    if (c == 's' || c == 'S') {
        const auto* s = std::get_if<std::string>(&v.value);
        if (s == nullptr || s->size() > (c == 'S' ? 65535u : 255u)) return false;
        put(out, s->size(), c == 'S' ? 2 : 1);
        out.insert(out.end(), s->begin(), s->end());
        return true;
    }
    if (c == 't' || c == 'T') return encodeGroup(sig, at, v, out);
    if (c == 'P' || c == 'p') {
        const auto* m = std::get_if<WireMessage>(&v.value);
        if (m == nullptr || m->name.size() > 255 || m->data.size() > 65535) return false;
        put(out, m->name.size(), 1);
        put(out, m->data.size(), 2);
        out.insert(out.end(), m->name.begin(), m->name.end());
        out.insert(out.end(), m->data.begin(), m->data.end());
        return true;
    }
    return false;
}

// The position after the field at `at`.
size_t afterField(const std::string& sig, size_t at) {
    // A group is stepped over whole. A malformed one gives a position beyond the end, which stops
    // the callers' loops.
    if (sig[at] != 't' && sig[at] != 'T') return at + 1;
    std::vector<size_t> fields;
    const int end = groupFields(sig, at, fields);
    return end < 0 ? sig.size() + 1 : static_cast<size_t>(end) + 1;
}

// The top byte is widened first, since a byte promotes to int and 0x80 << 24 does not fit in one.
uint32_t load32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
void store32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::string ToText(const WireValue& value) {
    struct {
        std::string operator()(double d) const {
            // 17 significant digits keep different doubles apart, so 0.1 prints as
            // 0.10000000000000001; the longest such text fits the buffer.
            char text[32];
            std::snprintf(text, sizeof(text), "%.17g", d);
            return text;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return '"' + s + '"'; }
        std::string operator()(const WireList& l) const { return '[' + ToText(l) + ']'; }
        std::string operator()(const WireMessage& m) const { return '<' + m.name + ':' + m.data + '>'; }
    } visitor;
    return std::visit(visitor, value.value);
}

std::string ToText(const WireList& values) {
    std::string text;
    // Only nested lists get brackets: the values 1 and [2,3] give 1,[2,3].
    for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + ToText(values[i]);
    return text;
}

std::optional<WireList> DecodeValues(const std::string& signature, const uint8_t* data, size_t size) {
    // Each top-level field gives one value, however much a group holds. "Hs" over 05 00 02 68 69
    // gives 5 and "hi".
    Reader in{data, size};
    WireList values;
    for (size_t at = 0; at < signature.size(); at = afterField(signature, at)) {
        if (signature[at] == '}') continue;
        WireValue v;
        if (!decodeOne(signature, at, in, v)) return std::nullopt;
        values.push_back(std::move(v));
    }
    if (in.at != size) return std::nullopt;  // bytes left over: the signatures disagree
    return values;
}

std::optional<Bytes> EncodeValues(const std::string& signature, const WireList& values) {
    // A failure drops this whole buffer, which is why the encoders may leave a half-written field
    // behind.
    Bytes out;
    size_t next = 0;
    for (size_t at = 0; at < signature.size(); at = afterField(signature, at)) {
        if (signature[at] == '}') continue;
        if (next >= values.size() || !encodeOne(signature, at, values[next++], out)) return std::nullopt;
    }
    return out;
}

uint32_t Crc32(uint32_t seed, const std::string& text) {
    // Inverting on entry and again on exit lets one result seed the call for the text that
    // follows.
    uint32_t c = ~seed;
    for (char16_t unit : core::utf8::ToUtf16(text)) {
        c ^= unit & 0xFFu;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return text.empty() ? seed : ~c;
}

size_t ReadClientFrame(const uint8_t* stream, size_t size, uint16_t packetKey, ClientFrame& frame) {
    // Cleared on each attempt, so nothing survives from an earlier one. After a return of 0 the
    // caller keeps its bytes and offers them again with more; `frame` is complete only when the
    // result is not 0.
    frame = ClientFrame{};
    if (size < 1) return 0;
    frame.type = stream[0];
    if (frame.type == 0) {
        if (size < 9) return 0;
        for (int i = 0; i < 8; ++i) frame.pingTime |= uint64_t{stream[1 + i]} << (8 * i);
        return 9;
    }
    // The length of an unknown type cannot be told, so the rest of the stream is used up with it.
    if (frame.type > 2) {
        frame.error = "client frame type " + std::to_string(frame.type);
        return size;
    }
    // The header takes 9 bytes: type, scrambled index (4), checksum (2) and body length (2).
    if (size < 9) return 0;
    const uint32_t scrambled = load32(stream + 1);
    const uint16_t checksum = static_cast<uint16_t>(stream[5] | (stream[6] << 8));
    const uint32_t length = stream[7] | (stream[8] << 8);
    if (size < 9 + length) return 0;
    frame.body.assign(stream + 9, stream + 9 + length);

    const uint32_t b0 = scrambled & 0xFF;
    // The low byte travels unchanged and is mixed into the three above it; the same XOR takes it
    // out again. 0x05060704 has the low byte 04 and gives 0x01020304.
    const uint32_t unspread = scrambled ^ (b0 << 8) ^ (b0 << 16) ^ (b0 << 24);
    frame.index = unspread ^ ((length << 16) | packetKey) ^ sc::frameMask;

    uint8_t* body = frame.body.data();
    size_t at = 0;
    if (length > 4) {
        uint32_t previous = length ^ frame.index ^ sc::chainSeed;
        // Stops with 1 to 4 bytes left for the tail loop: 8 bytes make one word and a tail of 4, 9
        // bytes make two words and a tail of 1.
        for (; length - at > 4; at += 4) {
            const uint32_t chained = load32(body + at);
            store32(body + at, chained ^ previous ^ frame.index);
            // The chain runs over the words as received, so this keeps the value loaded before
            // store32 replaced it.
            previous = chained;
        }
    }
    for (; at < length; ++at) body[at] ^= static_cast<uint8_t>(frame.index) ^ sc::clientTailMask;

    // Covers the plain body, so it must follow the unscrambling. `high` gathers the running `low`,
    // which makes byte order count: 01 02 and 02 01 leave the same `low` but a different `high`.
    uint8_t low = sc::checksumSeedLow, high = sc::checksumSeedHigh;
    for (uint8_t byte : frame.body) {
        low ^= byte;
        high ^= low;
    }
    const uint16_t expected = static_cast<uint16_t>(~(((high << 8) | low) ^ packetKey));
    if (expected != checksum)
        frame.error = "checksum " + std::to_string(checksum) + " != " + std::to_string(expected);
    // A checksum mismatch still reports the full frame length, so reading can go on at the next
    // frame.
    return 9 + length;
}

// The same nine-byte layout that ReadClientFrame reads for a ping: type 0, then the value.
Bytes PingReplyFrame(uint64_t value) {
    Bytes frame{0};
    put(frame, value, 8);
    return frame;
}

Bytes InitKeyFrame(uint8_t position0, uint8_t position1, uint32_t seed, uint16_t& key) {
    Bytes frame{1};
    Bytes block(128);
    // Filler derived from `seed`, the same for the same seed; i % 24 keeps the shift below the 32
    // bits of `seed`.
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>((seed >> (i % 24)) * 31 + i * 17);
    block[0] = static_cast<uint8_t>(position0 - sc::initKeyPositionOffset);
    block[1] = static_cast<uint8_t>(position1 - sc::initKeyPositionOffset);
    frame.insert(frame.end(), block.begin(), block.end());
    // The client's view: the two position bytes after the offset is added back.
    block[0] = position0;
    // The frame already has its copy, so these writes only affect the key. They matter when a
    // position is 0 or 1, as the key byte is then a position byte itself.
    block[1] = position1;
    // With seed 0 and positions 5 and 9 the bytes are 85 (0x55) and 153 (0x99), so the key is
    // 0x9955. A position outside the block gives key 0.
    key = (position0 < 128 && position1 < 128)
              ? static_cast<uint16_t>((block[position1] << 8) | block[position0])
              : 0;
    return frame;
}

Bytes ServerStatusFrame() { return Bytes{2}; }

// The header stays plain, as the receiver needs `randomKey` and the size to work out the mask. The
// size field has two bytes, so `body` must not exceed 65535.
Bytes PacketFrame(bool raw, uint8_t randomKey, const Bytes& body) {
    Bytes frame{static_cast<uint8_t>(raw ? 4 : 3), randomKey};
    put(frame, body.size(), 2);
    const uint8_t keyLow =
        randomKey ^ static_cast<uint8_t>(body.size()) ^ static_cast<uint8_t>(sc::frameMask);
    // One mask serves the whole body and depends on the low byte of the size only: 1 and 257 bytes
    // share it under the same `randomKey`.
    const uint8_t mask = keyLow ^ sc::serverBodyMask;
    for (uint8_t byte : body) frame.push_back(byte ^ mask);
    return frame;
}

}  // namespace tarvix::game_peer
