// PersistentPrefs: every framework read and write of the persistent key-value store goes here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvix::shell {

// Forwards to the engine's shared settings store; getters answer their default for a missing key.
// Main thread only.
class PersistentPrefs {
public:
    PersistentPrefs() = delete;

    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace tarvix::shell
