// LuaHelper: manager look-ups through the facade and the two callback shortcuts.
#include "script_api/helpers/LuaHelper.hpp"

#include <string>
#include <string_view>

#include "platform/core/Exception.hpp"
#include "platform/core/Utf8.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/util/RequireAlive.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::script_api {

namespace {

using shell::ManagerName;

// Gives scripts the managers by facade name, an object's UI rectangle and two ways to pass data to
// a callback. The manager getters share one look-up, and AddComponent and GetComponent share
// rectOf, so both agree on what counts as an existing rectangle. The two callback shortcuts work
// in opposite order: OnCallLuaFunc calls and then logs, OnJsonCallFunc logs and then calls.
shell::Manager* managerNamed(std::string_view name) { return shell::AppFacade::Instance().GetManager(name); }

// Null stands for two cases, a dead object and one whose transform is not a UI rectangle.
engine::RectTransform* rectOf(engine::GameObject* go) {
    if (!engine::EngineObject::IsAlive(go)) return nullptr;
    return dynamic_cast<engine::RectTransform*>(go->GetTransform());
}

}  // namespace

shell::Manager* LuaHelper::GetResManager() { return managerNamed(ManagerName::Resource); }
shell::Manager* LuaHelper::GetNetManager() { return managerNamed(ManagerName::Network); }
shell::Manager* LuaHelper::GetGameManager() { return managerNamed(ManagerName::Game); }
shell::Manager* LuaHelper::GetTimerManager() { return managerNamed(ManagerName::Timer); }
shell::Manager* LuaHelper::GetLuaManager() { return managerNamed(ManagerName::Lua); }

engine::RectTransform* LuaHelper::AddComponent(engine::GameObject* go, int32_t) {
    // An object has one transform: a second UI rectangle would replace the first and lose its placement.
    if (engine::RectTransform* existing = rectOf(go)) return existing;
    // A dead object gets this far too, since rectOf answers null for it, hence the RequireAlive
    // before the member call.
    return shell::RequireAlive(go, "AddComponent", "object").AddComponent<engine::RectTransform>().get();
}

engine::RectTransform* LuaHelper::GetComponent(engine::GameObject* go, int32_t) { return rectOf(go); }

void LuaHelper::OnCallLuaFunc(LuaByteBuffer* data, const core::Ref<bridge::LuaFunction>& func) {
    // The function is called even without data and then receives an empty holder.
    if (func) {
        const core::Var args[1] = {core::Var(data)};
        func->call(args);
    }
    if (!data) return;
    // Read after the call, so the logged length is that of the array the holder has once the
    // script function is done with it.
    const int32_t length = data->buffer ? data->buffer->Length() : 0;
    shell::Util::LogWarning("OnCallLuaFunc length:>>" + std::to_string(length));
}

void LuaHelper::OnJsonCallFunc(const core::Var& data, const core::Ref<bridge::LuaFunction>& func) {
    if (data.IsNull()) return;
    if (data.Kind() != core::VarKind::String)
        throw core::Exception(core::ExceptionKind::Argument, "OnJsonCallFunc: the data is no text");
    // The text is UTF-8 but its length is logged in UTF-16 units: "é" takes two bytes and counts
    // 1, a character above U+FFFF takes four bytes and counts 2.
    const std::string& text = data.Text();
    // "lenght" is the line's own spelling, kept as logs are read by tools.
    shell::Util::LogWarning("OnJsonCallback data:>>" + text + " lenght:>>" +
                            std::to_string(core::utf8::ToUtf16(text).size()));
    if (func) {
        const core::Var args[1] = {core::Var(text)};
        func->call(args);
    }
}

}  // namespace tarvix::script_api
