// BuildSettings: the values a build supplies at start (publisher ids, signing key, client secret,
// service hosts), read from a settings file under the data folder or from the environment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix::shell {

// The file is "<dataPath>/build-settings.txt" (format: docs/formats.md, "Build settings"); every
// name can also come from the environment variable of the same name, which wins over the file.
// Secret values are never logged: a bad value is reported by name only. Main thread only.
class BuildSettings {
public:
    BuildSettings() = delete;

    // Setting names.
    static constexpr std::string_view kAppId = "TARVIX_APP_ID";                       // decimal, 32-bit
    static constexpr std::string_view kSigningKey = "TARVIX_SIGNING_KEY";             // 32 lower-case hex
    static constexpr std::string_view kIOSAppId = "TARVIX_IOS_APP_ID";                // text
    static constexpr std::string_view kIOSClientSecret = "TARVIX_IOS_CLIENT_SECRET";  // 32 hex
    static constexpr std::string_view kTelemetryHost = "TARVIX_TELEMETRY_HOST";
    static constexpr std::string_view kErrorReportHost = "TARVIX_ERROR_REPORT_HOST";
    static constexpr std::string_view kVersionHost = "TARVIX_VERSION_HOST";
    static constexpr std::string_view kPhotoHost = "TARVIX_PHOTO_HOST";
    static constexpr std::string_view kSpeechHost = "TARVIX_SPEECH_HOST";
    static constexpr std::string_view kServiceScheme = "TARVIX_SERVICE_SCHEME";          // "https" or "http"
    static constexpr std::string_view kCrashReportAppId = "TARVIX_CRASH_REPORT_APP_ID";  // text
    static constexpr std::string_view kFullLog = "TARVIX_FULL_LOG";                      // "1" or "0"
    static constexpr std::string_view kAesKey = "TARVIX_AES_KEY";  // text: the scripts' default AES key

    static std::filesystem::path DefaultFile();

    // Reads the file (a missing file is no error) and applies every setting to SystemDefine.
    // Malformed lines and invalid values are logged as errors naming the line or the setting.
    static void Load(const std::filesystem::path& file = DefaultFile());

    // The value of one setting after Load: the environment first, then the file.
    static std::optional<std::string> Get(std::string_view name);
};

}  // namespace tarvix::shell
