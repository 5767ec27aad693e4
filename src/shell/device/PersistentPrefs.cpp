// PersistentPrefs: forwarders to the engine's settings store.

#include "shell/device/PersistentPrefs.hpp"

#include "platform/engine/SettingsStore.hpp"

namespace tarvix::shell {

using engine::SettingsStore;

// Passes each operation straight to the engine's shared settings store. The class holds no state
// or cache of its own, so a read reflects what the store holds at that moment, including values
// set by code that uses the store directly.
void PersistentPrefs::SetInt(std::string_view key, int32_t value) {
    SettingsStore::Shared().SetInt(key, value);
}
int32_t PersistentPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return SettingsStore::Shared().GetInt(key, defaultValue);
}
void PersistentPrefs::SetString(std::string_view key, std::string_view value) {
    SettingsStore::Shared().SetString(key, value);
}
// Returns an owned string, so the result stays valid after the text behind defaultValue is gone.
std::string PersistentPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return SettingsStore::Shared().GetString(key, defaultValue);
}
void PersistentPrefs::SetFloat(std::string_view key, float value) {
    SettingsStore::Shared().SetFloat(key, value);
}
float PersistentPrefs::GetFloat(std::string_view key, float defaultValue) {
    return SettingsStore::Shared().GetFloat(key, defaultValue);
}
bool PersistentPrefs::HasKey(std::string_view key) { return SettingsStore::Shared().HasKey(key); }
void PersistentPrefs::DeleteKey(std::string_view key) { SettingsStore::Shared().DeleteKey(key); }
void PersistentPrefs::DeleteAll() { SettingsStore::Shared().DeleteAll(); }
// The setters and deletes here do not call this, so a caller that needs a save at a certain point
// must ask for it.
void PersistentPrefs::Save() { SettingsStore::SaveShared(); }

}  // namespace tarvix::shell
