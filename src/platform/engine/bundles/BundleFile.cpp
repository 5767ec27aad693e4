/*
 * Loads a whole bundle file into memory and has ParseBundle check it, putting the path into the
 * message when a step fails.
 */
#include "platform/engine/bundles/BundleFile.hpp"

#include <fstream>
#include <vector>

namespace tarvix::engine::detail {

std::optional<BundleContents> ReadBundleFile(const std::filesystem::path& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    std::string reason;
    // The bytes are moved in and come back inside the contents, so a large file is not copied
    // here.
    std::optional<BundleContents> contents = ParseBundle(std::move(bytes), &reason);
    if (!contents) error = path.string() + ": " + reason;
    return contents;
}

}  // namespace tarvix::engine::detail
