// PackageWriter: the application package folder from a source tree (layout in docs/formats.md).
#pragma once

#include <cstddef>
#include <filesystem>

namespace tarvix::mkpkg {

struct PackageSummary {
    size_t hashed = 0;           // files stored under the MD5 name of their plain path
    size_t resources = 0;        // built-in resources copied as they are
    size_t plain = 0;            // scripts copied into the development tree
    bool buildSettings = false;  // SOURCE/build-settings.txt copied as it is
};

// Writes OUT/app: every file of SOURCE under the MD5 name of its plain path (relative, "/"
// separators), the tree SOURCE/Resources as it is under OUT/app/Resources, SOURCE/build-settings.txt
// as it is to OUT/app/build-settings.txt, where the client reads it, and the empty package
// index folder OUT/app/Pkg. With `development` the files below SOURCE/script/ go instead, as they
// are, below OUT/lua/Game/, and OUT/ls.txt names that folder; without it a left-over OUT/ls.txt
// is removed. Throws std::filesystem::filesystem_error or std::invalid_argument.
PackageSummary WritePackage(const std::filesystem::path& source, const std::filesystem::path& out,
                            bool development);

}  // namespace tarvix::mkpkg
