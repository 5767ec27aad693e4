// TreeOutputs: the writers of a built resource tree, one per output folder.
#pragma once

#include <filesystem>

#include "mkres/ResourceTree.hpp"

namespace tarvix::mkres {

// <out>/streaming/Pkg/, as the client's data root holds it: "VersionInfo", "DiskInfo" (one record per packaged file) and "{md5}.bkg".
void WritePackageFolder(const ResourceTree& tree, const std::filesystem::path& out);
// <out>/server/_<platform>/: "{md5}", "_Hash/{md5}_{crc:x}" and the manifest "VersionInfo_<version>";
// <out>/server/<platform>/ResVersion: "|<version>", the version service's fallback answer.
void WriteServerTree(const ResourceTree& tree, const std::filesystem::path& out, const std::string& platform);
// <out>/app/{md5}: every ".csv" table at the package root under its MD5 name.
void WriteTables(const ResourceTree& tree, const std::filesystem::path& out);

}  // namespace tarvix::mkres
