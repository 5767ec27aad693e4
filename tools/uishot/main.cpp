// uishot: a developer tool that runs a UI script as `tarvix script` does and writes the picture of its
// canvases, drawn by the software rasterizer, to a PNG file.
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "ShotCommandLine.hpp"
#include "app/CommandLine.hpp"
#include "app/ScriptMode.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Screen.hpp"
#include "raster/Rasterizer.hpp"

namespace {

using namespace tarvix;

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;
constexpr double kFrameTime = 1.0 / 60;

// Every canvas on the screen, written to the output; 1 when the file cannot be written.
int WritePicture(const uishot::ShotOptions& options) {
    raster::Rasterizer picture(options.width, options.height);
    picture.DrawCanvases();
    try {
        picture.WritePng(options.output);
    } catch (const std::runtime_error& failure) {
        std::cerr << "uishot: cannot write " << options.output.string() << ": " << failure.what() << '\n';
        return kFailed;
    }
    std::cout << options.output.string() << '\n';
    return 0;
}

int Shoot(const uishot::ShotOptions& options) {
    int errors = 0;
    engine::EngineLog::Subscribe([&errors](const engine::LogMessage& message) {
        std::cerr << engine::EngineLog::Format(message) << '\n';
        if (message.type == engine::LogType::Error || message.type == engine::LogType::Exception) ++errors;
    });
    engine::Screen::SetSize(options.width, options.height);
    return app::RunScript({options.script, options.frames, kFrameTime, {}}, [&] {
        if (errors > 0) {
            std::cerr << "uishot: " << options.script.string() << " logged " << errors
                      << " error(s); no picture written\n";
            return kFailed;
        }
        return WritePicture(options);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    uishot::ShotOptions options;
    try {
        options = uishot::ParseShotCommandLine(args);
    } catch (const app::CommandLineError& failure) {
        std::cerr << "uishot: " << failure.what() << "\nTry 'uishot --help'.\n";
        return kBadCommandLine;
    }
    if (options.help) {
        std::cout << uishot::ShotUsageText();
        return 0;
    }
    return Shoot(options);
}
