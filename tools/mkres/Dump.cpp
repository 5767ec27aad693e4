// Dump: text forms read back through the client's own parsers.
#include "mkres/Dump.hpp"

#include <cstdio>
#include <map>

#include "resources/cache/DiskInfo.hpp"
#include "resources/common/LittleEndian.hpp"
#include "resources/manifest/VersionInfo.hpp"

namespace tarvix::mkres {

namespace {

std::string Hex(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace

std::string DumpManifest(std::span<const std::uint8_t> bytes) {
    resources::VersionInfo manifest;
    manifest.Setup(bytes);
    const std::uint32_t n = resources::ReadU32LE(bytes.data() + 4);
    std::string out = "manifest records=" + std::to_string(n) + " first=" +
                      std::to_string(resources::ReadU32LE(bytes.data() + 8)) +
                      " bytes=" + std::to_string(resources::ReadU32LE(bytes.data() + 12)) + "\n";
    std::map<const resources::ResourceInfo*, std::string> list;
    for (const auto* r : manifest.GetBytesDeps()) list[r] = "bytes";
    for (const auto* r : manifest.GetLoadDeps()) list[r] = "first";
    std::map<std::string_view, std::uint32_t> position;
    for (std::uint32_t i = 0; i < n; ++i)
        position[std::string_view(reinterpret_cast<const char*>(bytes.data()) + 16 + 41 * i, 32)] = i;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string_view name(reinterpret_cast<const char*>(bytes.data()) + 16 + 41 * i, 32);
        const resources::ResourceInfo* r = manifest.GetResourceInfo(name);
        auto l = list.find(r);
        out += std::to_string(i) + " " + r->Name + " crc=" + Hex(r->CRCValue) + " size=" + std::to_string(r->Size) +
               " list=" + (l == list.end() ? "-" : l->second) + " deps=";
        for (std::size_t d = 0; d < r->Deps.size(); ++d) out += (d ? "," : "") + std::to_string(position[r->Deps[d]]);
        out += "\n";
    }
    return out;
}

std::string DumpIndex(std::span<const std::uint8_t> bytes) {
    resources::DiskInfo index;
    index.Setup(bytes);
    std::string out = "index records=" + std::to_string(index.Infos().size()) + "\n";
    for (std::size_t k = 0; k < index.Infos().size(); ++k)
        out += std::to_string(k) + " " + index.Infos()[k].Name + " crc=" + Hex(index.Infos()[k].CRCValue) + "\n";
    return out;
}

std::string DumpAny(std::span<const std::uint8_t> bytes) {
    const bool index = bytes.size() >= 4 && resources::ReadU32LE(bytes.data()) == resources::DiskInfo::FileMagic;
    return index ? DumpIndex(bytes) : DumpManifest(bytes);
}

}  // namespace tarvix::mkres
