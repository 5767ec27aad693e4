// ResourceTree: the resources of a source folder in manifest order, with names, CRCs and deps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mkres/SideFile.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"

namespace tarvix::mkres {

struct SourceFile {
    std::string plainPath;  // relative to the source folder, '/' separators
    std::string md5;        // resource name
    std::string bytes;      // file content
    bool packed = false;    // goes into the package's Pkg/ folder
};

struct ResourceTree {
    std::string version;
    std::vector<SourceFile> files;                  // manifest order: bytes, first, then the rest by path
    std::vector<resources::ManifestRecord> records; // one per file, same order
    std::uint32_t firstEnd = 0, bytesEnd = 0;
    std::string manifest;                           // the manifest bytes
};

// Reads every file below `source` except `sideFileName`. Throws core::Exception when the side
// file names a missing file, lists one file twice or names a missing dependency.
ResourceTree LoadResourceTree(const std::filesystem::path& source, const SideFile& side,
                              const std::string& sideFileName);

// The whole content of a file; throws core::Exception when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
// Writes `bytes` to `path`, creating its directory; throws core::Exception on failure.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarvix::mkres
