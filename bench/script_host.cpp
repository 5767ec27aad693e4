// The script host's hot paths against their plain baselines in the same run: the per-frame
// Update + LateUpdate pair through the host against the same two calls on the C API, and package
// reads by plain name (MD5 naming included) against open/read/close of the same 500 files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/Time.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ShellStart.hpp"
#include "shell/settings/ManagerName.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFrameScript = R"(
    frames, late = 0, 0
    function Main() end
    function Update(time, delta) frames = frames + 1 end
    function LateUpdate(time, delta) late = late + delta end
)";

// The script host booted once with the frame functions bound, as after the start.
struct StartedHost {
    StartedHost() {
        tarvix::engine::FrameLoop::Reset(std::make_shared<tarvix::engine::ManualClock>());
        tarvix::shell::ShellBindings::Register();
        tarvix::script_api::RegisterScriptApi();
        tarvix::shell::ShellStart::Run();
        host = tarvix::shell::AppFacade::Instance().GetManager<tarvix::script_api::LuaManager>(
            tarvix::shell::ManagerName::Lua);
        host->InitStart();
        tarvix::bridge::TarvixSvr::luaState()->doString(kFrameScript);
        host->OnMainStart();
    }

    tarvix::core::Ref<tarvix::script_api::LuaManager> host;
};

StartedHost& started() {
    static StartedHost made;
    return made;
}

void BM_FramePairThroughTheHost(benchmark::State& state) {
    tarvix::script_api::LuaManager& host = *started().host;
    for (auto _ : state) {
        host.Update();
        host.LateUpdate();
    }
}
BENCHMARK(BM_FramePairThroughTheHost);

// The same two calls on the C API: look up, push the two times, protected call.
void BM_FramePairOnTheCApi(benchmark::State& state) {
    started();
    lua_State* L = tarvix::bridge::TarvixSvr::luaState()->L();
    for (auto _ : state) {
        for (const char* name : {"Update", "LateUpdate"}) {
            lua_getglobal(L, name);
            lua_pushnumber(L, tarvix::engine::Time::UnscaledTime());
            lua_pushnumber(L, tarvix::engine::Time::UnscaledDeltaTime());
            if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
        }
    }
}
BENCHMARK(BM_FramePairOnTheCApi);

constexpr int kFiles = 500;
constexpr size_t kFileSize = 2048;

// 500 packaged files of 2 KiB, by MD5 name and by plain path, made once.
struct PackageFiles {
    PackageFiles() {
        root = fs::temp_directory_path() / ("tarvix_bench_pkg_" + std::to_string(getpid()));
        fs::create_directories(root / "plain");
        const std::string content(kFileSize, 'x');
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "script/module" + std::to_string(i) + ".lua";
            names.push_back(name);
            std::ofstream(root / tarvix::native::Easy::MD5String(name), std::ios::binary) << content;
            paths.push_back((root / "plain" / ("module" + std::to_string(i))).string());
            std::ofstream(paths.back(), std::ios::binary) << content;
        }
        tarvix::native::Easy::SetAPKPath(root.string());
        tarvix::native::Easy::SetCacheState(false);
    }
    ~PackageFiles() { fs::remove_all(root); }

    fs::path root;
    std::vector<std::string> names;  // plain paths inside the package
    std::vector<std::string> paths;  // the same content as ordinary files
};

PackageFiles& files() {
    static PackageFiles made;
    return made;
}

void BM_PackageReadByPlainName(benchmark::State& state) {
    PackageFiles& package = files();
    size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& name : package.names)
            bytes += tarvix::native::Easy::GetPkgFileData(name, true)->size();
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PackageReadByPlainName);

void BM_PlainOpenReadClose(benchmark::State& state) {
    PackageFiles& package = files();
    std::vector<char> buffer(kFileSize);
    size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& path : package.paths) {
            const int fd = open(path.c_str(), O_RDONLY);
            bytes += static_cast<size_t>(read(fd, buffer.data(), buffer.size()));
            close(fd);
        }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_PlainOpenReadClose);

}  // namespace
