// ManagerName: the names under which the application-wide managers are registered.
#pragma once

#include <string_view>

namespace tarvix::shell {

// Gives C++ code one shared spelling for these manager names, so that registering a manager and
// looking it up can use the same text. The values are compile-time views of string literals, valid
// for the whole run and needing no setup. The compiler cannot notice when a changed text no longer
// matches a name written out elsewhere.
struct ManagerName {
    static constexpr std::string_view Lua = "LuaManager";
    static constexpr std::string_view Game = "GameManager";
    static constexpr std::string_view Timer = "TimeManager";  // not "TimerManager": scripts rely on it
    static constexpr std::string_view Setting = "SettingManager";
    static constexpr std::string_view Sound = "SoundManager";
    static constexpr std::string_view Network = "NetworkManager";
    static constexpr std::string_view Resource = "ResourceManager";
    static constexpr std::string_view ObjectPool = "ObjectPoolManager";
    static constexpr std::string_view Logic = "LogicManager";
    static constexpr std::string_view Event = "EventManager";
    static constexpr std::string_view Effect = "EffectManager";
    static constexpr std::string_view Plot = "PlotManager";
    static constexpr std::string_view Shader = "ShaderManager";
    static constexpr std::string_view Quality = "QualityManager";
    static constexpr std::string_view UIEffect = "UIEffectManager";
    static constexpr std::string_view UISound = "UISoundManager";
    static constexpr std::string_view Task = "TaskManager";
    // The text is not simply the constant's name plus "Manager": a lookup needs
    // "CustomSceneManager".
    static constexpr std::string_view Scene = "CustomSceneManager";
};

}  // namespace tarvix::shell
