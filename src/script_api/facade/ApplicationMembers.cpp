// ApplicationMembers: members computed here or forwarded to the engine layer and the native library.
#include "script_api/facade/ApplicationMembers.hpp"

#include <chrono>
#include <filesystem>

#include "platform/core/Convert.hpp"
#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Time.hpp"
#include "platform/native/common/Easy.hpp"
#include "script_api/globals/LocalPath.hpp"
#include "shell/device/PersistentPrefs.hpp"
#include "shell/diagnostics/FPSUtil.hpp"

namespace tarvix::script_api {

namespace {

namespace fs = std::filesystem;

// The flag is a function-local static: it starts as true on the first call and lasts until the
// process ends. Returning a reference gives the getter and the setter the same storage.
bool& smapShowFlag() {
    static bool flag = true;
    return flag;
}

// Builds the failure and leaves the throw to the caller. The system's reason follows a colon, as
// in "CreateDir 'a/b' failed: Permission denied".
core::Exception fileSystemFailure(const std::string& what, const std::error_code& error) {
    return core::Exception("IOException", what + ": " + error.message());
}

// Members that take any arguments and do nothing, or answer a constant.
void nothing() {}
// The digit in a name is the number of arguments taken. Separate names instead of overloads let
// addMembers pass a plain function address, and core::Var parameters accept script values of
// different types, nil included.
void nothing1(const core::Var&) {}
void nothing2(const core::Var&, const core::Var&) {}
void nothing3(const core::Var&, const core::Var&, const core::Var&) {}
void nothing4(const core::Var&, const core::Var&, const core::Var&, const core::Var&) {}
bool yes() { return true; }
bool no() { return false; }
bool no1(const core::Var&) { return false; }
bool no2(const core::Var&, const core::Var&) { return false; }
int32_t zero1(const core::Var&) { return 0; }

}  // namespace

bool ApplicationMembers::smapShow() { return smapShowFlag(); }
void ApplicationMembers::setSmapShow(bool value) { smapShowFlag() = value; }

// Missing parents are created too: for "a/b/c" with only "a" present, both "b" and "c" are made. A
// folder that already exists is a quiet success, so scripts may call this repeatedly.
void ApplicationMembers::CreateDir(const std::string& path) {
    const fs::path folder = LocalPath::resolve(path);
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    // The is_directory test may have left an error for the missing folder. This call clears it on
    // success, so the check below sees only the outcome of the creation.
    fs::create_directories(folder, error);
    if (error) throw fileSystemFailure("CreateDir '" + path + "' failed", error);
}

core::Ref<core::List<core::NullableString>> ApplicationMembers::GetDirFile(const std::string& path) {
    const fs::path folder = LocalPath::resolve(path);
    auto names = core::MakeRef<core::List<core::NullableString>>();
    std::error_code error;
    // A path that names a file, or one that cannot be examined, also ends here with the empty list
    // rather than a null reference.
    if (!fs::is_directory(folder, error)) return names;
    // The error-code forms of the constructor and of increment end the loop on a failure, and the
    // check after it then throws instead of returning a partial list. Names come in the iterator's
    // order, which is unspecified, so a caller that needs an order must sort them.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (entry->is_regular_file()) names->Add(entry->path().filename().string());
    if (error) throw fileSystemFailure("GetDirFile '" + path + "' failed", error);
    return names;
}

void ApplicationMembers::SetLocalData(const std::string& key, const std::string& value) {
    shell::PersistentPrefs::SetString(key, value);
}

void ApplicationMembers::SetLogType(int32_t type) {
    const auto logType = static_cast<engine::LogType>(type);
    // Logged before the filter changes, so the new filter cannot suppress the line that announces
    // it.
    engine::EngineLog::Log("Export2lua.SetLogType" + engine::EngineLog::TypeName(logType));
    engine::EngineLog::SetFilter(logType);
}

void ApplicationMembers::ApplicationQuit() { engine::Application::Quit(); }
float ApplicationMembers::GetTime() { return engine::Time::RealtimeSinceStartup(); }

// Takes the remainder of the milliseconds since the epoch: 1700000000123 gives 123. The remainder
// is taken on the wide count and only then narrowed, so the cast cannot overflow. The value starts
// again at 0 every second, so two readings alone do not give a longer time span.
int32_t ApplicationMembers::GetDateTime() {
    using namespace std::chrono;
    return static_cast<int32_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() %
                                1000);
}

uint64_t ApplicationMembers::GetRealTime() { return native::Easy::GetRealTime(); }
float ApplicationMembers::GetFpsCount() { return static_cast<float>(shell::FPSUtil::GetCurFps()); }
// Works on unsigned 32-bit values: 6 and 3 give 2 here and 7 in OrOperation.
uint32_t ApplicationMembers::AndOperation(uint32_t a, uint32_t b) { return a & b; }
uint32_t ApplicationMembers::OrOperation(uint32_t a, uint32_t b) { return a | b; }
bool ApplicationMembers::IsNull(const core::Var& value) { return value.IsNull(); }

