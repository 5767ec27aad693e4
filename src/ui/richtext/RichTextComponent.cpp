// RichTextComponent: the properties, the asset preload and children, and the pointer state machine.
#include "ui/richtext/RichTextComponent.hpp"

#include <algorithm>

#include "platform/core/Utf8.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/BuiltInFonts.hpp"
#include "platform/uikit/Image.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "ui/richtext/ZyfAssetIdentify.hpp"

namespace tarvix::ui::richtext {

namespace {

using Codes = RichTextCodes;
// Measured on Time::ScaledTime, the clock that OnPointerDown stamps; both sides must use the same
// one.
constexpr float kLongPressSeconds = 1.0f;

using core::utf8::IsHighSurrogate;
using core::utf8::IsLowSurrogate;

// The first `limit` units of `units`, one fewer when the cut would split a surrogate pair.
std::u16string_view CutToUnits(std::u16string_view units, size_t limit) {
    // From here on units[limit] exists. With limit 3 and the units A, B, high, low, the cut would
    // fall inside the pair, so 2 units remain. The result is a view, valid only as long as the
    // caller's buffer.
    if (units.size() <= limit) return units;
    if (limit > 0 && IsHighSurrogate(units[limit - 1]) && IsLowSurrogate(units[limit])) --limit;
    return units.substr(0, limit);
}

// Gives 0 by 0 for an object whose transform is not a RectTransform.
core::Vector2 RectSizeOf(const engine::GameObject& object) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(object.GetTransform());
    if (!rect) return {};
    const core::Rect r = rect->GetRect();
    return {r.width, r.height};
}

}  // namespace

template <class Kind>
RichTextComponent<Kind>::RichTextComponent() = default;

template <class Kind>
RichTextComponent<Kind>::~RichTextComponent() = default;

template <class Kind>
void RichTextComponent<Kind>::SetText(std::string text) {
    // Equal text is not filtered out: setting it again parses and lays out again, which Start
    // relies on.
    m_Text = std::move(text);
    ParseAndLayOut();
}

