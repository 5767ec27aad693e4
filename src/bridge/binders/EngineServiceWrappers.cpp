// EngineServiceWrappers: the static engine classes (time, application, screen, input, log, settings).
#include <string>

#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binders/detail/StateListeners.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/SettingsStore.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::bridge {

namespace {

using engine::Input;
using engine::Time;

// All the settings wrappers below go through this one shared store, so a value set by one script
// is seen by the next read from any other, and by engine code that uses the same store.
engine::SettingsStore& settings() { return engine::SettingsStore::Shared(); }
// Without a fallback, the result for a missing key is up to the store. A script that needs a
// certain value in that case uses the form with a fallback, bound under the same name:
// GetInt("volume", 7) passes 7 on to the store.
int32_t getInt(const std::string& key) { return settings().GetInt(key); }
int32_t getIntOr(const std::string& key, int32_t fallback) { return settings().GetInt(key, fallback); }
float getFloat(const std::string& key) { return settings().GetFloat(key); }
float getFloatOr(const std::string& key, float fallback) { return settings().GetFloat(key, fallback); }
std::string getString(const std::string& key) { return settings().GetString(key); }
std::string getStringOr(const std::string& key, const std::string& fallback) {
    return settings().GetString(key, fallback);
}
void setInt(const std::string& key, int32_t value) { settings().SetInt(key, value); }
void setFloat(const std::string& key, float value) { settings().SetFloat(key, value); }
void setString(const std::string& key, const std::string& value) { settings().SetString(key, value); }
bool hasKey(const std::string& key) { return settings().HasKey(key); }
void deleteKey(const std::string& key) { settings().DeleteKey(key); }
void deleteAll() { settings().DeleteAll(); }
// The store's result is handed back, so a script can tell whether the save succeeded.
bool save() { return settings().Save(); }

// The state of the scripts that reach the engine classes: the main state, the one they are bound in.
lua_State* scriptState() {
    // The main state can be absent, so it is tested before use; the caller gets an
    // InvalidOperation exception instead of a null dereference.
    MainState* state = TarvixSvr::luaState();
    if (!state) throw core::Exception(core::ExceptionKind::InvalidOperation, "no main script state");
    return state->L();
}

// A listener a script adds to a process-wide engine event stays there only while its state is open.
template <class Event, class Listener>
void addScriptListener(Event& (*event)(), const core::Ref<Listener>& listener) {
    // A null listener is ignored, here and in removeScriptListener, so a script that passes nil
    // changes no event.
    if (!listener) return;
    event().AddListener(*listener);
    // The closure holds its own reference to the listener, so the delegate is still alive when the
    // closing state runs it. The event is kept as a function pointer and looked up again at that
    // moment, not held by reference. Without this step a process-wide event would go on calling
    // into a state that has been closed.
    detail::removeOnClose(scriptState(), *listener, [event, listener] { event().RemoveListener(*listener); });
}
template <class Event, class Listener>
void removeScriptListener(Event& (*event)(), const core::Ref<Listener>& listener) {
    if (!listener) return;
    event().RemoveListener(*listener);
    // Drops the removal noted by addScriptListener, found by the same state and listener.
    // Otherwise the closure, and the reference it holds, would stay until the state closes,
    // although the listener has already left the event.
    detail::forgetRemoval(scriptState(), *listener);
}

using Action = core::Delegate<void()>;
// Passes the accessor of the event, not the event itself, because addScriptListener needs to reach
// it again at close. The remove wrapper has to name the same accessor, or the listener would stay
// on this event.
void addLowMemoryListener(core::Ref<Action> listener) {
    addScriptListener(&engine::Application::LowMemoryEvent, listener);
}
void removeLowMemoryListener(core::Ref<Action> listener) {
    removeScriptListener(&engine::Application::LowMemoryEvent, listener);
}

using LogListener = core::Delegate<void(std::string, std::string, engine::LogType)>;
// A log listener takes two strings and the log type, so its delegate type differs from Action; the
// templates above accept either, and adding and removing work the same way for both.
void addMessageListener(core::Ref<LogListener> listener) {
    addScriptListener(&engine::EngineLog::MessageReceived, listener);
}
void removeMessageListener(core::Ref<LogListener> listener) {
    removeScriptListener(&engine::EngineLog::MessageReceived, listener);
}

}  // namespace

// Only timeScale can be written; the clocks and the frame count are read-only for scripts. The
// script name time stands for ScaledTime, the counterpart of unscaledTime.
void regTime(lua_State* L) {
    ClassBinder<StaticClass<"Engine.Time">>(L, "Engine.Time")
        .staticProperty<"time", &Time::ScaledTime>()
        .staticProperty<"deltaTime", &Time::DeltaTime>()
        .staticProperty<"unscaledTime", &Time::UnscaledTime>()
        .staticProperty<"unscaledDeltaTime", &Time::UnscaledDeltaTime>()
        .staticProperty<"timeScale", &Time::TimeScale, &Time::SetTimeScale>()
        .staticProperty<"frameCount", &Time::FrameCount>()
        .staticProperty<"realtimeSinceStartup", &Time::RealtimeSinceStartup>()
        .end();
}

