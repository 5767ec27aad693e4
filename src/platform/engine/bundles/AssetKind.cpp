/*
 * Translates asset kinds to names and back through one table indexed by the stored enum value.
 */
#include "platform/engine/bundles/AssetKind.hpp"

#include <array>

namespace tarvix::engine {

namespace {

// The order must follow AssetKind: "texture" sits at index 3 because Texture is 3. IsAssetKind
// takes its upper bound from this table's size.
constexpr std::array<std::string_view, 11> kNames = {
    "text",      "bytes",  "template", "texture", "sprite", "audio",
    "animation", "shader", "material", "font",    "scene",
};

}  // namespace

std::string_view AssetKindName(AssetKind kind) { return kNames.at(static_cast<size_t>(kind)); }

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<AssetKind>(i);
    }
    return std::nullopt;
}

bool IsAssetKind(uint8_t value) { return value < kNames.size(); }

}  // namespace tarvix::engine
