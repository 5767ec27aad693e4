// BuildSettings: reading the build settings file and the environment, and checking each value.
#include "shell/settings/BuildSettings.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/core/Trim.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell {

namespace {

// Loads build settings into SystemDefine from NAME=value lines and environment variables. Load
// first refills this map from the file, then fetches each setting through checked, which asks Get
// for the text and a validator for its form. Get prefers the environment over the map. A missing
// or rejected value leaves ids and keys as they were, while the log switch, scheme and hosts fall
// back to fixed defaults.
std::map<std::string, std::string, std::less<>>& fileValues() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

// The length must match exactly; upper-case digits pass unless lowerOnly is set, so "aB" with
// count 2 is accepted for a secret-style check and refused for a key-style one.
bool isHexDigits(std::string_view text, size_t count, bool lowerOnly) {
    if (text.size() != count) return false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !(upper && !lowerOnly)) return false;
    }
    return true;
}

bool isHost(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c <= ' ' || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\' || c > '~') return false;
    return true;
}

// A new setting must be added to this list, or readFile skips its line with a warning. Names from
// the environment do not pass through here.
bool isKnown(std::string_view name) {
    static constexpr std::array<std::string_view, 13> names{
        BuildSettings::kAppId,           BuildSettings::kSigningKey,       BuildSettings::kIOSAppId,
        BuildSettings::kIOSClientSecret, BuildSettings::kTelemetryHost,    BuildSettings::kErrorReportHost,
        BuildSettings::kVersionHost,     BuildSettings::kPhotoHost,        BuildSettings::kSpeechHost,
        BuildSettings::kServiceScheme,   BuildSettings::kCrashReportAppId, BuildSettings::kFullLog,
        BuildSettings::kAesKey};
    for (std::string_view known : names)
        if (known == name) return true;
    return false;
}

void readFile(const std::filesystem::path& file) {
    // Cleared before opening, so values of an earlier file do not survive a reload. A file that
    // cannot be opened is no error: the environment and defaults still apply.
    fileValues().clear();
    std::ifstream in(file);
    if (!in) return;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = core::Trim(line);
        // A '#' starts a comment just at the beginning of a line; after a value it belongs to the
        // value.
        if (text.empty() || text.front() == '#') continue;
        // The first equals sign splits the line, so "NAME=a=b" yields the value "a=b".
        const size_t equals = text.find('=');
        const std::string where = file.filename().string() + ":" + std::to_string(number) + ": ";
        if (equals == std::string_view::npos) {
            engine::EngineLog::LogError(where + "expected NAME=value");
            continue;
        }
        const std::string_view name = core::Trim(text.substr(0, equals));
        if (!isKnown(name)) {
            engine::EngineLog::LogWarning(where + "unknown setting " + std::string(name));
            continue;
        }
        // A repeated name keeps its last value. "NAME=" stores an empty text, which counts as set
        // and goes on to the validator.
        fileValues()[std::string(name)] = std::string(core::Trim(text.substr(equals + 1)));
    }
}

// The checked value of a setting, or none (a bad one is reported by name, never by value).
std::optional<std::string> checked(std::string_view name, bool (*valid)(std::string_view),
                                   std::string_view expected) {
    // An unset value returns quietly. An invalid environment value is rejected without trying the
    // file's value for the same name.
    std::optional<std::string> value = BuildSettings::Get(name);
    if (!value || valid(*value)) return value;
    engine::EngineLog::LogError("build setting " + std::string(name) + " is not " + std::string(expected) +
                                "; it stays unset");
    return std::nullopt;
}

// The whole text must be consumed: "12a" stops early and fails, 4294967295 is the largest number
// accepted, and 4294967296 is out of range. Signs and spaces fail too.
bool validAppId(std::string_view text) {
    uint32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}
bool validKey(std::string_view text) { return isHexDigits(text, 32, true); }
bool validSecret(std::string_view text) { return isHexDigits(text, 32, false); }
bool validText(std::string_view text) { return !text.empty(); }
bool validHost(std::string_view text) { return isHost(text); }
bool validScheme(std::string_view text) { return text == "https" || text == "http"; }
bool validSwitch(std::string_view text) { return text == "1" || text == "0"; }

}  // namespace

std::filesystem::path BuildSettings::DefaultFile() {
    return std::filesystem::path(engine::Application::DataPath()) / "build-settings.txt";
}

std::optional<std::string> BuildSettings::Get(std::string_view name) {
    // A variable that is set but empty still hides the file's value.
    if (const char* env = std::getenv(std::string(name).c_str())) return std::string(env);
    auto found = fileValues().find(name);
    if (found == fileValues().end()) return std::nullopt;
    return found->second;
}

void BuildSettings::Load(const std::filesystem::path& file) {
    readFile(file);
    if (auto id = checked(kAppId, &validAppId, "a decimal 32-bit number")) {
        uint32_t value = 0;
        // The result needs no check here, because validAppId has already parsed the same text in
        // full.
        std::from_chars(id->data(), id->data() + id->size(), value);
        SystemDefine::appId = value;
    }
    if (auto key = checked(kSigningKey, &validKey, "32 lower-case hexadecimal digits"))
        SystemDefine::key = *key;
    if (auto id = checked(kIOSAppId, &validText, "a text")) SystemDefine::IOSAppId = *id;
    if (auto secret = checked(kIOSClientSecret, &validSecret, "32 hexadecimal digits"))
        SystemDefine::IOSAppClientSecret = *secret;
    if (auto id = checked(kCrashReportAppId, &validText, "a text")) SystemDefine::crashReportAppId = *id;
    // Assigned on every Load: "1" turns the full log on, while "0", an unset or a rejected value
    // turns it off.
    SystemDefine::fullLog = checked(kFullLog, &validSwitch, "1 or 0").value_or("0") == "1";
    SystemDefine::serviceScheme = checked(kServiceScheme, &validScheme, "https or http").value_or("https");
    const auto host = [](std::string_view name) {
        // Without a valid host the service points at the local machine, so no request for it goes
        // to an outside server.
        return checked(name, &validHost, "a host name with an optional port").value_or("127.0.0.1");
    };
    SystemDefine::SetServiceHosts(host(kTelemetryHost), host(kErrorReportHost), host(kVersionHost),
                                  host(kPhotoHost), host(kSpeechHost));
}

}  // namespace tarvix::shell
