// tarvix: the headless client. Runs the frame loop on the application's folders until it quits.
#include <signal.h>

#include <csignal>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "ClientMode.hpp"
#include "CommandLine.hpp"
#include "LogPump.hpp"
#include "ScriptMode.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace {

constexpr int kExitBadCommandLine = 2;

// The signal that asked the application to quit, 0 for none.
volatile std::sig_atomic_t g_quitSignal = 0;

// SIGINT and SIGTERM quit through the normal path: the frame loop ends after its frame, the quit
// events run and the settings are saved; the exit status is then 128 plus the signal number.
void RequestQuitOnSignal(int signal) {
    g_quitSignal = signal;
    tarvix::engine::FrameLoop::RequestQuit();
}

void InstallQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = RequestQuitOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int WithQuitSignal(int status) { return g_quitSignal != 0 ? 128 + g_quitSignal : status; }
constexpr int32_t kFrameRate = 60;

void WriteToStandardError(const tarvix::engine::LogMessage& message) {
    std::cerr << tarvix::engine::EngineLog::Format(message) << '\n';
}

// A persistent object whose component delivers other threads' log messages every frame.
void AddLogPump() {
    tarvix::core::Ref<tarvix::engine::GameObject> driver =
        tarvix::core::MakeRef<tarvix::engine::GameObject>("EngineDriver");
    driver->AddComponent<tarvix::app::LogPump>();
    tarvix::engine::EngineObject::DontDestroyOnLoad(driver.get());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tarvix;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    InstallQuitSignals();
    if (!args.empty() && args.front() == "script") {
        engine::EngineLog::Subscribe(WriteToStandardError);
        return WithQuitSignal(app::RunScriptMode(std::span(args).subspan(1)));
    }
    app::Options options;
    try {
        options = app::ParseCommandLine(args);
    } catch (const app::CommandLineError& failure) {
        std::cerr << "tarvix: " << failure.what() << "\nTry 'tarvix --help'.\n";
        return kExitBadCommandLine;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? app::UsageText() : app::VersionText());
        return 0;
    }

    engine::EngineLog::Subscribe(WriteToStandardError);
    engine::Application::SetRoot(options.dataRoot.value_or(engine::Application::DefaultRoot()));
    engine::Time::SetTargetFrameRate(kFrameRate);
    if (options.frameTime) {
        engine::FrameLoop::Reset(std::make_shared<engine::ManualClock>());
        engine::FrameLoop::SetFrameTime(*options.frameTime);
    }
    AddLogPump();
    const int status = app::RunClientMode(options.maxFrames, options.frameTime.has_value());
    engine::FrameLoop::Shutdown();
    return WithQuitSignal(status);
}
