// SettingsStore: the persistent key-value settings (integers, floats and texts by key).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/detail/SettingsFormat.hpp"

namespace tarvix::engine {

// Values live in memory; Save writes them all to the file by atomic replacement, so a crash or a kill
// at any moment keeps every key of the last completed Save. A key holds one kind of value; setting
// another kind replaces it, and a getter of another kind answers its default.
//
// A file that does not parse is kept aside as "<file>.bad" (or "<file>.bad2", ... up to ".bad1000"),
// never overwritten, and the records read before the fault are written back at once; a path that is
// no regular file (a folder, a FIFO) is set aside unopened. The error (file, line and column) is
// logged and kept in LoadError(). Main thread only.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);

    // The application's store, "settings.tvs" in Application::PersistentDataPath(), opened on first
    // use; when that folder has changed it saves the old store and opens the new one.
    static SettingsStore& Shared();
    // Saves the application's store when it was opened; true when there was nothing to do.
    static bool SaveShared();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when anything changed since the last load or save. On failure logs the error,
    // keeps the values in memory and returns false.
    bool Save();

    const std::filesystem::path& File() const { return m_file; }
    // Why the file did not load cleanly; empty when it did or did not exist.
    const std::string& LoadError() const { return m_loadError; }

private:
    void Load();
    void MoveAside(bool regular);
    void Set(std::string_view key, detail::SettingValue value);
    template <class T>
    const T* Find(std::string_view key) const;

    std::filesystem::path m_file;    // where Save writes
    detail::SettingsMap m_settings;  // the current values
    std::string m_loadError;         // see LoadError
    std::string m_saveBlocked;       // why Save must not replace the file; empty when it may
    bool m_dirty = false;            // changed since the last load or save
};

}  // namespace tarvix::engine
