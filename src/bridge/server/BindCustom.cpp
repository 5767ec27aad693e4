// BindCustom: the slot table and the registration hook of the upper layers.
#include "bridge/server/BindCustom.hpp"

#include <array>
#include <string>

#include "bridge/binders/CustomEnumWrappers.hpp"
#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/ListWrappers.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

using Kind = BindCustom::Kind;
// Keeps one process-wide table of named slots and turns its filled entries into a list of
// registration functions. The bridge's own functions are set in the initialiser, fill puts others
// in by name, GetBindList copies out the non-null ones, and slotOf leads from a function back to
// its slot. They all work on the same array without a lock, and a fill counts only for lists taken
// after it. The kind is stored for readers of the slots; nothing here branches on it.
constexpr Kind kList = Kind::List, kClass = Kind::Class, kStatic = Kind::Static, kComponent = Kind::Component,
               kEnum = Kind::Enumeration;

// The function-local static is built on the first call, so fill works even when it is called
// during another file's static initialisation. The reference is mutable because fill writes
// through it, while slots hands out const entries.
std::array<BindCustom::Slot, 87>& table() {
    // The size stands here and in the return type, and the two must agree. More entries than that
    // do not compile, while fewer would leave trailing slots with an empty name, Kind::List and a
    // null function. The order of entries is the registration order, which matters when one type's
    // tables should link to another's: TypeTables finds only bases that are already registered.
    static std::array<BindCustom::Slot, 87> slots{{
        {"ListInt", kList, &regListInt},
        {"ListString", kList, &regListString},
        {"Export2Lua", kClass, nullptr},
        {"LuaHelper", kStatic, nullptr},
        {"LuaHandle", kClass, nullptr},
        {"LuaCSVObject", kClass, nullptr},
        {"ViewLoader", kClass, nullptr},
        {"EventManager", kComponent, nullptr},
        {"GameManager", kComponent, nullptr},
        {"Language", kClass, nullptr},
        {"LogicManager", kComponent, nullptr},
        {"LuaManager", kComponent, nullptr},
        {"NetworkManager", kComponent, nullptr},
        {"ObjectPoolManager", kComponent, nullptr},
        {"ResourceManager", kComponent, nullptr},
        {"TimerManager", kComponent, nullptr},
        {"Util", kStatic, nullptr},
        {"ListBox", kComponent, nullptr},
        {"ListItem", kComponent, nullptr},
        {"LuaListBox", kComponent, nullptr},
        {"LuaListItem", kComponent, nullptr},
        {"ListData", kList, &regListData},
        {"ListBoxUnequalHeight", kComponent, nullptr},
        {"ListBoxVHeight", kComponent, nullptr},
        {"UpdateComponent", kComponent, nullptr},
        {"UISpriteAnimation", kComponent, nullptr},
        {"ListSprite", kList, &regListSprite},
        {"ListUINameData", kList, nullptr},
        {"FPSCounter", kComponent, nullptr},
        {"UIParticleMask", kComponent, nullptr},
        {"QyvRichText", kComponent, nullptr},
        {"ZyfRichText", kComponent, nullptr},
        {"LuaRichText", kComponent, nullptr},
        {"WordArt", kComponent, nullptr},
        {"FullscreenImageScaler", kComponent, nullptr},
        {"UIPassEvent", kComponent, nullptr},
        {"LuaAnimationCallBack", kComponent, nullptr},
        {"MoveObject2Object", kComponent, nullptr},
        {"MoveCamera", kComponent, nullptr},
        {"AttachCamera", kComponent, nullptr},
        {"ShadowCamera", kComponent, nullptr},
        {"UIGradient", kComponent, nullptr},
        {"UINameBind", kComponent, nullptr},
        {"EComponentType", kEnum, &regEComponentType},
        {"TweenUtil", kStatic, nullptr},
        {"SetHitData", kComponent, nullptr},
        {"SkyCtrl", kComponent, nullptr},
        {"UpdateUIPosition", kComponent, nullptr},
        {"CameraTransform", kComponent, nullptr},
        {"UIParticle", kComponent, nullptr},
        {"ActorAttachment", kComponent, nullptr},
        {"RenderSortingOrder", kComponent, nullptr},
        {"ParticleSystemDev", kComponent, nullptr},
        {"EventTriggerListener", kComponent, nullptr},
        {"PointerClickEventTriggerListener", kComponent, nullptr},
        {"PointerDownEventTriggerListener", kComponent, nullptr},
        {"PointerUpEventTriggerListener", kComponent, nullptr},
        {"BeginDragEventTriggerListener", kComponent, nullptr},
        {"DragEventTriggerListener", kComponent, nullptr},
        {"EndDragEventTriggerListener", kComponent, nullptr},
        {"PointerEnterEventTriggerListener", kComponent, nullptr},
        {"PointerExitEventTriggerListener", kComponent, nullptr},
        {"DeselectEventTriggerListener", kComponent, nullptr},
        {"PointUpAndDownAndClickTriggerListener", kComponent, nullptr},
        {"AndroidStatusBar", kClass, nullptr},
        {"AndroidStatusBar.States", kEnum, &regAndroidStatusBarStates},
        {"Vesk_RadarChart", kComponent, nullptr},
        {"UIPolygon", kComponent, nullptr},
        {"MirrorReflectionEx", kComponent, nullptr},
        {"UIImageMirror", kComponent, nullptr},
        {"PostProcessingBehaviour", kComponent, nullptr},
        {"LensFare", kComponent, nullptr},  // name kept for compatibility with the scripts
        {"ExponentialHeightFogCtrl", kComponent, nullptr},
        {"SetGlobalSH9", kComponent, nullptr},
        {"FollowUIUpdate", kComponent, nullptr},
        {"ActorEx", kComponent, nullptr},
        {"HeroActorEx", kComponent, nullptr},
        {"MonsterActorEx", kComponent, nullptr},
        {"FieldLogicSceneEx", kComponent, nullptr},
        {"SceneObjStateEx", kEnum, &regSceneObjStateEx},
        {"DropItemObjEx", kComponent, nullptr},
        {"SwingBone", kComponent, nullptr},
        {"SceneQualityCfg", kComponent, nullptr},
        {"SceneQualityInfo", kClass, nullptr},
        {"HoleImage", kComponent, nullptr},
        {"WXKeyBoard", kComponent, nullptr},
        {"GuiUtility", kClass, &regGuiUtility},  // the engine's immediate-mode GUI helpers (clipboard text)
    }};
    return slots;
}

}  // namespace

