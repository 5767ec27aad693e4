// tarvix: the headless client. Runs the frame loop on the application's folders until it quits.
#include <iostream>
#include <string_view>
#include <vector>

#include "ClientMode.hpp"
#include "CommandLine.hpp"
#include "LogPump.hpp"
#include "ScriptMode.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace {

constexpr int kExitBadCommandLine = 2;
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
    if (!args.empty() && args.front() == "script") {
        engine::EngineLog::Subscribe(WriteToStandardError);
        return app::RunScriptMode(std::span(args).subspan(1));
    }
    app::Options options;
    try {
        options = app::ParseCommandLine(args);
    } catch (const app::CommandLineError& failure) {
        std::cerr << "tarvix: " << failure.what() << "\nTry 'tarvix --help'.\n";
        return kExitBadCommandLine;
    }
    if (options.help) {
        std::cout << app::UsageText();
        return 0;
    }

    engine::EngineLog::Subscribe(WriteToStandardError);
    engine::Application::SetRoot(options.dataRoot.value_or(engine::Application::DefaultRoot()));
    engine::Time::SetTargetFrameRate(kFrameRate);
    AddLogPump();
    const int status = app::RunClientMode(options.maxFrames);
    engine::FrameLoop::Reset();
    return status;
}