template <class Kind>
void RichTextComponent<Kind>::SetFont(core::Ref<engine::Font> font) {
    // The font belongs to the kind, not to this component. Only this one is laid out now; others
    // of the kind pick the font up at their next layout.
    Statics::m_Font = std::move(font);
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetColor(const core::Color& color) {
    m_layout.settings.tColor = color;
    ParseAndLayOut();
}

template <class Kind>
void RichTextComponent<Kind>::SetFontSize(int32_t size) {
    // Sizes below 2 become 1, so 0 and -5 both give 1.
    m_layout.settings.fontSize = size < 2 ? 1 : size;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetLineHeght(float height) {
    m_layout.settings.lineHeght = height;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetLineSpacing(float spacing) {
    m_layout.settings.lineSpacing = spacing;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetOffCharX(float gap) {
    m_layout.settings.offCharX = gap;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetMaxChars(int32_t count) {
    // A negative count must not survive, because ParseText casts it to size_t, where -1 would turn
    // into a huge limit.
    m_MaxChars = std::max(count, 0);
    ParseAndLayOut();
}

template <class Kind>
void RichTextComponent<Kind>::SetIsAutoAdaptiveWidthHeight(bool on) {
    m_IsAutoAdaptiveWidthHeight = on;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetIsCustomWidthToNewLine(bool on) {
    m_layout.settings.isCustomWidthToNewLine = on;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetCustomWidthToNewLine(float width) {
    m_layout.settings.customWidthToNewLine = width;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetIsNeedOutLine(bool on) {
    m_layout.settings.isNeedOutLine = on;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetOutLineColor(const core::Color& color) {
    m_layout.settings.outLineColor = color;
    // Without an outline the colour is only stored; SetIsNeedOutLine lays out again and so picks
    // it up.
    if (m_layout.settings.isNeedOutLine) UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetHorizontalOverflow(int32_t overflow) {
    m_layout.settings.horizontalOverflow = overflow;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetVerticalOverflow(int32_t overflow) {
    m_layout.settings.verticalOverflow = overflow;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::SetEnableRichText(bool on) {
    m_EnableRichText = on;
    ParseAndLayOut();
}

template <class Kind>
void RichTextComponent<Kind>::SetAlignment(int32_t alignment) {
    m_layout.settings.alignment = alignment;
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::ParseAndLayOut() {
    // Parsing comes first because the layout reads both the parser's result and the asset sizes
    // that the parse preloads.
    ParseText();
    UpdateLines();
}

template <class Kind>
void RichTextComponent<Kind>::ParseText() {
    // The parser is initialised on first use, once per component.
    if (!m_parserInited) {
        m_TxtParser.Init();
        m_parserInited = true;
    }
    if (m_Text.empty()) {
        m_TxtParser.Clear();
        return;
    }
    // Kept in a local because CutToUnits returns a view into it. The cut comes before the parse,
    // so the characters of tags count towards m_MaxChars too, and a tag may be cut off in the
    // middle.
    const std::u16string units = core::utf8::ToUtf16(m_Text);
    m_TxtParser.Parse(CutToUnits(units, static_cast<size_t>(m_MaxChars)), m_EnableRichText);
    PreLoadAsset();
}

template <class Kind>
void RichTextComponent<Kind>::UpdateLines() {
    const auto* rect = Rect();
    // The input borrows the font, the parse result and the asset dictionary by pointer. Without a
    // rect, size and pivot keep their defaults.
    LayoutInput input;
    input.font = Statics::m_Font.get();
    input.parsed = &m_TxtParser.Result();
    input.assets = &m_AssetDataDict;
    input.formats = Statics::Formats();
    if (rect) {
        const core::Rect r = rect->GetRect();
        input.size = {r.width, r.height};
        input.pivot = rect->Pivot();
    }
    input.owner = this;
    // The vertices are marked dirty only when the layout reports success. The rebuild then runs
    // PopulateMesh, whose flag makes Update refresh the asset children.
    if (m_layout.UpdateLines(input)) SetVerticesDirty();
}

template <class Kind>
core::Ref<engine::EngineObject> RichTextComponent<Kind>::LoadAsset(const std::string& assetPath,
                                                                   const core::Type* assetType) {
    core::Ref<engine::EngineObject> asset;
    if (Statics::assetDelegate) {
        // The key is recorded before the provider answers, so a request that yields nothing is
        // still handed back by ReleaseKeys. Kinds without kReleasesKeys record no keys.
        if constexpr (Kind::kReleasesKeys) m_AssetPathList->Add(assetPath);
        asset = Statics::assetDelegate->Invoke(assetPath, assetType);
    }
    // Covers a missing provider, a null answer and an object that is already destroyed.
    if (!engine::EngineObject::IsAlive(asset.get())) {
        engine::EngineLog::Log("===============" + std::string(Kind::kName) +
                               ".LoadAsset asset not exit!!! 资源不存在！！！：" + assetPath);
        return nullptr;
    }
    return asset;
}

template <class Kind>
void RichTextComponent<Kind>::ReleaseKeys() {
    if constexpr (Kind::kReleasesKeys) {
        // The keys leave the list before the handler runs: it is a script, which may set the text
        // again and so release and ask for keys while this walk goes on.
        const std::vector<core::NullableString> keys = m_AssetPathList->Items();
        m_AssetPathList->Clear();
        // The local reference keeps the delegate alive if the handler replaces it. Without one,
        // the keys are simply dropped from the list. A null key is passed as an empty string.
        if (const core::Ref<ZyfDelegateUtil::AssetDelegate> release = Statics::releaseDelegate)
            for (const core::NullableString& key : keys)
                release->Invoke(key.value_or(std::string()), nullptr);
    }
}

template <class Kind>
void RichTextComponent<Kind>::PreLoadAsset() {
    // Must come before the loads below: they add their keys to the same list, and a later release
    // would hand those back at once.
    ReleaseKeys();
    m_AssetDataDict.clear();
    engine::Transform* own = GetTransform();
    engine::Transform* reference = nullptr;
    // Looks at direct children only and stops at the first one with the name.
    for (int32_t i = 0; own && !reference && i < own->ChildCount(); ++i) {
        engine::GameObject* child = own->GetChild(i)->GetGameObject();
        if (child && child->Name() == m_RefHeightGoName) reference = own->GetChild(i);
    }
    for (const auto& [key, kind] : m_TxtParser.Result().preload.Entries()) {
        // A key that is already loaded is not requested a second time.
        if (m_AssetDataDict.contains(key)) continue;
        const bool animated = kind == Codes::RICHTEXT_ANIM_EMOTE_BASE;
        const core::Type& wanted = animated ? engine::GameObject::StaticType() : engine::Sprite::StaticType();
        core::Ref<engine::EngineObject> asset = LoadAsset(key, &wanted);
        // The static_casts below depend on this type check; an asset of another type is left out
        // of the dictionary.
        if (!asset || !asset->GetType().Is(wanted)) continue;
        core::Vector2 size;
        if (animated) {
            size = RectSizeOf(static_cast<engine::GameObject&>(*asset));
        } else {
            const core::Rect r = static_cast<engine::Sprite&>(*asset).GetRect();
            size = {r.width, r.height};
        }
        if (reference) {
            const float height = RectSizeOf(*reference->GetGameObject()).y;
            // Scales the width to keep the proportions: a 64 by 32 sprite with a reference height
            // of 20 becomes 40 by 20. The test avoids a division by zero; such an asset keeps its
            // width.
            if (size.y > 0) size.x = size.x * height / size.y;
            size.y = height;
        }
        m_AssetDataDict[key] = PreloadedAsset{asset, size.x, size.y};
    }
}

// Finds the children by their ZyfAssetIdentify marker, so other children, such as an unmarked
// reference-height child, stay.
template <class Kind>
void RichTextComponent<Kind>::ClearAssetGo() {
    engine::GameObject* own = GetGameObject();
    if (!own) return;
    // Immediate destruction is used only when editorMode is set and the application is not
    // playing.
    const bool now = Statics::editorMode && !engine::Application::IsPlaying();
    for (const core::Ref<engine::Component>& marker :
         own->GetComponentsInChildren(ZyfAssetIdentify::StaticType())) {
        engine::GameObject* child = marker->GetGameObject();
        // A marker on this component's own object must not destroy the component with it.
        if (!child || child == own) continue;
        if (now)
            engine::EngineObject::DestroyImmediate(child);
        else
            engine::EngineObject::Destroy(child);
    }
}

template <class Kind>
void RichTextComponent<Kind>::MakeAssetChildren() {
    // The children are rebuilt from scratch each time, so none are left from an earlier layout.
    ClearAssetGo();
    for (const std::unique_ptr<LineData>& line : m_layout.Lines()) {
        for (const std::unique_ptr<AssetData>& asset : line->assetDatas) {
            core::Ref<engine::GameObject> child;
            if (asset->aType == Codes::RICHTEXT_ANIM_EMOTE_BASE) {
                auto* prefab = dynamic_cast<engine::GameObject*>(asset->obj.get());
                // A prefab that has been destroyed gets no child; the other assets continue.
                if (!engine::EngineObject::IsAlive(prefab)) continue;
                child = engine::EngineObject::Instantiate(*prefab);
            } else {
                child = core::MakeRef<engine::GameObject>(asset->assetPath);
                child->AddComponent<engine::RectTransform>();
                auto image = child->AddComponent<uikit::Image>();
                image->SetSprite(core::Ref<engine::Sprite>(dynamic_cast<engine::Sprite*>(asset->obj.get())));
                // Keeps the picture out of pointer hit tests, so a click on it can still reach the
                // text.
                image->SetRaycastTarget(false);
            }
            // Without the marker the next ClearAssetGo would miss this child and the pictures
            // would pile up.
            child->AddComponent<ZyfAssetIdentify>();
            child->GetTransform()->SetParent(GetTransform(), false);
            if (auto* rect = dynamic_cast<engine::RectTransform*>(child->GetTransform())) {
                // The centred pivot makes asset->x and asset->y the middle of the picture. Both
                // anchors lie on the parent's top-left corner, so the size delta is the full size.
                rect->SetPivot({0.5f, 0.5f});
                rect->SetAnchorMin({0, 1});
                rect->SetAnchorMax({0, 1});
                rect->SetSizeDelta({asset->width, asset->height});
            }
            child->GetTransform()->SetLocalScale({1, 1, 1});
            child->GetTransform()->SetLocalPosition({asset->x, asset->y, line->z});
        }
    }
}

template <class Kind>
void RichTextComponent<Kind>::ApplyAutomaticSize() {
    auto* rect = Rect();
    if (!m_IsAutoAdaptiveWidthHeight || !rect) return;
    // The value 1 lets an axis grow to its preferred size. An axis with another value keeps its
    // current size delta, and if neither has 1 nothing is written.
    const bool overflowX = m_layout.settings.horizontalOverflow == 1;
    const bool overflowY = m_layout.settings.verticalOverflow == 1;
    core::Vector2 size = rect->SizeDelta();
    if (overflowX) size.x = m_layout.PreferredWidth();
    if (overflowY) size.y = m_layout.PreferredHeight();
    if (overflowX || overflowY) rect->SetSizeDelta(size);
}

template <class Kind>
void RichTextComponent<Kind>::OnPointerClick(uikit::PointerEventData* eventData) {
    // m_IsLongPress stays set after the release until the next press, so the click that ends a
    // long press is dropped here.
    if (m_IsLongPress || m_IsDrag || !eventData || !onLinkClick) return;
    // The camera is looked up by name at each click; if it is absent or destroyed, the click is
    // ignored.
    engine::GameObject* cameraObject = engine::GameObject::Find("UICamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    const auto* rect = Rect();
    if (!engine::EngineObject::IsAlive(camera) || !rect) return;
    core::Vector2 local;
    if (!uikit::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData->position, camera,
                                                                         local))
        return;
    for (const std::unique_ptr<LineData>& line : m_layout.Lines()) {
        for (const std::unique_ptr<LinkData>& link : line->linkDatas) {
            // Link rects and the converted point share this component's local space. The first
            // link that contains the point wins.
            if (!link->Rect().Contains(local)) continue;
            const core::Ref<ZyfDelegateUtil::StringDelegate> handler = onLinkClick;
            handler->Invoke(link->arg);
            // The walk must end here: the handler may set the text, which replaces the lines being
            // iterated. It also keeps onClick for clicks beside the links.
            return;
        }
    }
    if (const core::Ref<ZyfDelegateUtil::ClickDelegate> handler = onClick) handler->Invoke();
}

template <class Kind>
void RichTextComponent<Kind>::OnPointerDown(uikit::PointerEventData*) {
    // Starts the countdown that Update checks, and clears the long press of the previous touch so
    // that clicks count again.
    m_CurrentPressTime = engine::Time::ScaledTime();
    m_IsPointerDown = true;
    m_IsLongPress = false;
}

template <class Kind>
void RichTextComponent<Kind>::OnPointerUp(uikit::PointerEventData*) {
    // Stops the countdown but leaves m_IsLongPress alone, because OnPointerClick still has to see
    // it.
    m_IsPointerDown = false;
}

template <class Kind>
void RichTextComponent<Kind>::OnPointerExit(uikit::PointerEventData*) {
    // Leaving the component cancels a pending long press; coming back does not resume it, only a
    // new press does.
    m_IsPointerDown = false;
}

template <class Kind>
void RichTextComponent<Kind>::OnBeginDrag(uikit::PointerEventData*) {
    // Clicks are ignored from here until OnEndDrag.
    m_IsDrag = true;
}

template <class Kind>
void RichTextComponent<Kind>::OnEndDrag(uikit::PointerEventData*) {
    m_IsDrag = false;
}

template <class Kind>
bool RichTextComponent<Kind>::HandlesPointer(uikit::PointerEventKind kind) const {
    using K = uikit::PointerEventKind;
    // A disabled or inactive component accepts no pointer events.
    if (!IsActiveAndEnabled()) return false;
    return kind == K::Click || kind == K::Down || kind == K::Up || kind == K::Exit || kind == K::BeginDrag ||
           kind == K::EndDrag;
}

template <class Kind>
void RichTextComponent<Kind>::OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) {
    using K = uikit::PointerEventKind;
    switch (kind) {
        case K::Click:
            return OnPointerClick(&data);
        case K::Down:
            return OnPointerDown(&data);
        case K::Up:
            return OnPointerUp(&data);
        case K::Exit:
            return OnPointerExit(&data);
        case K::BeginDrag:
            return OnBeginDrag(&data);
        case K::EndDrag:
            return OnEndDrag(&data);
        default:
            return;
    }
}

template <class Kind>
engine::Texture* RichTextComponent<Kind>::MainTexture() const {
    engine::Font* font = Statics::m_Font.get();
    // The shared font's texture comes first, then the material's, then plain white, so the mesh
    // has a texture even before a font is set.
    if (engine::EngineObject::IsAlive(font) && font->GetTexture()) return font->GetTexture();
    engine::Material* material = GetMaterial();
    if (material && material->MainTexture()) return material->MainTexture();
    return WhiteTexture();
}

template <class Kind>
void RichTextComponent<Kind>::OnRectSizeChanged() {
    // The size feeds the layout input, so the lines are computed again before the base class
    // reacts.
    UpdateLines();
    MaskableGraphic::OnRectSizeChanged();
}

template <class Kind>
void RichTextComponent<Kind>::PopulateMesh(uikit::MeshBuilder& mesh) {
    m_layout.PopulateMesh(mesh);
    // Only raises a flag here; Update creates and destroys the child objects.
    m_IsPopulateMeshDone = true;
}

template <class Kind>
void RichTextComponent<Kind>::ListenToFontRebuilds(bool on) {
    // Removing the old listener first means that repeated calls never leave two registered.
    if (m_rebuiltListener) engine::Font::TextureRebuilt().RemoveListener(*m_rebuiltListener);
    m_rebuiltListener = nullptr;
    if (!on) return;
    // The listener captures this, so it must be removed before the component goes away; OnDestroy
    // does that.
    m_rebuiltListener = engine::Font::TextureRebuilt().AddListener([this](engine::Font* font) {
        if (font != Statics::m_Font.get()) return;
        m_IsFontTextureDirty = true;
        // Raised as well because Update returns early without it and would not look at the font
        // flag.
        m_IsPopulateMeshDone = true;
    });
}

template <class Kind>
void RichTextComponent<Kind>::Start() {
    // Fills in the default only when the kind has no font yet. It must precede SetText, since no
    // layout happens without a font.
    if (!Statics::m_Font) Statics::m_Font = core::Ref<engine::Font>(uikit::BuiltInFonts::Get("Arial.ttf"));
    ListenToFontRebuilds(true);
    // SetText takes its argument by value, so passing the member hands over a copy and the move
    // into m_Text is harmless.
    SetText(m_Text);
}

template <class Kind>
void RichTextComponent<Kind>::Update() {
    if (m_IsPointerDown && !m_IsLongPress &&
        engine::Time::ScaledTime() - m_CurrentPressTime > kLongPressSeconds) {
        // Set before the call, so one press reports at most one long press, however long it lasts.
        m_IsLongPress = true;
        if (const core::Ref<ZyfDelegateUtil::LongPressDelegate> handler = onLongPress) handler->Invoke();
    }
    if (!m_IsPopulateMeshDone) return;
    // Cleared before the work, so a mesh built while it runs raises the flag again for a later
    // Update.
    m_IsPopulateMeshDone = false;
    MakeAssetChildren();
    ApplyAutomaticSize();
    if (m_IsFontTextureDirty) {
        // Cleared before UpdateLines: if that layout makes the font rebuild its texture again, the
        // listener sets both flags anew and the next Update repeats the layout.
        m_IsFontTextureDirty = false;
        UpdateLines();
    }
}

template <class Kind>
void RichTextComponent<Kind>::OnDestroy() {
    MaskableGraphic::OnDestroy();
    // The listener goes early, so a later font rebuild cannot reach a destroyed component.
    ListenToFontRebuilds(false);
    ClearAssetGo();
    m_layout.ReleaseLines();
    m_AssetDataDict.clear();
    onLinkClick = nullptr;
    onClick = nullptr;
    onLongPress = nullptr;
    // Keys go back last, after the lines are released and the dictionary is emptied. This may run
    // a script, but the component's own event delegates are already cleared.
    ReleaseKeys();
}

// The method bodies exist only in this source file, so each kind needs its instantiation here,
// paired with the extern declaration in the header; without it, users of a new kind would fail to
// link.
template class RichTextComponent<QyvKind>;
template class RichTextComponent<ZyfKind>;

}  // namespace tarvix::ui::richtext
