// RichTextKinds: what tells the two rich-text component classes apart.
#pragma once

#include <string_view>

namespace tarvix::ui::richtext {

// QyvRichText: keys given to the provider are recorded and handed to the release delegate.
struct QyvKind {
    static constexpr std::string_view kName = "QyvRichText";
    static constexpr std::string_view kSpriteFormat = "Assets/QyvRichText/Atlas/i{0}.png";
    static constexpr std::string_view kAnimatedFormat = "Assets/QyvRichText/Prefabs/i{0}.prefab";
    static constexpr bool kReleasesKeys = true;
};

// ZyfRichText, the twin: no key list and no release delegate.
struct ZyfKind {
    static constexpr std::string_view kName = "ZyfRichText";
    static constexpr std::string_view kSpriteFormat = "Assets/ZyfRichText/Atlas/i{0}.png";
    static constexpr std::string_view kAnimatedFormat = "Assets/ZyfRichText/Prefabs/i{0}.prefab";
    static constexpr bool kReleasesKeys = false;
};

}  // namespace tarvix::ui::richtext
