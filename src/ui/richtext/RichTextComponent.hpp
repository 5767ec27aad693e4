// RichTextComponent: the rich-text graphic (properties, parse, layout, inline assets, pointer input),
// one template for QyvRichText and its twin ZyfRichText, each with the statics of its kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/List.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "platform/uikit/LayoutSizes.hpp"
#include "platform/uikit/MaskableGraphic.hpp"
#include "platform/uikit/PointerHandler.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextLayout.hpp"
#include "ui/richtext/RichTextParser.hpp"

namespace tarvix::ui::richtext {

using KeyList = core::List<core::NullableString>;

// Every setter stores and then lays out (or parses and lays out) again at once. Each frame: a long
// press is reported once the pointer has stayed down more than 1.0 s of game time; after a mesh was
// built the asset children are made again and the automatic size applied. Asset keys go only to the
// installed provider. Main thread only.
template <class Kind>
class RichTextComponent : public uikit::MaskableGraphic,
                          public uikit::LayoutSizes,
                          public uikit::PointerHandler {
public:
    using Statics = RichTextStatics<Kind>;
    using Parser = RichTextParser<Kind>;

    ~RichTextComponent() override;

    // The class's Init: pre-fills the record pools.
    static void Init() { Statics::pools.Init(); }

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text);
    engine::Font* GetFont() const { return Statics::m_Font.get(); }
    void SetFont(core::Ref<engine::Font> font);
    const core::Color& GetColor() const { return m_layout.settings.tColor; }
    void SetColor(const core::Color& color);
    int32_t GetFontSize() const { return m_layout.settings.fontSize; }
    void SetFontSize(int32_t size);
    float GetLineHeght() const { return m_layout.settings.lineHeght; }
    void SetLineHeght(float height);
    float GetLineSpacing() const { return m_layout.settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    float GetOffCharX() const { return m_layout.settings.offCharX; }
    void SetOffCharX(float gap);
    int32_t GetMaxChars() const { return m_MaxChars; }
    void SetMaxChars(int32_t count);
    bool GetIsAutoAdaptiveWidthHeight() const { return m_IsAutoAdaptiveWidthHeight; }
    void SetIsAutoAdaptiveWidthHeight(bool on);
    bool GetIsCustomWidthToNewLine() const { return m_layout.settings.isCustomWidthToNewLine; }
    void SetIsCustomWidthToNewLine(bool on);
    float GetCustomWidthToNewLine() const { return m_layout.settings.customWidthToNewLine; }
    void SetCustomWidthToNewLine(float width);
    bool GetIsNeedOutLine() const { return m_layout.settings.isNeedOutLine; }
    void SetIsNeedOutLine(bool on);
    const core::Color& GetOutLineColor() const { return m_layout.settings.outLineColor; }
    void SetOutLineColor(const core::Color& color);
    int32_t GetHorizontalOverflow() const { return m_layout.settings.horizontalOverflow; }
    void SetHorizontalOverflow(int32_t overflow);
    int32_t GetVerticalOverflow() const { return m_layout.settings.verticalOverflow; }
    void SetVerticalOverflow(int32_t overflow);
    bool GetEnableRichText() const { return m_EnableRichText; }
    void SetEnableRichText(bool on);
    int32_t GetAlignment() const { return m_layout.settings.alignment; }
    void SetAlignment(int32_t alignment);

    // Parses the text cut to maxChars units (a surrogate pair is not split) and preloads its assets.
    void ParseText();
    // Lays out the parsed text again and marks the mesh changed (not without a font).
    void UpdateLines();
    // The provider's object for the key, or null (logged).
    core::Ref<engine::EngineObject> LoadAsset(const std::string& assetPath, const core::Type* assetType);
    // Destroys the asset children below this component.
    void ClearAssetGo();

    void OnPointerClick(uikit::PointerEventData* eventData);
    void OnPointerDown(uikit::PointerEventData* eventData);
    void OnPointerUp(uikit::PointerEventData* eventData);
    void OnPointerExit(uikit::PointerEventData* eventData);
    void OnBeginDrag(uikit::PointerEventData* eventData);
    void OnEndDrag(uikit::PointerEventData* eventData);

    bool HandlesPointer(uikit::PointerEventKind kind) const override;
    void OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) override;

    engine::Texture* MainTexture() const override;
    float PreferredWidth() const override { return m_layout.PreferredWidth(); }
    float PreferredHeight() const override { return m_layout.PreferredHeight(); }
    void OnRectSizeChanged() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const RichTextLayout& Layout() const { return m_layout; }
    const Parser& TextParser() const { return m_TxtParser; }
    const AssetDict& AssetDataDict() const { return m_AssetDataDict; }

    core::Ref<ZyfDelegateUtil::StringDelegate> onLinkClick;  // called with the link argument
    core::Ref<ZyfDelegateUtil::ClickDelegate> onClick;       // a click beside every link
    core::Ref<ZyfDelegateUtil::LongPressDelegate> onLongPress;
    core::Ref<KeyList> m_AssetPathList = core::MakeRef<KeyList>();  // keys given to the provider
    std::string m_RefHeightGoName = "ZyfRichTextRefHeightGo";       // the reference-height child

protected:
    RichTextComponent();

    void PopulateMesh(uikit::MeshBuilder& mesh) override;

private:
    void ParseAndLayOut();
    void PreLoadAsset();
    void ReleaseKeys();
    void MakeAssetChildren();
    void ApplyAutomaticSize();
    void ListenToFontRebuilds(bool on);

    std::string m_Text;  // UTF-8
    int32_t m_MaxChars = 1000;
    bool m_IsAutoAdaptiveWidthHeight = false;
    bool m_EnableRichText = true;
    Parser m_TxtParser;
    bool m_parserInited = false;
    RichTextLayout m_layout{Statics::pools};
    AssetDict m_AssetDataDict;
    core::Ref<engine::EngineEvent<engine::Font*>::Action> m_rebuiltListener;
    bool m_IsFontTextureDirty = false;
    bool m_IsPopulateMeshDone = false;
    bool m_IsDrag = false;
    bool m_IsPointerDown = false;
    bool m_IsLongPress = false;
    float m_CurrentPressTime = 0;  // game time of the press, seconds
};

extern template class RichTextComponent<QyvKind>;
extern template class RichTextComponent<ZyfKind>;

}  // namespace tarvix::ui::richtext
