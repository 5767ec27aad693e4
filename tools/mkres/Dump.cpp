// Dump: text forms read back through the client's own parsers.
#include "mkres/Dump.hpp"

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Exception.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/manifest/VersionInfo.hpp"

namespace tarvix::mkres {

namespace {

// Eight digits padded with zeros, plus the terminator: 26 gives "0000001a".
std::string Hex(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

using resources::VersionInfo;

// The result points into `bytes` and is not checked against their length, so the caller must know
// that the record table fits and must keep the bytes alive.
std::string_view RecordName(std::span<const std::uint8_t> bytes, std::uint32_t record) {
    return {reinterpret_cast<const char*>(bytes.data()) + VersionInfo::HeaderSize +
                VersionInfo::RecordSize * record,
            VersionInfo::NameSize};
}

// The first record that makes the manifest invalid (a name given before, a dependency past the last
// record) with what is wrong with it; nothing when the records are sound.
std::optional<std::string> FirstBadRecord(std::span<const std::uint8_t> bytes) {
    // These bytes have already been refused by the parser, so lengths are checked before each part
    // is read. Returning nothing means that no single record can be blamed, and DumpManifest then
    // passes on the parser's own error.
    if (bytes.size() < VersionInfo::HeaderSize) return std::nullopt;
    const std::uint32_t n = resources::ReadU32LE(bytes.data() + 4);
    // The count is widened before multiplying, since a damaged header can hold a number whose
    // product does not fit 32 bits.
    const std::size_t tableEnd = VersionInfo::HeaderSize + std::size_t(n) * VersionInfo::RecordSize;
    if (bytes.size() < tableEnd) return std::nullopt;
    // The name is quoted only when it is a well-formed MD5 name, which keeps stray bytes out of
    // the message; the record number is given either way.
    const auto named = [&](std::uint32_t record, const std::string& problem) {
        const std::string_view name = RecordName(bytes, record);
        return "manifest record " + std::to_string(record) +
               (resources::IsMd5Name(name) ? " (" + std::string(name) + ")" : std::string()) + " " + problem;
    };
    // `emplace` keeps the entry that is already there, so `at` leads to the earlier record: if
    // records 0 and 3 share a name, record 3 is reported as having the name of record 0.
    std::map<std::string_view, std::uint32_t> first;
    for (std::uint32_t i = 0; i < n; ++i)
        if (auto [at, added] = first.emplace(RecordName(bytes, i), i); !added)
            return named(i, "has the name of record " + std::to_string(at->second));
    // Moves on through the indices of all records in turn, so it must advance for sound
    // dependencies too.
    std::size_t dep = tableEnd;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t count = bytes[VersionInfo::HeaderSize + VersionInfo::RecordSize * i + 40];
        for (std::uint8_t d = 0; d < count; ++d, dep += 4) {
            if (bytes.size() < dep + 4) return std::nullopt;
            if (const std::uint32_t index = resources::ReadU32LE(bytes.data() + dep); index >= n)
                return named(i, "depends on record " + std::to_string(index) + " of " + std::to_string(n));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string DumpManifest(std::span<const std::uint8_t> bytes) {
    resources::VersionInfo manifest;
    try {
        manifest.Setup(bytes);
    } catch (const core::Exception& failure) {
        // The kind of the failure is kept and the record is put before its message, so callers
        // that look at the kind see no difference.
        if (std::optional<std::string> record = FirstBadRecord(bytes))
            throw core::Exception(failure.Kind(), *record + ": " + failure.Message());
        throw;
    }
    // The header can be read directly from here on, because Setup has accepted the bytes.
    const std::uint32_t n = resources::ReadU32LE(bytes.data() + 4);
    std::string out = "manifest records=" + std::to_string(n) +
                      " first=" + std::to_string(resources::ReadU32LE(bytes.data() + 8)) +
                      " bytes=" + std::to_string(resources::ReadU32LE(bytes.data() + 12)) + "\n";
    // Keyed by address, so the lookup below works because the lists and GetResourceInfo point at
    // the same objects. A resource in both lists shows as "first", as the second loop overwrites
    // the first.
    std::map<const resources::ResourceInfo*, std::string> list;
    for (const auto* r : manifest.GetBytesDeps()) list[r] = "bytes";
    for (const auto* r : manifest.GetLoadDeps()) list[r] = "first";
    // Parsed dependencies are held as names; this map turns them back into the record numbers that
    // the dump prints.
    std::map<std::string_view, std::uint32_t> position;
    for (std::uint32_t i = 0; i < n; ++i) position[RecordName(bytes, i)] = i;
    for (std::uint32_t i = 0; i < n; ++i) {
        const resources::ResourceInfo* r = manifest.GetResourceInfo(RecordName(bytes, i));
        auto l = list.find(r);
        out += std::to_string(i) + " " + r->Name + " crc=" + Hex(r->CRCValue) +
               " size=" + std::to_string(r->Size) + " list=" + (l == list.end() ? "-" : l->second) + " deps=";
        // Dependencies on records 4 and 7 print as "4,7"; a record without any ends in a bare
        // "deps=".
        for (std::size_t d = 0; d < r->Deps.size(); ++d)
            out += (d ? "," : "") + std::to_string(position[r->Deps[d]]);
        out += "\n";
    }
    return out;
}

std::string DumpIndex(std::span<const std::uint8_t> bytes) {
    resources::DiskInfo index;
    index.Setup(bytes);
    std::string out = "index records=" + std::to_string(index.Infos().size()) + "\n";
    for (std::size_t k = 0; k < index.Infos().size(); ++k)
        out +=
            std::to_string(k) + " " + index.Infos()[k].Name + " crc=" + Hex(index.Infos()[k].CRCValue) + "\n";
    return out;
}

std::string DumpAny(std::span<const std::uint8_t> bytes) {
    // Input shorter than four bytes, even an empty one, cannot hold the magic and goes to
    // DumpManifest.
    const bool index =
        bytes.size() >= 4 && resources::ReadU32LE(bytes.data()) == resources::DiskInfo::FileMagic;
    return index ? DumpIndex(bytes) : DumpManifest(bytes);
}

}  // namespace tarvix::mkres
