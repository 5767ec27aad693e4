// The custom binder list: all 87 slots in order, each with the subsystem that fills it, its kind and
// its base. Every slot must be filled by its subsystem's registration and behave as its kind says.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "net/NetLayer.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "ui/UiLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::testing {
namespace {

using bridge::BindCustom;
using Kind = BindCustom::Kind;

// The check script treats this value as a special case: the class's direct parent must be the
// registry's __luabaseobject. Any other base is looked up as a global path and searched for up the
// parent chain.
constexpr std::string_view kRoot = "root";  // only the bridge's base object table
// The enumeration branch of the check script returns before it reads the base, so this value is
// never looked up.
constexpr std::string_view kNone = "";      // enumerations have no metatable

// One expected row. The first test compares name and kind with the bridge's slot, and the second
// hands all three fields to the Lua check.
struct ExpectedSlot {
    // Must equal the slot's name exactly and also serve as a path from Lua's globals:
    // "AndroidStatusBar.States" is split at the dot and read as States inside the AndroidStatusBar
    // table.
    std::string_view name;
    // Reaches the script as a plain number, where 4 selects the enumeration checks, 0 and 1 must
    // be constructible, and the rest must refuse construction. Renumbering the enumerators means
    // changing those literals too.
    Kind kind;
    std::string_view base;  // script name of the nearest base with a type table
};

// Groups rows by the layer that fills them, so a failure message can name the layer responsible.
struct SubsystemSlots {
    const char* subsystem;
    void (*fill)();  // the layer's start-up registration; null when the bridge fills its slots itself
    std::vector<ExpectedSlot> slots;
};

// Short names that keep each row of the table on one line.
constexpr Kind kList = Kind::List, kClass = Kind::Class, kStatic = Kind::Static, kComponent = Kind::Component,
               kEnum = Kind::Enumeration;
// Base of the components that derive from no nearer listed or engine class. The script resolves it
// as Component inside the global Engine table.
constexpr std::string_view kComp = "Engine.Component";

// Built on the first call and kept for the life of the program, so the fixture and both tests walk
// the same rows and the returned reference stays valid. Adding or removing a slot means editing a
// row here and the total in the first test.
const std::vector<SubsystemSlots>& subsystems() {
    // The group sizes are 7, 13, 4, 2, 1, 36 and 24, which add up to the 87 the first test
    // expects. The string views point at literals, so they never dangle.
    static const std::vector<SubsystemSlots> rows = {
        {"scripting bridge",
         nullptr,
         {{"ListInt", kList, kRoot},
          {"ListString", kList, kRoot},
          {"ListData", kList, kRoot},
          {"ListSprite", kList, kRoot},
          {"SceneObjStateEx", kEnum, kNone},
          {"EComponentType", kEnum, kNone},
          {"GuiUtility", kClass, kRoot}}},
        {"application shell",
         &shell::Register,
         {{"ViewLoader", kClass, kRoot},
          {"EventManager", kComponent, kComp},
          {"GameManager", kComponent, kComp},
          {"Language", kClass, kRoot},
          {"LogicManager", kComponent, kComp},
          {"ObjectPoolManager", kComponent, kComp},
          {"TimerManager", kComponent, kComp},
          {"Util", kStatic, kRoot},
          {"UpdateComponent", kComponent, kComp},
          {"FPSCounter", kComponent, kComp},
          {"AndroidStatusBar", kClass, kRoot},
          {"AndroidStatusBar.States", kEnum, kNone},
          {"WXKeyBoard", kComponent, kComp}}},
        {"script host and API",
         &script_api::Register,
         {{"Export2Lua", kClass, kRoot},
          {"LuaHelper", kStatic, kRoot},
          {"LuaHandle", kClass, kRoot},
          {"LuaManager", kComponent, kComp}}},
        {"resources",
         &resources::Register,
         {{"LuaCSVObject", kClass, kRoot}, {"ResourceManager", kComponent, kComp}}},
        {"server connection", &net::Register, {{"NetworkManager", kComponent, kComp}}},
        {"UI",
         &ui::Register,
         {{"ListBox", kComponent, kComp},
          {"ListItem", kComponent, kComp},
          {"LuaListBox", kComponent, "ListBox"},
          {"LuaListItem", kComponent, "ListItem"},
          {"ListBoxUnequalHeight", kComponent, "LuaListBox"},
          {"ListBoxVHeight", kComponent, "LuaListBox"},
          {"UISpriteAnimation", kComponent, kComp},
          {"ListUINameData", kList, kRoot},
          {"UIParticleMask", kComponent, "Engine.UI.Mask"},
          {"QyvRichText", kComponent, "Engine.UI.MaskableGraphic"},
          {"ZyfRichText", kComponent, "Engine.UI.MaskableGraphic"},
          {"LuaRichText", kComponent, "QyvRichText"},
          {"WordArt", kComponent, "Engine.UI.ShadowEffect"},
          {"UIPassEvent", kComponent, kComp},
          {"LuaAnimationCallBack", kComponent, kComp},
          {"UIGradient", kComponent, "Engine.UI.MeshEffect"},
          {"UINameBind", kComponent, kComp},
          {"TweenUtil", kStatic, kRoot},
          {"UpdateUIPosition", kComponent, kComp},
          {"UIParticle", kComponent, kComp},
          {"EventTriggerListener", kComponent, kComp},
          {"PointerClickEventTriggerListener", kComponent, "EventTriggerListener"},
          {"PointerDownEventTriggerListener", kComponent, "EventTriggerListener"},
          {"PointerUpEventTriggerListener", kComponent, "EventTriggerListener"},
          {"BeginDragEventTriggerListener", kComponent, "EventTriggerListener"},
          {"DragEventTriggerListener", kComponent, "EventTriggerListener"},
          {"EndDragEventTriggerListener", kComponent, "EventTriggerListener"},
          {"PointerEnterEventTriggerListener", kComponent, "EventTriggerListener"},
          {"PointerExitEventTriggerListener", kComponent, "EventTriggerListener"},
          {"DeselectEventTriggerListener", kComponent, "EventTriggerListener"},
          {"PointUpAndDownAndClickTriggerListener", kComponent, "EventTriggerListener"},
          {"Vesk_RadarChart", kComponent, "Engine.UI.Image"},
          {"UIPolygon", kComponent, "Engine.UI.MaskableGraphic"},
          {"UIImageMirror", kComponent, "Engine.UI.MeshEffect"},
          {"FollowUIUpdate", kComponent, kComp},
          {"HoleImage", kComponent, "Engine.UI.Image"}}},
        {"world presentation",
         &world::Register,
         {{"FullscreenImageScaler", kComponent, kComp},
          {"MoveObject2Object", kComponent, kComp},
          {"MoveCamera", kComponent, kComp},
          {"AttachCamera", kComponent, kComp},
          {"ShadowCamera", kComponent, kComp},
          {"SetHitData", kComponent, kComp},
          {"SkyCtrl", kComponent, kComp},
          {"CameraTransform", kComponent, kComp},
          {"ActorAttachment", kComponent, kComp},
          {"RenderSortingOrder", kComponent, kComp},
          {"ParticleSystemDev", kComponent, kComp},
          {"MirrorReflectionEx", kComponent, kComp},
          {"PostProcessingBehaviour", kComponent, kComp},
          {"LensFare", kComponent, kComp},
          {"ExponentialHeightFogCtrl", kComponent, kComp},
          {"SetGlobalSH9", kComponent, kComp},
          {"ActorEx", kComponent, kComp},
          {"HeroActorEx", kComponent, "ActorEx"},
          {"MonsterActorEx", kComponent, "ActorEx"},
          {"FieldLogicSceneEx", kComponent, kComp},
          {"DropItemObjEx", kComponent, kComp},
          {"SwingBone", kComponent, kComp},
          {"SceneQualityCfg", kComponent, kComp},
          {"SceneQualityInfo", kClass, kRoot}}},
    };
    return rows;
}

// Answers what is wrong with the registered name (nothing: ""), run with the name, the kind's
// number and the base's script name.
constexpr const char* kCheckSlot = R"(
local name, kind, base = ...
local registry = debug.getregistry()
local function lookup(path)
    local v = _G
    for part in path:gmatch('[^.]+') do if type(v) ~= 'table' then return nil end v = v[part] end
    return v
end
local class = lookup(name)
if kind == 4 then
    if type(class) ~= 'table' or getmetatable(class) ~= nil then return 'is no plain table of constants' end
    for _, v in pairs(class) do if type(v) ~= 'number' then return 'holds a ' .. type(v) end end
    return ''
end
if type(class) ~= 'table' or rawget(class, '__fullname') == nil then return 'is no class table' end
local ok, made = pcall(class)
if kind <= 1 then
    if not ok or type(made) ~= 'userdata' then return 'cannot be made: ' .. tostring(made) end
elseif ok or not tostring(made):find("Can't new this object", 1, true) then
    return 'can be made'
end
local instance = registry[rawget(class, '__fullname')]
local parent = rawget(instance, '__parent')
if base == 'root' then
    return parent == registry.__luabaseobject and '' or 'has a base other than the base object'
end
local baseClass = lookup(base)
if type(baseClass) ~= 'table' then return 'base ' .. base .. ' is not registered' end
local want = registry[rawget(baseClass, '__fullname')]
while parent ~= nil do
    if parent == want then return '' end
    parent = rawget(parent, '__parent')
end
return 'does not reach base ' .. base
)";

