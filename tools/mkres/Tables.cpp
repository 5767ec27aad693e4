// Tables: configuration tables at the package root, read there by MD5 name.
#include "mkres/TreeOutputs.hpp"

namespace tarvix::mkres {

void WriteTables(const ResourceTree& tree, const std::filesystem::path& out) {
    for (const SourceFile& file : tree.files)
        if (file.plainPath.ends_with(".csv")) WriteWholeFile(out / "app" / file.md5, file.bytes);
}

}  // namespace tarvix::mkres
