/*
 * Writes and parses bundle files: a 16-byte header, a table with one entry per asset, then the
 * assets' data, with integers stored lowest byte first. BundleWriter collects assets through Add,
 * and Finish lays them out and fills in the checksum last. ParseBundle goes the other way,
 * checking the header, checksum, table and data bounds in that order before it hands out any
 * contents. Both sides spell out the entry layout by hand, so a change to one needs the same
 * change in the other.
 */
#include "platform/engine/bundles/BundleFormat.hpp"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "platform/core/Exception.hpp"

namespace tarvix::engine {

namespace {

using namespace bundle_format;

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites four bytes already in `out`, for a field whose value is known only later.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}

uint32_t Crc(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes 32-bit lengths: feed large files in pieces.
    constexpr size_t kChunk = 1u << 30;
    // Passing the running value back in makes the pieces give the same checksum as one pass over
    // all the bytes.
    for (size_t at = 0; at < bytes.size(); at += kChunk) {
        size_t n = std::min(kChunk, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

// Bounds-checked little-endian reads over the file's bytes.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    // Read and Text do not check bounds themselves, so callers ask here first. That keeps m_at
    // within the bytes, and the subtraction cannot wrap.
    bool Has(size_t n) const { return m_bytes.size() - m_at >= n; }
    // Takes the lowest byte first: the bytes 2C 01 read with width 2 give 0x012C, or 300. The
    // width can be at most 8.
    uint64_t Read(int width) {
        uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= uint64_t(m_bytes[m_at + i]) << (8 * i);
        m_at += width;
        return v;
    }
    std::string Text(size_t n) {
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_at), n);
        m_at += n;
        return s;
    }
    size_t Position() const { return m_at; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

bool ReadTable(Reader& in, uint32_t count, std::vector<BundleEntry>& entries, std::string* error) {
    // The count comes from the header, which the checksum does not cover, so the memory reserved
    // up front is capped at 65536 entries; a longer table still grows as it is read.
    entries.reserve(std::min<uint32_t>(count, 1u << 16));
    for (uint32_t i = 0; i < count; ++i) {
        if (!in.Has(2)) return Fail(error, "asset table is cut short");
        auto nameLength = static_cast<size_t>(in.Read(2));
        // One check covers the rest of the entry: the name, then 21 bytes for kind, parent, offset
        // and size.
        if (!in.Has(nameLength + 1 + 4 + 8 + 8)) return Fail(error, "asset table is cut short");
        BundleEntry entry;
        entry.name = in.Text(nameLength);
        auto kind = static_cast<uint8_t>(in.Read(1));
        if (!IsAssetKind(kind)) return Fail(error, "asset " + entry.name + " has an unknown kind");
        entry.kind = static_cast<AssetKind>(kind);
        entry.parent = static_cast<uint32_t>(in.Read(4));
        // A parent must have a smaller index than its sub-asset, which rules out cycles and lets
        // parents be handled first.
        if (entry.parent != BundleEntry::kNoParent && entry.parent >= i) {
            return Fail(error, "asset " + entry.name + " names a parent that does not precede it");
        }
        entry.offset = in.Read(8);
        entry.size = in.Read(8);
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

uint32_t BundleWriter::Add(std::string name, AssetKind kind, std::span<const uint8_t> data, uint32_t parent) {
    // The table stores the name length in 16 bits, so 65535 bytes is the longest name that fits.
    if (name.size() > 0xFFFF) throw core::Exception(core::ExceptionKind::Argument, "asset name too long");
    // ReadTable applies the same rule, so a parent accepted here is accepted when the file is
    // parsed.
    if (parent != BundleEntry::kNoParent && parent >= m_assets.size()) {
        throw core::Exception(core::ExceptionKind::Argument, "sub-asset " + name + " names no earlier asset");
    }
    m_assets.push_back({std::move(name), kind, parent, std::vector<uint8_t>(data.begin(), data.end())});
    return static_cast<uint32_t>(m_assets.size() - 1);
}

uint32_t BundleWriter::Add(std::string name, AssetKind kind, std::string_view text, uint32_t parent) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return Add(std::move(name), kind, bytes, parent);
}

std::vector<uint8_t> BundleWriter::Finish() const {
    std::vector<uint8_t> out;
    PutU32(out, kMagic);
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(m_assets.size()));
    PutU32(out, 0);  // checksum, set below
    uint64_t tableSize = 0;
    for (const Pending& asset : m_assets) tableSize += 2 + asset.name.size() + 1 + 4 + 8 + 8;
    // Offsets count from the start of the file. A single asset "a" with 3 data bytes has a 24-byte
    // table entry, so its data starts at 16 + 24 = 40 and the file is 43 bytes long.
    uint64_t offset = kHeaderSize + tableSize;
    for (const Pending& asset : m_assets) {
        PutU16(out, static_cast<uint16_t>(asset.name.size()));
        out.insert(out.end(), asset.name.begin(), asset.name.end());
        out.push_back(static_cast<uint8_t>(asset.kind));
        PutU32(out, asset.parent);
        PutU64(out, offset);
        PutU64(out, asset.data.size());
        offset += asset.data.size();
    }
    // Data must follow in table order with no gaps, because the offsets above were summed that
    // way.
    for (const Pending& asset : m_assets) out.insert(out.end(), asset.data.begin(), asset.data.end());
    // The checksum is the fourth 32-bit header field, hence position 12, and covers everything
    // after the header.
    SetU32(out, 12, Crc(std::span<const uint8_t>(out).subspan(kHeaderSize)));
    return out;
}

void BundleWriter::WriteFile(const std::filesystem::path& path) const {
    std::vector<uint8_t> bytes = Finish();
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Stream errors persist, so this one test also catches a failed open or write. Leaving the
        // scope closes the file before it is renamed.
        if (!file.flush()) {
            throw core::Exception(core::ExceptionKind::InvalidOperation, "cannot write " + temp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw core::Exception(core::ExceptionKind::InvalidOperation, "cannot write " + path.string());
}

std::optional<BundleContents> ParseBundle(std::vector<uint8_t> bytes, std::string* error) {
    Reader in(bytes);
    // The comma drops Fail's false and makes nullopt the returned value.
    if (!in.Has(kHeaderSize)) return Fail(error, "file too short for a bundle header"), std::nullopt;
    if (in.Read(4) != kMagic) return Fail(error, "not an asset bundle (bad magic)"), std::nullopt;
    uint64_t version = in.Read(4);
    if (version != kVersion) {
        return Fail(error, "unsupported bundle version " + std::to_string(version)), std::nullopt;
    }
    auto count = static_cast<uint32_t>(in.Read(4));
    auto checksum = static_cast<uint32_t>(in.Read(4));
    if (Crc(std::span<const uint8_t>(bytes).subspan(kHeaderSize)) != checksum) {
        return Fail(error, "bundle checksum does not match its contents"), std::nullopt;
    }
    BundleContents contents;
    if (!ReadTable(in, count, contents.entries, error)) return std::nullopt;
    size_t dataStart = in.Position();
    for (const BundleEntry& entry : contents.entries) {
        // The order matters: once the offset is known to be within the file, the subtraction
        // cannot wrap, whereas offset + size could overflow. In a 100-byte file, offset 40 with
        // size 61 is refused because 61 > 60.
        if (entry.offset < dataStart || entry.offset > bytes.size() ||
            entry.size > bytes.size() - entry.offset) {
            return Fail(error, "asset " + entry.name + " lies outside the file"), std::nullopt;
        }
    }
    // Moved only now, as the reader and the bounds checks work on `bytes` until here.
    contents.bytes = std::move(bytes);
    return contents;
}

}  // namespace tarvix::engine
