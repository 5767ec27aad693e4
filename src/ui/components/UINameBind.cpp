/*
 * Connects names to components for view scripts. SetComType turns a kind into a type name and
 * looks that component up on the entry's object; FindObj and GetData then read the entries. A
 * static initializer registers the component type and fills UIData's member table, so no start-up
 * function has to do it.
 */
#include "ui/components/UINameBind.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/MemberDecl.hpp"

namespace tarvix::ui {

// SetComType hands these strings to GetComponent as type names, so changing one changes which
// component is looked up.
TARVIX_DEFINE_ENUM(EComponentType, "EComponentType", {"Button", 1}, {"Image", 2}, {"Text", 4},
                   {"InputField", 8}, {"RectTransform", 16}, {"Slider", 32}, {"Scrollbar", 64},
                   {"ScrollRect", 128}, {"Canvas", 256}, {"ContentSizeFitter", 512}, {"ToggleGroup", 1024},
                   {"RawImage", 2048}, {"Camera", 4096}, {"SpriteRenderer", 8192})
TARVIX_DEFINE_TYPE(UIData, "UIData", core::Object)
TARVIX_DEFINE_TYPE(UINameBind, "UINameBind", engine::Behaviour)

namespace {

// A public field of UIData in its type's member table, for the scripts' generic object view.
template <class V>
void DeclareField(core::MemberTable& members, const char* name, V UIData::*field) {
    namespace detail = engine::detail;
    // The lambdas capture the member pointer by value because they are used after this call
    // returns. Their static_casts need `self` to be a UIData.
    members.Add(
        {.name = name,
         .kind = core::MemberKind::Field,
         .type = &detail::MemberType<V>(),
         .get = [field](core::Object* self) { return detail::ToVar<V>(static_cast<UIData*>(self)->*field); },
         .set =
             [field](core::Object* self, const core::Var& value) {
                 static_cast<UIData*>(self)->*field = detail::FromVar<V>(value);
             }});
}

// The bool only gives the lambda a variable to initialize, which makes it run during static
// initialization.
[[maybe_unused]] const bool g_declared = [] {
    engine::ComponentRegistry::Register<UINameBind>();
    core::MemberTable& members = const_cast<core::Type&>(UIData::StaticType()).EditMembers();
    DeclareField(members, "go", &UIData::go);
    DeclareField(members, "name", &UIData::name);
    DeclareField(members, "isHave", &UIData::isHave);
    DeclareField(members, "ComponentName", &UIData::ComponentName);
    DeclareField(members, "ComponentObj", &UIData::ComponentObj);
    // Writing "_comType" changes the stored kind alone, while "ComType" below goes through
    // SetComType and so updates the name and the component too.
    DeclareField(members, "_comType", &UIData::_comType);
    engine::detail::MemberDecl<UIData>().Property("ComType", &UIData::ComType, &UIData::SetComType);
    return true;
}();

}  // namespace

void UIData::SetComType(EComponentType type) {
    _comType = type;
    const std::string* typeName = core::TypeOf<EComponentType>().EnumName(static_cast<int64_t>(type));
    // A value for which EnumName gives null is stored as decimal digits, so 3 would become "3".
    ComponentName = typeName ? *typeName : std::to_string(static_cast<int32_t>(type));
    // The lookup uses ComponentName, so the name has to be assigned before this step.
    if (engine::EngineObject::IsAlive(go.get()))
        ComponentObj = core::Ref<engine::Component>(go->GetComponent(ComponentName));
}

engine::Component* UINameBind::FindObj(const std::string& name) const {
    if (!list) return nullptr;
    for (int32_t i = 0; i < list->Count(); ++i) {
        const core::Ref<UIData>& entry = (*list)[i];
        // The first match ends the search even if its ComponentObj is null; a later entry of the
        // same name is not tried.
        if (entry && entry->name == name) return entry->ComponentObj.get();
    }
    return nullptr;
}

core::Ref<core::Array<core::Ref<UIData>>> UINameBind::GetData() const {
    const int32_t count = list ? list->Count() : 0;
    // The array is new but holds references to the same UIData objects, so editing an entry shows
    // in both. A null list gives an array of length 0.
    auto entries = core::MakeRef<core::Array<core::Ref<UIData>>>(count);
    for (int32_t i = 0; i < count; ++i) (*entries)[i] = (*list)[i];
    return entries;
}

}  // namespace tarvix::ui
