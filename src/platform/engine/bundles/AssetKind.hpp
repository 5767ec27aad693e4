// AssetKind: what an asset of a bundle holds, as stored in the bundle's table.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvix::engine {

enum class AssetKind : uint8_t {
    Text = 0,
    Bytes = 1,
    Template = 2,
    Texture = 3,
    Sprite = 4,
    AudioClip = 5,
    AnimationClip = 6,
    Shader = 7,
    Material = 8,
    Font = 9,
    Scene = 10,
};

// The lower-case name used by the tools ("text", "template", ...).
std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);
bool IsAssetKind(uint8_t value);

}  // namespace tarvix::engine
