// AtomicFile: whole-file replacement that survives a crash at any moment.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvix::engine::detail {

// Replaces `file` with `content`: writes "<file>.tmp", flushes it to the disk, renames it over
// `file` and flushes the folder, creating the folder first when needed. A crash at any point leaves
// either the complete old file or the complete new one. On failure returns false with the reason in
// `error` and leaves `file` as it was.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error);

// The temporary file that ReplaceFileAtomically writes before the rename.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

}  // namespace tarvix::engine::detail