// targetFrameRate is offered here though Time holds it, and it is the only property of this class
// with a setter. The low memory event is not exposed itself: scripts add and remove listeners by
// the two methods, which tie them to the life of the script state.
void regApplication(lua_State* L) {
    using engine::Application;
    ClassBinder<StaticClass<"Engine.Application">>(L, "Engine.Application")
        .staticMethod<"Quit", &Application::Quit>()
        .staticProperty<"dataPath", &Application::DataPath>()
        .staticProperty<"persistentDataPath", &Application::PersistentDataPath>()
        .staticProperty<"streamingAssetsPath", &Application::StreamingAssetsPath>()
        .staticProperty<"temporaryCachePath", &Application::TemporaryCachePath>()
        .staticProperty<"platform", &Application::Platform>()
        .staticProperty<"internetReachability", &Application::InternetReachability>()
        .staticProperty<"targetFrameRate", &Time::TargetFrameRate, &Time::SetTargetFrameRate>()
        .staticProperty<"isPlaying", &Application::IsPlaying>()
        .staticMethod<"AddLowMemoryListener", &addLowMemoryListener>()
        .staticMethod<"RemoveLowMemoryListener", &removeLowMemoryListener>()
        .end();
}

// width and height can only be read, while orientation, sleepTimeout and fullScreen also take
// writes.
void regScreen(lua_State* L) {
    using engine::Screen;
    ClassBinder<StaticClass<"Engine.Screen">>(L, "Engine.Screen")
        .staticProperty<"width", &Screen::Width>()
        .staticProperty<"height", &Screen::Height>()
        .staticProperty<"orientation", &Screen::Orientation, &Screen::SetOrientation>()
        .staticProperty<"sleepTimeout", &Screen::SleepTimeout, &Screen::SetSleepTimeout>()
        .staticProperty<"fullScreen", &Screen::FullScreen, &Screen::SetFullScreen>()
        .end();
}

// The key queries are overloaded in the engine, and overload<> selects the form that takes an
// integer, so scripts pass key codes as numbers. The mouse button queries need no such selection.
void regInput(lua_State* L) {
    ClassBinder<StaticClass<"Engine.Input">>(L, "Engine.Input")
        .staticMethod<"GetKey", overload<bool(int32_t)>(&Input::GetKey)>()
        .staticMethod<"GetKeyDown", overload<bool(int32_t)>(&Input::GetKeyDown)>()
        .staticMethod<"GetKeyUp", overload<bool(int32_t)>(&Input::GetKeyUp)>()
        .staticMethod<"GetMouseButton", &Input::GetMouseButton>()
        .staticMethod<"GetMouseButtonDown", &Input::GetMouseButtonDown>()
        .staticMethod<"GetMouseButtonUp", &Input::GetMouseButtonUp>()
        .staticProperty<"mousePosition", &Input::MousePosition>()
        .staticProperty<"touchCount", &Input::TouchCount>()
        .staticProperty<"deviceOrientation", &Input::GetDeviceOrientation>()
        .end();
}

// The writing calls go straight to EngineLog, whereas the listener calls use the wrappers above,
// so that a listener is removed when its script state closes.
void regEngineLog(lua_State* L) {
    using engine::EngineLog;
    ClassBinder<StaticClass<"Engine.EngineLog">>(L, "Engine.EngineLog")
        .staticMethod<"Log", &EngineLog::Log>()
        .staticMethod<"LogWarning", &EngineLog::LogWarning>()
        .staticMethod<"LogError", &EngineLog::LogError>()
        .staticMethod<"Break", &EngineLog::Break>()
        .staticMethod<"AddMessageListener", &addMessageListener>()
        .staticMethod<"RemoveMessageListener", &removeMessageListener>()
        .end();
}

// Each getter has two forms, with and without a fallback, and each setter has one. The type is
// part of the method name, so a script picks the integer, float or string call itself; nothing
// here infers it from the value.
void regSettingsStore(lua_State* L) {
    ClassBinder<StaticClass<"Engine.SettingsStore">>(L, "Engine.SettingsStore")
        .staticMethod<"GetInt", &getInt, &getIntOr>()
        .staticMethod<"GetFloat", &getFloat, &getFloatOr>()
        .staticMethod<"GetString", &getString, &getStringOr>()
        .staticMethod<"SetInt", &setInt>()
        .staticMethod<"SetFloat", &setFloat>()
        .staticMethod<"SetString", &setString>()
        .staticMethod<"HasKey", &hasKey>()
        .staticMethod<"DeleteKey", &deleteKey>()
        .staticMethod<"DeleteAll", &deleteAll>()
        .staticMethod<"Save", &save>()
        .end();
}

}  // namespace tarvix::bridge
