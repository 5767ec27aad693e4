// RichTextScripting: the members of both rich-text classes in one list, and the twin's boot set-up.
#include "ui/richtext/RichTextScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/binding/DelegateBridge.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "shell/boot/BootPorts.hpp"
#include "ui/richtext/LuaRichText.hpp"
#include "ui/richtext/ZyfAssetIdentify.hpp"
#include "ui/richtext/ZyfRichText.hpp"

namespace tarvix::ui {

namespace {

using bridge::ClassBinder;

// The members both classes show, in declaration order.
template <class C>
ClassBinder<C>& bindRichText(ClassBinder<C>& cls) {
    using S = typename C::Statics;
    // The statics are named through S, so each class exposes its own copies and a script's change
    // to one class does not reach the other. The quoted names are what scripts use, so a spelling
    // such as "lineHeght" must stay as it is. preferredWidth and preferredHeight have no setter
    // and are read-only. The chain hands the binder back unfinished: the caller may add members
    // and has to call end itself.
    return cls.template field<"emotePngPathFormat", &S::emotePngPathFormat>()
        .template field<"animEmotePrefabPathFormat", &S::animEmotePrefabPathFormat>()
        .template field<"assetDelegate", &S::assetDelegate>()
        .template field<"editorMode", &S::editorMode>()
        .template field<"onLinkClick", &C::onLinkClick>()
        .template field<"onClick", &C::onClick>()
        .template field<"onLongPress", &C::onLongPress>()
        .template field<"m_RefHeightGoName", &C::m_RefHeightGoName>()
        .template staticMethod<"Init", &C::Init>()
        .template property<"text", &C::GetText, &C::SetText>()
        .template property<"font", &C::GetFont, &C::SetFont>()
        .template property<"color", &C::GetColor, &C::SetColor>()
        .template property<"fontSize", &C::GetFontSize, &C::SetFontSize>()
        .template property<"lineHeght", &C::GetLineHeght, &C::SetLineHeght>()
        .template property<"lineSpacing", &C::GetLineSpacing, &C::SetLineSpacing>()
        .template property<"offCharX", &C::GetOffCharX, &C::SetOffCharX>()
        .template property<"maxChars", &C::GetMaxChars, &C::SetMaxChars>()
        .template property<"isAutoAdaptiveWidthHeight", &C::GetIsAutoAdaptiveWidthHeight,
                           &C::SetIsAutoAdaptiveWidthHeight>()
        .template property<"isCustomWidthToNewLine", &C::GetIsCustomWidthToNewLine,
                           &C::SetIsCustomWidthToNewLine>()
        .template property<"customWidthToNewLine", &C::GetCustomWidthToNewLine, &C::SetCustomWidthToNewLine>()
        .template property<"isNeedOutLine", &C::GetIsNeedOutLine, &C::SetIsNeedOutLine>()
        .template property<"outLineColor", &C::GetOutLineColor, &C::SetOutLineColor>()
        .template property<"horizontalOverflow", &C::GetHorizontalOverflow, &C::SetHorizontalOverflow>()
        .template property<"verticalOverflow", &C::GetVerticalOverflow, &C::SetVerticalOverflow>()
        .template property<"enableRichText", &C::GetEnableRichText, &C::SetEnableRichText>()
        .template property<"alignment", &C::GetAlignment, &C::SetAlignment>()
        .template property<"preferredWidth", &C::PreferredWidth>()
        .template property<"preferredHeight", &C::PreferredHeight>()
        .template method<"ParseText", &C::ParseText>()
        .template method<"UpdateLines", &C::UpdateLines>()
        .template method<"LoadAsset", &C::LoadAsset>()
        .template method<"ClearAssetGo", &C::ClearAssetGo>()
        .template method<"OnPointerClick", &C::OnPointerClick>()
        .template method<"OnPointerDown", &C::OnPointerDown>()
        .template method<"OnPointerUp", &C::OnPointerUp>()
        .template method<"OnPointerExit", &C::OnPointerExit>()
        .template method<"OnBeginDrag", &C::OnBeginDrag>()
        .template method<"OnEndDrag", &C::OnEndDrag>();
}

// Adds three members to the shared list before closing it: the class's font, its release delegate
// and the instance's asset path list.
void regQyvRichText(lua_State* L) {
    ClassBinder<QyvRichText> cls(L, "QyvRichText");
    bindRichText(cls)
        .field<"m_Font", &QyvRichText::Statics::m_Font>()
        .field<"releaseDelegate", &QyvRichText::Statics::releaseDelegate>()
        .field<"m_AssetPathList", &QyvRichText::m_AssetPathList>()
        .end();
}

// Closes the shared list as it is. The statics of this class also have m_Font and releaseDelegate,
// but they are not bound to scripts here.
void regZyfRichText(lua_State* L) {
    ClassBinder<ZyfRichText> cls(L, "ZyfRichText");
    bindRichText(cls).end();
}

// Binds only what LuaRichText adds: three function fields, the methods that go with them, and the
// default font setter, which is static and needs no instance.
void regLuaRichText(lua_State* L) {
    ClassBinder<LuaRichText>(L, "LuaRichText")
        .field<"func", &LuaRichText::func>()
        .field<"clickFunc", &LuaRichText::clickFunc>()
        .field<"longPressFunc", &LuaRichText::longPressFunc>()
        .method<"SetLinkHandle", &LuaRichText::SetLinkHandle>()
        .method<"SetClickHandle", &LuaRichText::SetClickHandle>()
        .method<"SetLongPressHandle", &LuaRichText::SetLongPressHandle>()
        .staticMethod<"SetDefaultFont", &LuaRichText::SetDefaultFont>()
        .end();
}

// The boot's set-up of the twin: its Init, its editor switch and its asset provider.
class BootRichText final : public shell::IBootRichText {
public:
    void Init() override { ZyfRichText::Init(); }
    // Writes the class's static, so the switch applies to every ZyfRichText at once.
    void SetEditorMode(bool on) override { ZyfRichText::Statics::editorMode = on; }
    void SetAssetDelegate(AssetLookup lookup) override {
        // The lookup is moved into the closure, and the delegate held by the static keeps it
        // alive. A second call replaces the provider, and resetting the statics drops it, so it
        // has to be set again after ResetRichTextStatics.
        ZyfRichText::Statics::assetDelegate = ZyfDelegateUtil::AssetDelegate::FromFunction(
            [lookup = std::move(lookup)](std::string assetPath, const core::Type* type) {
                // Holding the result in a local keeps the object alive until the cast pointer has
                // a reference of its own.
                core::Ref<core::Object> asset = lookup(assetPath, type);
                // An asset that is not an EngineObject becomes null here, as does a lookup that
                // found nothing, so the caller sees one kind of failure.
                return core::Ref<engine::EngineObject>(dynamic_cast<engine::EngineObject*>(asset.get()));
            });
    }
};

}  // namespace

// The slot names must equal those the binder functions pass to ClassBinder. ZyfAssetIdentify is
// registered as a component but gets no slot, so this function gives it no script class.
void RegisterRichTextScripting() {
    engine::ComponentRegistry::Register<QyvRichText>();
    engine::ComponentRegistry::Register<ZyfRichText>();
    engine::ComponentRegistry::Register<LuaRichText>();
    engine::ComponentRegistry::Register<ZyfAssetIdentify>();
    bridge::BindCustom::fill("QyvRichText", &regQyvRichText);
    bridge::BindCustom::fill("ZyfRichText", &regZyfRichText);
    bridge::BindCustom::fill("LuaRichText", &regLuaRichText);
    shell::BootPorts::InstallRichText(std::make_shared<BootRichText>());
}

// Puts back the formats, font, delegates, editor switch and pools; replacing the pools destroys
// the records waiting in them. The tag tries are kept, which does no harm because adding the same
// tags again changes nothing. Text already parsed belongs to the instances and is not touched.
void ResetRichTextStatics() {
    QyvRichText::Statics::Reset();
    ZyfRichText::Statics::Reset();
}

}  // namespace tarvix::ui
