// BundleCommand: "mkres bundle OUT ASSET...", an asset-bundle file from files on disk.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvix::mkres {

// Each asset is "KIND:NAME=FILE", or "KIND:NAME@PARENT=FILE" for a sub-asset of the earlier asset
// PARENT (a sprite of its texture). KIND is one of the bundle kinds ("text", "template", "texture",
// "sprite", "scene", ...). Throws std::invalid_argument naming a malformed asset or an unknown kind
// or parent, and std::runtime_error when a file cannot be read or the bundle written.
void WriteBundle(const std::filesystem::path& out, const std::vector<std::string>& assets);

}  // namespace tarvix::mkres
