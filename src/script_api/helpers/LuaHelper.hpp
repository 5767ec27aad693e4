// LuaHelper: the managers by their facade names, a UI-rectangle shortcut and two callback shortcuts.
#pragma once

#include <cstdint>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Var.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "script_api/helpers/LuaByteBuffer.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::script_api {

// Main thread only.
class LuaHelper {
public:
    LuaHelper() = delete;

    // The manager registered under that facade name, or null.
    static shell::Manager* GetResManager();
    static shell::Manager* GetNetManager();
    static shell::Manager* GetGameManager();
    static shell::Manager* GetTimerManager();
    static shell::Manager* GetLuaManager();

    // The object's UI rectangle, made when it has none; `type` is not read.
    static engine::RectTransform* AddComponent(engine::GameObject* go, int32_t type);
    // The object's UI rectangle, or null; `type` is not read.
    static engine::RectTransform* GetComponent(engine::GameObject* go, int32_t type);

    // Calls `func` (when given) with the holder, then warns "OnCallLuaFunc length:>>" and its byte
    // count (only for a holder).
    static void OnCallLuaFunc(LuaByteBuffer* data, const core::Ref<bridge::LuaFunction>& func);
    // For a text (nil is none): warns "OnJsonCallback data:>>" + text + " lenght:>>" + its length
    // in UTF-16 units, then calls `func` (when given) with the text. Other values fail.
    static void OnJsonCallFunc(const core::Var& data, const core::Ref<bridge::LuaFunction>& func);
};

}  // namespace tarvix::script_api
