// RichTextStatics: the statics of one rich-text component class, each class its own.
#pragma once

#include <string>

#include "platform/engine/assets/Font.hpp"
#include "ui/richtext/RichTextParse.hpp"
#include "ui/richtext/RichTextRecords.hpp"
#include "ui/richtext/ZyfDelegateUtil.hpp"

namespace tarvix::ui::richtext {

// Shared by every instance of the class of `Kind`. Main thread only.
template <class Kind>
struct RichTextStatics {
    RichTextStatics() = delete;

    static inline std::string emotePngPathFormat{Kind::kSpriteFormat};
    static inline std::string animEmotePrefabPathFormat{Kind::kAnimatedFormat};
    static inline core::Ref<engine::Font> m_Font;                             // the font of every instance
    static inline core::Ref<ZyfDelegateUtil::AssetDelegate> assetDelegate;    // the asset provider
    static inline core::Ref<ZyfDelegateUtil::AssetDelegate> releaseDelegate;  // called with (key, nothing)
    static inline bool editorMode = true;  // destroy asset children at once when not playing
    static inline RichTextPools pools;     // the record pools
    static inline TagTrie matchTestNode;   // the parser's tag trie

    static EmoteFormats Formats() { return {emotePngPathFormat, animEmotePrefabPathFormat}; }

    // Back to the start values.
    static void Reset() {
        emotePngPathFormat = Kind::kSpriteFormat;
        animEmotePrefabPathFormat = Kind::kAnimatedFormat;
        m_Font = nullptr;
        assetDelegate = nullptr;
        releaseDelegate = nullptr;
        editorMode = true;
        pools = RichTextPools{};
    }
};

}  // namespace tarvix::ui::richtext
