// ServerTree: the resource server's folder with plain MD5 names and content-hash names.
#include <cstdio>

#include "mkres/TreeOutputs.hpp"

namespace tarvix::mkres {

void WriteServerTree(const ResourceTree& tree, const std::filesystem::path& out,
                     const std::string& platform) {
    const auto root = out / "server" / ("_" + platform);
    for (std::size_t i = 0; i < tree.files.size(); ++i) {
        const SourceFile& file = tree.files[i];
        char crc[9];
        std::snprintf(crc, sizeof crc, "%x", tree.records[i].crc);
        WriteWholeFile(root / file.md5, file.bytes);
        WriteWholeFile(root / "_Hash" / (file.md5 + "_" + crc), file.bytes);
    }
    WriteWholeFile(root / ("VersionInfo_" + tree.version), tree.manifest);
    WriteWholeFile(root / "_Hash" / ("VersionInfo_" + tree.version), tree.manifest);
    // The version service's fallback answer: "|" and the version, first character dropped by the client.
    WriteWholeFile(out / "server" / platform / "ResVersion", "|" + tree.version);
}

}  // namespace tarvix::mkres
