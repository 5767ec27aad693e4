// ShotCommandLine: `uishot SCRIPT.lua OUT.png [--width W] [--height H] [--frames N]`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tarvix::uishot {

struct ShotOptions {
    std::filesystem::path script;  // the main file, an existing file
    std::filesystem::path output;  // where the PNG goes
    int32_t width = 640;           // the screen, in pixels
    int32_t height = 360;
    int64_t frames = 30;  // frames stepped at 1/60 s each before the picture is taken
    bool help = false;
};

// The largest width or height the tool draws.
constexpr int32_t kMaxSide = 8192;

// `args` without the program name; fails with app::CommandLineError.
ShotOptions ParseShotCommandLine(std::span<const std::string_view> args);

std::string ShotUsageText();

}  // namespace tarvix::uishot
