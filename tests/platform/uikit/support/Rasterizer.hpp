// The UI tests' rasterizer (tools/raster) and the comparison of its pictures with golden files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "raster/Rasterizer.hpp"

namespace tarvix::uikit::uitest {

using raster::Rasterizer;

// Compares the picture with <folder>/<name>.png (the folder from the repository's root): every channel
// of every pixel within `tolerance`. With TARVIX_UPDATE_GOLDEN=1 in the environment it writes the golden
// instead. On a mismatch it writes the picture to tarvix_<name>.actual.png in the temporary folder and
// says where.
::testing::AssertionResult MatchesGolden(const Rasterizer& picture, const std::string& name,
                                         int tolerance = 2,
                                         const std::string& folder = "tests/platform/uikit/golden");

}  // namespace tarvix::uikit::uitest