// The span views the live array, not a copy: a later fill shows through it, and it stays valid
// because the array has static storage and a fixed size.
std::span<const BindCustom::Slot> BindCustom::slots() { return table(); }

void BindCustom::fill(std::string_view name, RegisterFunction reg) {
    for (Slot& slot : table()) {
        // Names are compared whole and case-sensitively, so "AndroidStatusBar" does not match
        // "AndroidStatusBar.States".
        if (slot.name != name) continue;
        // Overwrites whatever the slot holds: a second fill replaces the first, and a null
        // function empties the slot again.
        slot.reg = reg;
        return;
    }
    throw core::Exception(core::ExceptionKind::Argument, "BindCustom has no slot " + std::string(name));
}

// Empty slots take no place, so an index into the result is not a slot index. Before any fill the
// result holds the eight functions named in the table, with regListData third although its slot
// lies much further down.
std::vector<RegisterFunction> BindCustom::GetBindList() {
    std::vector<RegisterFunction> functions;
    for (const Slot& slot : table())
        if (slot.reg) functions.push_back(slot.reg);
    return functions;
}

// Searches by function address, so a function placed in two slots yields the earlier one. Null
// compares equal to the pointer of an empty slot and yields the first such slot, if there is one.
const BindCustom::Slot* BindCustom::slotOf(RegisterFunction reg) {
    for (const Slot& slot : table())
        if (slot.reg == reg) return &slot;
    return nullptr;
}

}  // namespace tarvix::bridge
