// LuaBehaviour: script calls by object name and the kept click handlers.
#include "script_api/helpers/LuaBehaviour.hpp"

#include <exception>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::script_api {

// Turns view events into calls of the script table named after the scene object, and ties script
// functions to button clicks. An entry made by AddClick joins the function, a weak reference to
// the button and the handler on its click event, filed under the object's name. RemoveClick,
// ClearClick and OnDestroy undo entries through release, which takes the handler off the button
// before it disposes the function.
TARVIX_DEFINE_TYPE(LuaBehaviour, "LuaBehaviour", shell::View)

void LuaBehaviour::callScript(const char* func, std::span<const core::Var> args) const {
    if (const engine::GameObject* go = GetGameObject()) shell::Util::CallMethod(go->Name(), func, args);
}

void LuaBehaviour::Awake() {
    const core::Var args[1] = {core::Var(GetGameObject())};
    callScript("Awake", args);
}

void LuaBehaviour::Start() { callScript("Start", {}); }

void LuaBehaviour::OnClick() { callScript("OnClick", {}); }

void LuaBehaviour::OnClickEvent(engine::GameObject* go) {
    const core::Var args[1] = {core::Var(go)};
    callScript("OnClick", args);
}

void LuaBehaviour::AddClick(engine::GameObject* go, core::Ref<bridge::LuaFunction> luafunc) {
    if (!engine::EngineObject::IsAlive(go) || !luafunc) return;
    const std::string& name = go->Name();
    // Entries are filed by name, so two objects with the same name compete for one slot. The check
    // precedes AddListener, so a refusal leaves the button and the map as they were.
    if (buttons.contains(name))
        throw core::Exception(core::ExceptionKind::Argument,
                              "AddClick: a function is kept for " + name + " already");
    auto* button = go->GetComponent<uikit::Button>();
    if (!button)
        throw core::Exception(core::ExceptionKind::NullReference, "AddClick: " + name + " has no Button");
    // The handler holds the object weakly: the object owns the button that owns the handler.
    core::WeakRef<engine::GameObject> target(go);
    core::Ref<engine::EngineEvent<>::Action> handler = button->OnClick().AddListener([luafunc, target] {
        // Released by an earlier handler of the same click (its view went): the click still calls
        // every handler it started with.
        if (luafunc->IsDisposed()) return;
        const core::Var args[1] = {core::Var(target.Lock())};
        luafunc->call(args);
    });
    // The lambda has captured its own reference by now, so luafunc can be moved away. Both
    // references lead to one function object, which is how the Dispose in release shows up in the
    // handler's IsDisposed test.
    buttons.emplace(name,
                    Click{std::move(luafunc), core::WeakRef<uikit::Button>(button), std::move(handler)});
}

void LuaBehaviour::release(Click& click) {
    // The button may be gone before the view. Its event went with it then, and only the function
    // is left to dispose.
    if (core::Ref<uikit::Button> button = click.button.Lock())
        button->OnClick().RemoveListener(*click.handler);
    click.function->Dispose();
}

void LuaBehaviour::RemoveClick(engine::GameObject* go) {
    if (!go) return;
    const auto found = buttons.find(go->Name());
    if (found == buttons.end()) return;
    release(found->second);
    buttons.erase(found);
}

void LuaBehaviour::ClearClick() {
    for (auto& [name, click] : buttons) release(click);
    buttons.clear();
}

void LuaBehaviour::OnDestroy() {
    // The object can be missing at this point, which leaves the name in the closing log line
    // empty.
    const std::string name = GetGameObject() ? GetGameObject()->Name() : std::string();
    ClearClick();
    // A failed memory clean-up is logged and goes no further, so the closing line is still
    // written.
    try {
        shell::Util::ClearMemory();
    } catch (const std::exception& failure) {
        engine::EngineLog::LogError(failure.what());
    }
    shell::Util::Log("~" + name + " was destroy!");
}

}  // namespace tarvix::script_api
