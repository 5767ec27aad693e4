// The custom binder list: every finished subsystem fills the slots of its classes. A subsystem that
// finishes adds its row (its start-up hook and its slot names) to the table below and its library to
// this binary's dependencies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/server/BindCustom.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "net/script/NetScript.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "resources/tables/script/TableScripting.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/binders/BootUiBindings.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/device/DeviceBindings.hpp"
#include "ui/UiLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::testing {
namespace {

using bridge::BindCustom;

struct SubsystemSlots {
    const char* subsystem;
    void (*fill)();  // the subsystem's hook that fills its slots at start-up; null when built in
    std::vector<std::string_view> slots;
};

const std::vector<SubsystemSlots>& finishedSubsystems() {
    static const std::vector<SubsystemSlots> rows = {
        {"scripting bridge",
         nullptr,
         {"ListInt", "ListString", "ListData", "EComponentType", "AndroidStatusBar.States",
          "SceneObjStateEx"}},
        {"script host", &script_api::RegisterScriptApi, {"Export2Lua", "LuaManager"}},
        {"script event helpers", &script_api::RegisterScriptApi, {"LuaHelper", "LuaHandle"}},
        {"device adapters", &shell::DeviceBindings::Register, {"AndroidStatusBar", "WXKeyBoard"}},
        {"configuration tables", &resources::RegisterTableScripting, {"LuaCSVObject"}},
        {"resource manager", &resources::RegisterResourceScripting, {"ResourceManager"}},
        {"server connection", &net::RegisterNet, {"NetworkManager"}},
        {"application shell", &shell::ShellBindings::Register,
         {"EventManager", "GameManager", "Language", "LogicManager", "ObjectPoolManager", "TimerManager", "Util",
          "UpdateComponent"}},
        {"boot UI and pointer listeners", &shell::BootUiBindings::Register,
         {"ViewLoader", "FPSCounter", "UIPassEvent", "EventTriggerListener",
          "PointerClickEventTriggerListener", "PointerDownEventTriggerListener",
          "PointerUpEventTriggerListener", "BeginDragEventTriggerListener", "DragEventTriggerListener",
          "EndDragEventTriggerListener", "PointerEnterEventTriggerListener",
          "PointerExitEventTriggerListener", "DeselectEventTriggerListener",
          "PointUpAndDownAndClickTriggerListener"}},
        {"tween facade", &ui::Register, {"TweenUtil"}},
        {"sprite animation", &ui::Register, {"UISpriteAnimation"}},
        {"field actors, scene and drops", &world::Register,
         {"ActorEx", "HeroActorEx", "MonsterActorEx", "FieldLogicSceneEx", "DropItemObjEx"}},
        {"swing bones and attachments", &world::Register, {"SwingBone", "ActorAttachment"}},
        {"world rendering", &world::Register,
         {"ShadowCamera", "MirrorReflectionEx", "PostProcessingBehaviour", "SceneQualityCfg", "SceneQualityInfo"}},
    };
    return rows;
}

const BindCustom::Slot* findSlot(std::string_view name) {
    for (const BindCustom::Slot& slot : BindCustom::slots())
        if (slot.name == name) return &slot;
    return nullptr;
}

TEST(SlotTable, EverySlotOfAFinishedSubsystemIsFilledAndRegistersItsClass) {
    for (const SubsystemSlots& row : finishedSubsystems())
        if (row.fill) row.fill();
    engine::FrameLoop::Reset();
    bridge::TarvixSvr server;
    ASSERT_TRUE(server.init(nullptr, nullptr, bridge::LSF_EXTLIB)) << server.failure();
    bridge::MainState* state = bridge::TarvixSvr::luaState();
    for (const SubsystemSlots& row : finishedSubsystems()) {
        for (std::string_view name : row.slots) {
            const BindCustom::Slot* slot = findSlot(name);
            ASSERT_NE(slot, nullptr) << row.subsystem << " names no slot " << name;
            EXPECT_NE(slot->reg, nullptr) << row.subsystem << " leaves " << name << " empty";
            const core::Var value = state->getValue(std::string(name));
            EXPECT_FALSE(value.IsNull()) << row.subsystem << ": " << name << " is not registered";
        }
    }
    engine::FrameLoop::Reset();
}

TEST(SlotTable, NoSlotBelongsToTwoSubsystems) {
    std::set<std::string_view> seen;
    for (const SubsystemSlots& row : finishedSubsystems())
        for (std::string_view name : row.slots)
            EXPECT_TRUE(seen.insert(name).second) << name << " is claimed twice";
}

}  // namespace
}  // namespace tarvix::testing
