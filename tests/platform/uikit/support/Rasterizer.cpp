/*
 * Checks a drawn picture against a stored PNG and returns a gtest result that explains a failure.
 * The path is built from the source root; an update run writes the picture there and stops.
 * Otherwise the file is read and decoded, and the sizes must agree before pixels are compared. A
 * size or pixel mismatch saves the picture for inspection, while a golden that cannot be decoded
 * fails without saving it.
 */
#include "platform/uikit/support/Rasterizer.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::uikit::uitest {

using core::Color32;

namespace {

std::filesystem::path GoldenFolder(const std::string& folder) {
    return std::filesystem::path(TARVIX_SOURCE_DIR) / folder;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Rasterizer& picture, const std::string& name, int tolerance,
                                         const std::string& folder) {
    std::filesystem::path golden = GoldenFolder(folder) / (name + ".png");
    const char* update = std::getenv("TARVIX_UPDATE_GOLDEN");
    // Only the exact value 1 updates; an unset variable or any other value compares.
    if (update && std::string(update) == "1") {
        picture.WritePng(golden);
        return ::testing::AssertionSuccess() << "wrote " << golden;
    }
    std::ifstream file(golden, std::ios::binary);
    // A file that did not open gives no bytes and goes on to Decode, so a missing golden has no
    // check of its own here.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    core::Ref<engine::Texture2D> expected;
    try {
        expected = engine::Texture2D::Decode(bytes);
    } catch (const std::exception& failure) {
        return ::testing::AssertionFailure() << "no golden " << golden << ": " << failure.what();
    }
    std::filesystem::path actual =
        std::filesystem::temp_directory_path() / ("tarvix_" + name + ".actual.png");
    // The loops below run over the picture's size and use it for both images, so the sizes must
    // match first.
    if (expected->Width() != picture.Width() || expected->Height() != picture.Height()) {
        picture.WritePng(actual);
        return ::testing::AssertionFailure() << "size differs from " << golden << "; see " << actual;
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Color32 want = expected->GetPixel(x, picture.Height() - 1 - y);  // the texture's rows run upwards
            Color32 got = picture.Pixel(x, y);
            // The tolerance holds for each channel alone: at 2, a pixel off by 2 in all four
            // passes, while one off by 3 in a single channel counts as different.
            bool near = std::abs(want.r - got.r) <= tolerance && std::abs(want.g - got.g) <= tolerance &&
                        std::abs(want.b - got.b) <= tolerance && std::abs(want.a - got.a) <= tolerance;
            if (near) continue;
            if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    picture.WritePng(actual);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden << ", first at "
                                         << first << " (row from the top); see " << actual;
}

}  // namespace tarvix::uikit::uitest
