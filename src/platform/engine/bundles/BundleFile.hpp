// BundleFile: reading a bundle file from disk into checked contents.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::engine::detail {

// The whole file, parsed and checked; on failure nothing, with the reason in `error`.
std::optional<BundleContents> ReadBundleFile(const std::filesystem::path& path, std::string& error);

}  // namespace tarvix::engine::detail