// The nil test comes before the text conversion, so a nil is never matched as text; two nils give
// false as well. Other values are compared by their text form.
bool ApplicationMembers::EasyMatch(const core::Var& needle, const core::Var& haystack) {
    if (needle.IsNull() || haystack.IsNull()) return false;
    return native::Easy::Match(core::Convert::ToText(needle), core::Convert::ToText(haystack));
}

// The quoted names are what scripts call, so they must stay even if a C++ function is renamed. A
// stub is picked by its argument count and its answer; setAdjustEvent is bound to two of them and
// so takes either one or four arguments. IsIOSZhiGou is the one stub that answers true.
void ApplicationMembers::addMembers(Export2LuaBinder& cls) {
    cls.staticProperty<"smapShow", &smapShow, &setSmapShow>()
        .staticMethod<"CreateDir", &CreateDir>()
        .staticMethod<"GetDirFile", &GetDirFile>()
        .staticMethod<"SetLocalData", &SetLocalData>()
        .staticMethod<"SetLogType", &SetLogType>()
        .staticMethod<"ApplicationQuit", &ApplicationQuit>()
        .staticMethod<"Break", &nothing>()
        .staticMethod<"GetTime", &GetTime>()
        .staticMethod<"GetDateTime", &GetDateTime>()
        .staticMethod<"GetRealTime", &GetRealTime>()
        .staticMethod<"GetFpsCount", &GetFpsCount>()
        .staticMethod<"AndOperation", &AndOperation>()
        .staticMethod<"OrOperation", &OrOperation>()
        .staticMethod<"IsNull", &IsNull>()
        .staticMethod<"EasyMatch", &EasyMatch>()
        // Members without effect on this platform.
        .staticMethod<"SetTargetTip", &nothing3>()
        .staticMethod<"ClearAllLocalNotifications", &nothing>()
        .staticMethod<"StartFish", &nothing1>()
        .staticMethod<"StopFish", &nothing>()
        .staticMethod<"SetNextFishAct", &nothing1>()
        .staticMethod<"SetFuncType", &nothing2>()
        .staticMethod<"AFRigLogWithJson", &nothing2>()
        .staticMethod<"getAvatar", &nothing1>()
        .staticMethod<"PlayerSelectPicCallBack", &nothing1>()
        .staticMethod<"SetVisibleGlobalId", &nothing2>()
        .staticMethod<"RegPayPayBack", &nothing1>()
        .staticMethod<"SDKAddCreateLinkHandle", &nothing1>()
        .staticMethod<"IOSSDKAddInitSucHandle", &nothing1>()
        .staticMethod<"IOSSDKAddLoginSucHandle", &nothing1>()
        .staticMethod<"IOSSDKAddLogoutSucHandle", &nothing1>()
        .staticMethod<"IOSSDKAddIdentityBindCheckHandle", &nothing1>()
        .staticMethod<"IOSSDKAddBindIdentityNoHandle", &nothing1>()
        .staticMethod<"IOSSDKRegister", &nothing2>()
        .staticMethod<"IOSSDKLogin", &nothing2>()
        .staticMethod<"IOSSDKLogout", &nothing>()
        .staticMethod<"IOSSDKShowUserCenter", &nothing>()
        .staticMethod<"IOSSDKFindPassWord", &nothing>()
        .staticMethod<"IOSSDKCheckIdentityNoBind", &nothing>()
        .staticMethod<"IOSSDKBindIdentityNo", &nothing2>()
        .staticMethod<"IOSSetPackageInCheck", &nothing1>()
        .staticMethod<"setAdjustEvent", &nothing1, &nothing4>()
        .staticMethod<"customerServiceCenter", &nothing>()
        .staticMethod<"deleteMember", &nothing>()
        .staticMethod<"goToStar", &nothing>()
        .staticMethod<"createLinking", &nothing2>()
        .staticMethod<"deleteLinking", &nothing2>()
        .staticMethod<"setPushEnable", &nothing1>()
        .staticMethod<"setNightPushEnable", &nothing1>()
        .staticMethod<"setLocalPushEnable", &nothing1>()
        .staticMethod<"setLocalPushBuilder", &nothing3>()
        .staticMethod<"closeLocalPush", &nothing1>()
        .staticMethod<"IsIOSZhiGou", &yes>()
        .staticMethod<"IsIPhone", &no>()
        .staticMethod<"MarkScoreAppInIOS", &no1>()
        .staticMethod<"IOSGetisInCheck", &no>()
        .staticMethod<"getIsLinked", &no2>()
        .staticMethod<"GetPushState", &zero1>();
}

}  // namespace tarvix::script_api