// Both tests share the one registration pass made here, since the slots belong to BindCustom and
// not to a fixture object.
class SlotTable : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so the slots are already
    // filled when the second test starts its server. The bridge's own row has a null fill and is
    // skipped.
    static void SetUpTestSuite() {
        for (const SubsystemSlots& row : subsystems())
            if (row.fill) row.fill();
    }

    // Linear search by exact name. The result is the address of the entry itself, not a copy, so
    // it is good only while the slot storage stays in place; null means no slot has that name.
    static const BindCustom::Slot* findSlot(std::string_view name) {
        for (const BindCustom::Slot& slot : BindCustom::slots())
            if (slot.name == name) return &slot;
        return nullptr;
    }
};

// Checks the match in both directions: each listed name must have a slot, and each slot must be
// listed. Only names and kinds are compared here; whether a slot is filled is left to the next
// test.
TEST_F(SlotTable, EverySlotBelongsToExactlyOneSubsystemWithItsKind) {
    std::set<std::string_view> listed;
    for (const SubsystemSlots& row : subsystems()) {
        for (const ExpectedSlot& expected : row.slots) {
            // insert reports false in second when the name is already in the set, which catches a
            // name listed twice, within one subsystem or across two.
            EXPECT_TRUE(listed.insert(expected.name).second) << expected.name << " is claimed twice";
            const BindCustom::Slot* slot = findSlot(expected.name);
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(slot, nullptr) << row.subsystem << " names no slot " << expected.name;
            EXPECT_EQ(slot->kind, expected.kind) << expected.name;
        }
    }
    // With 87 distinct names listed and each one found, a total of 87 leaves no room for a
    // duplicate or extra slot.
    EXPECT_EQ(BindCustom::slots().size(), 87u);
    for (const BindCustom::Slot& slot : BindCustom::slots())
        EXPECT_TRUE(listed.contains(slot.name)) << slot.name << " belongs to no subsystem";
}

