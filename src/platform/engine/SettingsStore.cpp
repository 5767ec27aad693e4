/*
 * Keeps typed settings in memory by key, reads them from a file on construction and writes them
 * back on Save. Load fills the map; an unreadable state either gets the file set aside through
 * MoveAside or blocks saving, so that Save does not overwrite content that was never read. Changes
 * only mark the store dirty, and Save writes nothing while it is clean. Shared keeps one store for
 * the application's data folder and SaveShared saves it if it exists.
 */
#include "platform/engine/SettingsStore.hpp"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/detail/AtomicFile.hpp"

namespace tarvix::engine {
namespace {

constexpr const char* kSharedFileName = "settings.tvs";

std::unique_ptr<SettingsStore>& SharedStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

constexpr int kAsideAttempts = 1000;  // "<file>.bad" to "<file>.bad1000"

// Looks at the link itself, so a symbolic link with a missing target counts as taken. Errors other
// than a missing file count as taken too, because the name cannot be shown to be free.
bool Exists(const std::filesystem::path& path) {
    std::error_code failure;
    std::filesystem::file_status status = std::filesystem::symlink_status(path, failure);
    return std::filesystem::exists(status) || (failure && failure != std::errc::no_such_file_or_directory);
}

// The first of "<file>.bad", "<file>.bad2", ... that does not exist yet; nothing when none of the
// first kAsideAttempts is free (or the names cannot be checked at all, as for an over-long path).
std::optional<std::filesystem::path> AsidePath(const std::filesystem::path& file) {
    for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
        std::filesystem::path aside = file;
        aside += attempt == 1 ? ".bad" : ".bad" + std::to_string(attempt);
        if (!Exists(aside)) return aside;
    }
    return std::nullopt;
}

// Keeps the bad file's content under `aside` while the file name stays: a hard link, else a copy
// (a folder or a special file is renamed instead, as it has no content to copy).
bool KeepAside(const std::filesystem::path& file, const std::filesystem::path& aside, bool regular,
               std::error_code& failure) {
    if (!regular) {
        std::filesystem::rename(file, aside, failure);
        return !failure;
    }
    // A hard link shares its content with the original name, so keeping the bad content relies on
    // Save replacing the file instead of writing into it. Neither the link nor the copy overwrites
    // an existing `aside`.
    std::filesystem::create_hard_link(file, aside, failure);
    if (!failure) return true;
    failure.clear();
    std::filesystem::copy_file(file, aside, failure);
    return !failure;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

// Works out the path on each call. When the data folder has changed, the old store is saved to its
// own file and dropped, which ends the life of references returned earlier, and a new store loads
// from the new place.
SettingsStore& SettingsStore::Shared() {
    std::filesystem::path file = std::filesystem::path(Application::PersistentDataPath()) / kSharedFileName;
    std::unique_ptr<SettingsStore>& store = SharedStore();
    if (store && store->File() != file) {
        store->Save();
        store.reset();
    }
    if (!store) store = std::make_unique<SettingsStore>(file);
    return *store;
}

// With no shared store there is nothing to write, which counts as success.
bool SettingsStore::SaveShared() { return SharedStore() ? SharedStore()->Save() : true; }

void SettingsStore::Load() {
    std::error_code failure;
    std::filesystem::file_status status = std::filesystem::status(m_file, failure);
    // A missing file is the normal first start and leaves the store empty. Any other failure
    // blocks saving, because a file with good settings may be there.
    if (failure || !std::filesystem::exists(status)) {
        if (failure && failure != std::errc::no_such_file_or_directory) {
            m_loadError = "settings file '" + m_file.string() + "' cannot be checked: " + failure.message();
            m_saveBlocked = m_loadError;
            EngineLog::LogError(m_loadError);
        }
        return;
    }
    if (!std::filesystem::is_regular_file(status)) {
        // A folder, a FIFO or a device: never opened (a FIFO would block), set aside like a bad file.
        m_loadError = "settings path '" + m_file.string() + "' is not a regular file";
        // Comes before the log call because MoveAside adds the outcome to m_loadError. False makes
        // it rename the path, which leaves the name free for the new settings file.
        MoveAside(false);
        EngineLog::LogError(m_loadError);
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input and not `text`: an empty file makes the insertion set the fail bit on
    // `text`, yet it is no read error and goes on to the parser.
    if (!in || in.bad()) {
        m_loadError = "settings file '" + m_file.string() + "' cannot be read";
        m_saveBlocked = m_loadError;
        EngineLog::LogError(m_loadError);
        return;
    }
    detail::ParsedSettings parsed = detail::ParseSettings(text.str(), m_file.string());
    // Taken over even when the parser reports an error, and before MoveAside, which counts these
    // settings and saves them as the new file.
    m_settings = std::move(parsed.settings);
    if (parsed.error.empty()) return;
    m_loadError = "settings file did not parse: " + parsed.error;
    MoveAside(true);
    EngineLog::LogError(m_loadError);
}

void SettingsStore::MoveAside(bool regular) {
    std::optional<std::filesystem::path> aside = AsidePath(m_file);
    std::error_code failure;
    // If no name is free or the content cannot be kept, saving stays blocked and the bad file
    // remains where it is.
    if (!aside || !KeepAside(m_file, *aside, regular, failure)) {
        m_saveBlocked = "the unreadable settings file '" + m_file.string() + "' could not be set aside (" +
                        (aside ? failure.message() : "no free name for it") + ")";
        m_loadError += "; " + m_saveBlocked;
        return;
    }
    m_loadError += "; kept it as '" + aside->string() + "' and went on with the " +
                   std::to_string(m_settings.size()) + " settings read before the fault";
    // The recovered settings replace the bad file at once, so a crash or a quit without a save
    // keeps them.
    m_dirty = true;
    // Depends on the dirty mark above; without it Save would return true without writing.
    Save();
}

template <class T>
const T* SettingsStore::Find(std::string_view key) const {
    // Gives null for a missing key and also for a value of another type. After SetFloat(key, 2.5),
    // GetInt(key, 7) returns 7 although HasKey(key) is true.
    auto it = m_settings.find(key);
    return it == m_settings.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::Set(std::string_view key, detail::SettingValue value) {
    auto it = m_settings.find(key);
    if (it == m_settings.end()) {
        m_settings.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

bool SettingsStore::HasKey(std::string_view key) const { return m_settings.find(key) != m_settings.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = m_settings.find(key);
    // Deleting an absent key leaves the dirty mark alone, so it causes no write.
    if (it == m_settings.end()) return;
    m_settings.erase(it);
    m_dirty = true;
}

void SettingsStore::DeleteAll() {
    if (m_settings.empty()) return;
    m_settings.clear();
    m_dirty = true;
}

bool SettingsStore::Save() {
    // Comes before the blocked check, so a store without changes reports success even when saving
    // is blocked.
    if (!m_dirty) return true;
    if (!m_saveBlocked.empty()) {
        EngineLog::LogError("settings not saved: " + m_saveBlocked);
        return false;
    }
    std::string error;
    // On failure the dirty mark stays set, so the next Save tries again with the same settings.
    if (!detail::ReplaceFileAtomically(m_file, detail::WriteSettings(m_settings), error)) {
        EngineLog::LogError("settings not saved: " + error);
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace tarvix::engine
