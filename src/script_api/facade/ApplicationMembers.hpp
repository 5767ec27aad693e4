// ApplicationMembers: the script facade's members for local folders, application state, logging,
// time, bit operations and the members that do nothing or answer a constant.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/List.hpp"
#include "platform/core/Var.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class ApplicationMembers {
public:
    ApplicationMembers() = delete;

    // A script-owned flag; the framework neither reads nor changes it.
    static bool smapShow();
    static void setSmapShow(bool value);

    // Folders at the persistent data folder, "//" and the path (LocalPath refuses paths that leave it).
    static void CreateDir(const std::string& path);
    // Names of the regular files directly inside; an empty list when the folder does not exist.
    static core::Ref<core::List<core::NullableString>> GetDirFile(const std::string& path);

    // The text under the key in the persistent key-value store.
    static void SetLocalData(const std::string& key, const std::string& value);
    // Logs "Export2lua.SetLogType" and the type's name, then filters the engine log to that type.
    static void SetLogType(int32_t type);
    static void ApplicationQuit();
    static float GetTime();
    // The millisecond part (0 to 999) of the current time.
    static int32_t GetDateTime();
    static uint64_t GetRealTime();
    // The frame-rate meter's last figure.
    static float GetFpsCount();
    static uint32_t AndOperation(uint32_t a, uint32_t b);
    static uint32_t OrOperation(uint32_t a, uint32_t b);
    static bool IsNull(const core::Var& value);
    // False when either is nil; else the native match of `haystack` against the pattern `needle`.
    static bool EasyMatch(const core::Var& needle, const core::Var& haystack);

    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
