// Application: the application's folders, platform, network state and life events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Type.hpp"
#include "platform/engine/EngineEvent.hpp"

namespace tarvix::engine {

enum class RuntimePlatform : int32_t {
    Android = 0,
    IPhonePlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 3,
    OSXPlayer = 4,
    OSXEditor = 5,
    LinuxPlayer = 6,
    WebGLPlayer = 7,
};
TARVIX_DECLARE_TYPE(RuntimePlatform);

enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
TARVIX_DECLARE_TYPE(NetworkReachability);

// Folders below one root (the `--data` folder of the command line, else DefaultRoot()):
//   dataPath             ROOT/app         read-only application data; built-in resources in app/Resources
//   persistentDataPath   ROOT/persistent  kept across runs (settings, saved files)
//   streamingAssetsPath  ROOT/streaming   read-only package files
//   temporaryCachePath   ROOT/cache       may be cleared between runs
// Paths are absolute and have no trailing separator. The persistent, cache and data folders are made
// when the root is set (or the default root first taken) where they are missing. Main thread only.
class Application {
public:
    Application() = delete;

    static void SetRoot(const std::filesystem::path& root);
    // $XDG_DATA_HOME/tarvix, else $HOME/.local/share/tarvix, else "tarvix-data" in the working folder.
    static std::filesystem::path DefaultRoot();

    static const std::string& DataPath();
    static const std::string& PersistentDataPath();
    static const std::string& StreamingAssetsPath();
    static const std::string& TemporaryCachePath();

    // Android unless set otherwise: the client is built for Android phones.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // The platform's name, such as "Android".
    static std::string PlatformName();

    // ReachableViaLocalAreaNetwork unless a driver sets it.
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // True: the application plays (there is no editor that stops it).
    static bool IsPlaying() { return true; }

    // Ends the run loop after the current frame.
    static void Quit();

    // Raised by the driver of the application: each raises its event, then (pause and focus) tells
    // every behaviour through its OnApplicationPause or OnApplicationFocus.
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static void NotifyLowMemory();
    // Raised once the run loop has ended (the behaviours have had OnApplicationQuit by then).
    static void NotifyQuitting();

    static EngineEvent<bool>& PauseEvent();
    static EngineEvent<bool>& FocusEvent();
    static EngineEvent<>& LowMemoryEvent();
    static EngineEvent<>& QuittingEvent();
};

}  // namespace tarvix::engine
