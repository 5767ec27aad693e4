// CoroutineExtension: script functions run as frame-stepped routines of a component.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Enumerable.hpp"
#include "platform/engine/Coroutine.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::bridge {

class CoroutineExtension {
public:
    CoroutineExtension() = delete;

    // The component starts ScriptRoutine(function) as a frame-stepped routine. What a component's
    // StartCoroutine binding calls when a script passes a function.
    static core::Ref<engine::Coroutine> StartScriptRoutine(engine::ScriptBehaviour& component,
                                                           core::Ref<LuaFunction> function);

    // A routine that runs `function` in a script thread of its own, resumed at every step: a
    // yielded value is the step's wait; a yielded framework routine is driven inline, and a
    // YieldBreak it reaches ends it and hands its values to the thread's next resume.
    static core::Ref<core::IEnumerator> ScriptRoutine(core::Ref<LuaFunction> function);
};

}  // namespace tarvix::bridge
