// PackageFolder: the package index folder that the client reads below its streaming folder (manifest,
// read-only index, packaged files).
#include "mkres/TreeOutputs.hpp"
#include "resources/cache/DiskRecord.hpp"

namespace tarvix::mkres {

void WritePackageFolder(const ResourceTree& tree, const std::filesystem::path& out) {
    const auto pkg = out / "streaming" / "Pkg";
    std::string index;
    for (std::size_t i = 0; i < tree.files.size(); ++i) {
        const SourceFile& file = tree.files[i];
        if (!file.packed) continue;
        WriteWholeFile(pkg / (file.md5 + ".bkg"), file.bytes);
        auto record = resources::EncodeDiskRecord(file.md5, tree.records[i].crc);
        index.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    WriteWholeFile(pkg / "DiskInfo", index);
    WriteWholeFile(pkg / "VersionInfo", tree.manifest);
}

}  // namespace tarvix::mkres
