// MainState: the main state's per-frame tick and stack-height check.
#include "bridge/state/MainState.hpp"

#include "bridge/state/Logger.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::bridge {

// Extends the base state's tick with a timer advance and then a stack-height check, so values left
// behind by either step are noticed in the same frame.
const core::Type& MainState::StaticType() {
    static const core::Type& type = core::TypeRegistry::Instance().Register(
        {.fullName = "Tarvix.MainState", .base = &TarvixState::StaticType()});
    return type;
}

void MainState::tick() {
    if (!canTick()) return;
    TarvixState::tick();
    if (hooks().advanceTimer) hooks().advanceTimer(engine::Time::DeltaTime());
    checkTop();
}

void MainState::checkTop() {
    lua_State* L = this->L();
    int height = lua_gettop(L);
    // Starting from 0, a rise to 1 is logged once and stays quiet while it lasts; the fall back to
    // 0 is a change too and is logged with the type name for no value.
    if (height == errorReported) return;
    errorReported = height;
    std::string topType =
        height > 0 ? LuaDLL::luaL_typenamestr(L, height) : LuaDLL::lua_typenamestr(L, LUA_TNONE);
    Logger::LogError("SomonUpdatee function not remove temp value(" + topType +
                     ") from lua stack. You should fix it.");
}

}  // namespace tarvix::bridge
