// LuaHandle: binds script functions to the pointer events of scene objects through their listener
// components.
#pragma once

#include <cstdint>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Object.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::script_api {

// Event types are the listeners' codes (pointer enter 0, exit 1, down 2, up 3, click 4, drag 5,
// deselect 10, begin drag 13, end drag 14). Main thread only.
class LuaHandle final : public core::Object {
    TARVIX_OBJECT(LuaHandle)

public:
    LuaHandle() = default;

    // Appends to the listener serving `eventType` on `go` (added when missing) a handler calling
    // `func` with the event data and the type number. Nothing when `go` or `func` is missing or the
    // type has no listener.
    void AddEventListener(engine::GameObject* go, int32_t eventType, core::Ref<bridge::LuaFunction> func);
    // Clears every handler of the listener serving `eventType` on `go` (added when missing); on the
    // combined down/up/click listener this clears all three.
    void RemoveEventListener(engine::GameObject* go, int32_t eventType);
    // Destroys every listener component of `go`: at once with `immediate`, else at the end of the frame.
    void RemoveAllEventsByObject(engine::GameObject* go, bool immediate);
    // Clears the handlers of every listener component of `go`.
    void RemoveAllEventListener(engine::GameObject* go);
};

}  // namespace tarvix::script_api
