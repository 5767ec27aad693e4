// ResourceType: how a resource file is opened.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::resources {

enum class ResourceType : int32_t {
    AssetBundle = 0,
    AudioClipOGG = 1,
    AudioClipWAV = 2,
    Bytes = 3,
    Text = 4,
    Texture = 5,
};

std::string_view ResourceTypeName(ResourceType type);

}  // namespace tarvix::resources
