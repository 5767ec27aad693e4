// SettingsFormat: the text form of the settings file (described in docs/formats.md).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace tarvix::engine::detail {

using SettingValue = std::variant<int32_t, float, std::string>;
using SettingsMap = std::map<std::string, SettingValue, std::less<>>;

std::string WriteSettings(const SettingsMap& settings);

struct ParsedSettings {
    SettingsMap settings;  // every record before the first fault
    std::string error;     // "{file}:{line}:{column}: {message}", empty when the whole text parsed
};

ParsedSettings ParseSettings(std::string_view text, std::string_view fileName);

}  // namespace tarvix::engine::detail