// Starts a real server and lets a Lua script inspect each registered name from the script side. An
// empty answer means the slot is right; otherwise the answer is the text of the fault.
TEST_F(SlotTable, EveryFilledSlotRegistersItsClassAsItsKindSays) {
    engine::FrameLoop::Reset();
    // Destroyed at the end of the test, after the last use of L and the closing Reset, so the Lua
    // state is not used past its owner's scope.
    bridge::TarvixSvr server;
    ASSERT_TRUE(server.init(nullptr, nullptr, bridge::LSF_EXTLIB)) << server.failure();
    lua_State* L = bridge::TarvixSvr::luaState()->L();
    // Compiles the script once and leaves it on the stack as a function. It uses the debug and
    // string libraries, so the state must have them open.
    ASSERT_EQ(luaL_loadstring(L, kCheckSlot), 0) << lua_tostring(L, -1);
    // An absolute index, which stays correct while arguments and results are pushed above it.
    const int check = lua_gettop(L);
    for (const SubsystemSlots& row : subsystems()) {
        for (const ExpectedSlot& expected : row.slots) {
            const BindCustom::Slot* slot = findSlot(expected.name);
            ASSERT_NE(slot, nullptr) << expected.name;
            // A missing registration is reported and skipped, so one empty slot does not hide the
            // results of those after it.
            if (!slot->reg) {
                ADD_FAILURE() << row.subsystem << " leaves " << expected.name << " empty";
                continue;
            }
            // lua_pcall removes the function it calls, so each round calls a copy and keeps the
            // original at check.
            lua_pushvalue(L, check);
            // Pushed with an explicit length, since a string_view does not promise a terminating
            // zero.
            lua_pushlstring(L, expected.name.data(), expected.name.size());
            lua_pushinteger(L, static_cast<int>(expected.kind));
            lua_pushlstring(L, expected.base.data(), expected.base.size());
            // A nonzero result means the script itself raised an error, which ends the test. A
            // wrong slot comes back as an ordinary string instead. For {"LuaListBox", kComponent,
            // "ListBox"} the script expects construction to fail with "Can't new this object",
            // then climbs __parent until it meets ListBox's table and returns "". An ancestor at
            // any distance satisfies that climb.
            ASSERT_EQ(lua_pcall(L, 3, 1, 0), 0) << lua_tostring(L, -1);
            EXPECT_STREQ(lua_tostring(L, -1), "") << row.subsystem << ": " << expected.name;
            // Popped only after the comparison, because the pointer from lua_tostring is
            // guaranteed only while the string is on the stack.
            lua_pop(L, 1);
            // Components must also be found by the engine under the same name, a lookup the Lua
            // check does not cover.
            if (expected.kind == Kind::Component) {
                EXPECT_NE(engine::ComponentRegistry::FindType(expected.name), nullptr)
                    << expected.name << " is not found as a component type by name";
            }
        }
    }
    // Drops the compiled script and returns the stack to its depth before loading.
    lua_settop(L, check - 1);
    engine::FrameLoop::Reset();
}

}  // namespace
}  // namespace tarvix::testing
