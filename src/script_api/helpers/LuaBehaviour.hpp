// LuaBehaviour: a view that forwards its creation, start and button clicks to the script table named
// like its scene object.
#pragma once

#include <map>
#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/EngineEvent.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Button.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::script_api {

// Only scene data attaches it (by the name "LuaBehaviour"). The script functions are called through
// Util.CallMethod, so a missing table or function is no error. Main thread only.
class LuaBehaviour final : public shell::View {
    TARVIX_OBJECT(LuaBehaviour)

public:
    LuaBehaviour() = default;

    // Calls "OnClick" of the table, with no argument or with `go`.
    void OnClick();
    void OnClickEvent(engine::GameObject* go);

    // Keeps `luafunc` under the name of `go` and adds a handler calling it with `go` to the click of
    // the object's button. Nothing when either is missing; fails, keeping nothing, when the name is
    // held already or the object has no button.
    void AddClick(engine::GameObject* go, core::Ref<bridge::LuaFunction> luafunc);
    // Takes the handler off the button and releases the function kept under the name of `go`.
    void RemoveClick(engine::GameObject* go);
    // RemoveClick of every kept name.
    void ClearClick();

    // The number of kept functions (tests).
    size_t ClickCount() const { return buttons.size(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Click {
        core::Ref<bridge::LuaFunction> function;           // called with the object
        core::WeakRef<uikit::Button> button;               // whose click event holds the handler
        core::Ref<engine::EngineEvent<>::Action> handler;  // what the click event holds
    };

    // Calls `func` of the script table named like this object; nothing once it is detached.
    void callScript(const char* func, std::span<const core::Var> args) const;
    static void release(Click& click);

    std::map<std::string, Click> buttons;  // by the name of the button's object
};

}  // namespace tarvix::script_api
