/*
 * Holds the application's process-wide state in one lazily created object and gives static access
 * to it. Path getters go through CurrentFolders, which takes the default root when none was set,
 * so a driver that wants another root should call SetRoot before the first path is read. The
 * Notify methods feed outside happenings in: they raise the matching event, and pause and focus
 * are then passed on to the frame loop. Quit only asks the frame loop to end.
 */
#include "platform/engine/Application.hpp"

#include <cstdlib>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

// These names and numbers repeat the enums in the header and must change together with them;
// PlatformName looks its text up through the enum's type.
TARVIX_DEFINE_ENGINE_ENUM(RuntimePlatform, "Engine.RuntimePlatform", {"Android", 0}, {"IPhonePlayer", 1},
                          {"WindowsPlayer", 2}, {"WindowsEditor", 3}, {"OSXPlayer", 4}, {"OSXEditor", 5},
                          {"LinuxPlayer", 6}, {"WebGLPlayer", 7})
TARVIX_DEFINE_ENGINE_ENUM(NetworkReachability, "Engine.NetworkReachability", {"NotReachable", 0},
                          {"ReachableViaCarrierDataNetwork", 1}, {"ReachableViaLocalAreaNetwork", 2})

namespace {

struct Folders {
    std::string data;        // ROOT/app
    std::string persistent;  // ROOT/persistent
    std::string streaming;   // ROOT/streaming
    std::string cache;       // ROOT/cache
};

struct ApplicationState {
    bool foldersSet = false;  // SetRoot ran, or the default root was taken
    Folders folders;
    RuntimePlatform platform = RuntimePlatform::Android;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    EngineEvent<bool> pause;
    EngineEvent<bool> focus;
    EngineEvent<> lowMemory;
    EngineEvent<> quitting;
};

// Immortal: components may read the paths while other statics are torn down.
ApplicationState& State() {
    // Allocated once and never deleted, so no static destructor can end it before its last reader.
    static auto* state = new ApplicationState();
    return *state;
}

const Folders& CurrentFolders() {
    // SetRoot sets the flag, so the default root is worked out at most once, and an explicit root
    // set earlier is never overwritten here.
    if (!State().foldersSet) Application::SetRoot(Application::DefaultRoot());
    return State().folders;
}

std::string FolderBelow(const std::filesystem::path& root, const char* name) {
    // Normalizing works on the text alone and does not resolve symbolic links: "/srv/x/../y" with
    // "app" gives "/srv/y/app".
    return (root / name).lexically_normal().string();
}

}  // namespace

void Application::SetRoot(const std::filesystem::path& root) {
    // A relative root is fixed against the working folder now, so a later change of that folder
    // does not move the paths.
    std::filesystem::path absolute = std::filesystem::absolute(root).lexically_normal();
    ApplicationState& state = State();
    // The strings are assigned in place: a reference from a path getter stays valid after a second
    // SetRoot and then reads the new path.
    state.folders = {FolderBelow(absolute, "app"), FolderBelow(absolute, "persistent"),
                     FolderBelow(absolute, "streaming"), FolderBelow(absolute, "cache")};
    // Set before the folders are made, so reading a path while the warning below is logged cannot
    // enter SetRoot again.
    state.foldersSet = true;
    // The streaming folder is left out, so its path may name a folder that does not exist.
    for (const std::string* folder : {&state.folders.persistent, &state.folders.cache, &state.folders.data}) {
        std::error_code failure;
        // The error code form reports failure instead of throwing, and a folder that already
        // exists is no error. A failure only logs: the path stays set and the other folders are
        // still tried.
        std::filesystem::create_directories(*folder, failure);
        if (failure) EngineLog::LogWarning("cannot make the folder " + *folder + ": " + failure.message());
    }
}

std::filesystem::path Application::DefaultRoot() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "tarvix";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "tarvix";
    return "tarvix-data";
}

const std::string& Application::DataPath() { return CurrentFolders().data; }
const std::string& Application::PersistentDataPath() { return CurrentFolders().persistent; }
const std::string& Application::StreamingAssetsPath() { return CurrentFolders().streaming; }
const std::string& Application::TemporaryCachePath() { return CurrentFolders().cache; }

RuntimePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

std::string Application::PlatformName() {
    const std::string* name = core::TypeOf<RuntimePlatform>().EnumName(static_cast<int64_t>(Platform()));
    // A value without a declared name, possible through a cast, comes out as its number in text.
    return name ? *name : std::to_string(static_cast<int32_t>(Platform()));
}

NetworkReachability Application::InternetReachability() { return State().reachability; }

void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

void Application::Quit() { FrameLoop::RequestQuit(); }

void Application::NotifyPause(bool paused) {
    // Event listeners run before the behaviours, so a behaviour sees whatever the listeners
    // changed.
    State().pause.Invoke(paused);
    FrameLoop::SendApplicationPause(paused);
}

void Application::NotifyFocus(bool focused) {
    State().focus.Invoke(focused);
    FrameLoop::SendApplicationFocus(focused);
}

void Application::NotifyLowMemory() { State().lowMemory.Invoke(); }

void Application::NotifyQuitting() { State().quitting.Invoke(); }

EngineEvent<bool>& Application::PauseEvent() { return State().pause; }
EngineEvent<bool>& Application::FocusEvent() { return State().focus; }
EngineEvent<>& Application::LowMemoryEvent() { return State().lowMemory; }
EngineEvent<>& Application::QuittingEvent() { return State().quitting; }

}  // namespace tarvix::engine
