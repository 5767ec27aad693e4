// SdkMembers: forwards to the SDK interface, the device utility, the push service and the entry
// component.

#include "script_api/device/SdkMembers.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Var.hpp"
#include "platform/device/CrashReporter.hpp"
#include "platform/device/JavaBridge.hpp"
#include "platform/device/PushService.hpp"
#include "platform/engine/EngineObject.hpp"
#include "platform/engine/GuiUtility.hpp"
#include "platform/native/common/Easy.hpp"
#include "shell/anchors/LogicManager.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/JavaCalls.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/entry/Main.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/util/Util.hpp"

// Passes script calls on to the SDK, Java, push and engine objects, and turns their events back
// into script calls. A handler wraps the script function in a lambda that holds it by value, so
// the function stays referenced as long as the event keeps the lambda. Role data and uploads stop
// early unless SystemDefine::usingSdk is set; login, logout, exit, permission and user centre
// calls go to the SDK regardless. Device queries go through AndroidTool or straight to the Java
// bridge, except the processor name, which is read from a child process started with this
// environment. The binder list at the end decides which members scripts can see.
extern char** environ;

namespace tarvix::script_api {
namespace {

using shell::AndroidTool;
using shell::RuvoSDKInterface;
using shell::SystemDefine;

shell::RuvoSDKInterface& sdk() { return RuvoSDKInterface::Instance(); }

// An absent value becomes an empty Var, not an empty string, so a handler can tell a login without
// a user id from one whose id is the empty text.
core::Var text(const std::optional<std::string>& value) { return value ? core::Var(*value) : core::Var(); }

// The function is dereferenced unchecked: each SDKAdd... method and RegisteStatusBarOriEvent turns
// a null function away before it subscribes. The span points into the caller's braced list, which
// lasts only until the call returns.
void callScript(const SdkMembers::Function& function, std::initializer_list<core::Var> args = {}) {
    function->call(std::span<const core::Var>(args.begin(), args.size()));
}

// Shared by SDKLog and SDKLogWithExt so that both fill the same ten fields. The extension is not
// set here and keeps its default unless the caller sets it. Several neighbouring parameters have
// the same type, so swapped arguments would still compile.
shell::ExtraGameData roleData(int32_t type, const std::string& roleId, const std::string& roleName,
                              const std::string& roleLevel, int32_t serverId, const std::string& serverName,
                              int32_t coinNum, const std::string& roleCreateTime,
                              const std::string& roleLevelUpTime, int32_t vip) {
    shell::ExtraGameData data;
    data.dataType = type;
    data.roleId = roleId;
    data.roleName = roleName;
    data.roleLevel = roleLevel;
    data.serverId = serverId;
    data.serverName = serverName;
    data.coinNum = coinNum;
    data.roleCreateTime = roleCreateTime;
    data.roleLevelUpTime = roleLevelUpTime;
    data.vip = vip;
    return data;
}

// Standard output of a program run without a shell; the empty text on any failure.
std::string commandOutput(const char* program, const char* argument) {
    int pipeEnds[2];
    // No descriptor is open yet at this point, so this return has nothing to release.
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added: its standard output becomes the
    // write end of the pipe, then it closes the read end, which only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t child = 0;
    // The program is looked up along PATH and receives the argument as it stands, with no shell to
    // split or expand it. The result is zero or an error number, and a child exists only when it
    // is zero.
    int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end before reading. While that end stayed open, the
    // read below would never report the end of the data and the loop would hang.
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[256];
        ssize_t count = 0;
        // Reading comes before waitpid on purpose: a child that fills the pipe blocks until
        // someone reads, so waiting for its exit first could block both sides.
        while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
            output.append(buffer, static_cast<size_t>(count));
    }
    close(pipeEnds[0]);
    // Without a child there is nothing to wait for, so this return must come before waitpid, but
    // after the read end is closed.
    if (spawned != 0) return {};
    int status = 0;
    // Collects the exit status, which also keeps the finished child from staying behind as a
    // zombie process.
    waitpid(child, &status, 0);
    // Text from a program that was killed by a signal or exited with a code other than zero is
    // thrown away, even if some of it was read.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::string joined;
    // Line breaks are dropped everywhere, not just at the end: "ab\ncd\n" becomes "abcd".
    for (char c : output) {
        if (c != '\n' && c != '\r') joined += c;
    }
    return joined;
}

}  // namespace

void SdkMembers::SDKAddInitSucHandle(Function function) {
    if (function) sdk().OnInitSuc.Add([function] { callScript(function); });
}

void SdkMembers::SDKAddLoginSucHandle(Function function) {
    if (!function) return;
    // The script receives channel, user id and user name, in that order. The channel is read when
    // the event fires, not when the handler is added.
    sdk().OnLoginSuc.Add([function](const shell::LoginResult& result) {
        callScript(function,
                   {core::Var(shell::Util::GetChannel()), text(result.userId), text(result.username)});
    });
}

void SdkMembers::SDKAddSwitchSucHandle(Function function) {
    if (!function) return;
    // The arguments match those of the login handler, so a script can use one function for both
    // events.
    sdk().OnSwitchSuc.Add([function](const shell::LoginResult& result) {
        callScript(function,
                   {core::Var(shell::Util::GetChannel()), text(result.userId), text(result.username)});
    });
}

void SdkMembers::SDKAddLogoutHandle(Function function) {
    if (function) sdk().OnLogout.Add([function] { callScript(function); });
}

void SdkMembers::SDKAddPaySucHandle(Function function) {
    if (function) sdk().OnPaySuc.Add([function] { callScript(function); });
}

void SdkMembers::SDKAddOnPermissionSucHandle(Function function) {
    if (!function) return;
    // Replace keeps only the newest handler. Passing null returns earlier and so does not remove
    // the handler that is already set.
    sdk().OnRequestPermissionSuc.Replace(
        [function](int32_t code) { callScript(function, {core::Var(code)}); });
}

void SdkMembers::SDKLogin() { sdk().Login(); }
void SdkMembers::SDKLogout() { sdk().Logout(); }
bool SdkMembers::SDKExit() { return sdk().SDKExit(); }

// Fills only the type and the two server fields; the role fields keep the defaults of
// ExtraGameData.
void SdkMembers::SDKLogSelectServer(int32_t serverId, const std::string& serverName) {
    if (!SystemDefine::usingSdk) return;
    shell::ExtraGameData data;
    data.dataType = shell::ExtraGameData::TYPE_SELECT_SERVER;
    data.serverId = serverId;
    data.serverName = serverName;
    sdk().SubmitExtraData(data);
}

// The type goes into dataType unchecked, so its meaning is a matter between the script and the SDK
// interface.
void SdkMembers::SDKLog(int32_t type, const std::string& roleId, const std::string& roleName,
                        const std::string& roleLevel, int32_t serverId, const std::string& serverName,
                        int32_t coinNum, const std::string& roleCreateTime,
                        const std::string& roleLevelUpTime, int32_t vip) {
    if (!SystemDefine::usingSdk) return;
    sdk().SubmitExtraData(roleData(type, roleId, roleName, roleLevel, serverId, serverName, coinNum,
                                   roleCreateTime, roleLevelUpTime, vip));
}

void SdkMembers::SDKLogWithExt(int32_t type, const std::string& roleId, const std::string& roleName,
                               const std::string& roleLevel, int32_t serverId, const std::string& serverName,
                               int32_t coinNum, const std::string& roleCreateTime,
                               const std::string& roleLevelUpTime, int32_t vip,
                               const std::string& extension) {
    if (!SystemDefine::usingSdk) return;
    shell::ExtraGameData data = roleData(type, roleId, roleName, roleLevel, serverId, serverName, coinNum,
                                         roleCreateTime, roleLevelUpTime, vip);
    // Set after the shared fields and before submitting; this is the one difference from SDKLog.
    data.extension = extension;
    sdk().SubmitExtraData(data);
}

void SdkMembers::SDKUploadRegister(const std::string& userId, int32_t time) {
    if (SystemDefine::usingSdk) sdk().UploadRegister(userId, time);
}

void SdkMembers::SDKUploadLogin(const std::string& userId, const std::string& roleId, int32_t time) {
    if (SystemDefine::usingSdk) sdk().UploadLogin(userId, roleId, time);
}

// The server id is text here and in SDKUploadRoleUpgrade, but a number in SDKLog and
// SDKLogSelectServer.
void SdkMembers::SDKUploadRoleCreate(const std::string& userId, const std::string& roleId,
                                     const std::string& roleName, const std::string& serverId, int32_t time) {
    if (SystemDefine::usingSdk) sdk().UploadRoleCreate(userId, roleId, roleName, serverId, time);
}

void SdkMembers::SDKUploadRoleUpgrade(const std::string& userId, const std::string& roleId,
                                      const std::string& roleLevel, const std::string& serverId,
                                      int32_t time) {
    if (SystemDefine::usingSdk) sdk().UploadRoleUpgrade(userId, roleId, roleLevel, serverId, time);
}

// Amount and time are handed on as given, with no conversion or range check at this level.
void SdkMembers::SDKUploadCharge(const std::string& userId, const std::string& roleId,
                                 const std::string& orderId, int32_t amount, int32_t payTime) {
    if (SystemDefine::usingSdk) sdk().UploadCharge(userId, roleId, orderId, amount, payTime);
}

void SdkMembers::SDKUploadEvent(const std::string& event, int32_t time) {
    if (SystemDefine::usingSdk) sdk().UploadEvent(event, time);
}

void SdkMembers::requestPermission(int32_t code, const std::string& permissions) {
    sdk().RequestPermission(code, permissions);
}

// Runs the SDK's Init only where bPingIOS is set; elsewhere the call does nothing and the script
// is not told.
void SdkMembers::InitIapBuy() {
    if (SystemDefine::bPingIOS) sdk().Init();
}

bool SdkMembers::HasUserCenter() { return sdk().HasUserCenter(); }
void SdkMembers::ShowUserCenter() { sdk().ShowUserCenter(); }

bool SdkMembers::IsSimulate() { return AndroidTool::instance().SDKCallBool("isEmulator"); }
// The script names the Java method itself. The three level queries below are the same call with a
// fixed name.
int32_t SdkMembers::CallAndroidToolsInt(const std::string& method) {
    return AndroidTool::instance().SDKCallInt(method);
}
int32_t SdkMembers::GetWifiLevel() { return AndroidTool::instance().SDKCallInt("GetWifiLevel"); }
// The Java name differs from the script name, so renaming one side must not touch the other.
int32_t SdkMembers::GetBatteryLevel() { return AndroidTool::instance().SDKCallInt("GetCurBatteryVal"); }
int32_t SdkMembers::GetMobilePhoneNetWorkLevel() {
    return AndroidTool::instance().SDKCallInt("GetMobilePhoneNetWorkLevel");
}

void SdkMembers::InitPhoneStateListener() {
    device::JavaBridge& bridge = device::JavaBridge::Current();
    // The listener call takes the current activity as its only argument, read afresh from the
    // player class on each call.
    device::JavaValue activity =
        bridge.GetStatic(device::kPlayerClass, "currentActivity", device::JavaType::Object);
    std::vector<device::JavaValue> args = {activity};
    bridge.CallStatic(AndroidTool::kDeviceUtil, "InitPhoneStateListener", args, device::JavaType::Void);
}

bool SdkMembers::MarkScoreAppInAZ(const std::string& appId, const std::string& storePackage) {
    // The order must match the Java method's parameters: context, application id, store package.
    std::vector<device::JavaValue> args = {AndroidTool::instance().aContext(), appId, storePackage};
    device::JavaBridge::Current().CallStatic(AndroidTool::kDeviceUtil, "LaunchAppDetail", args,
                                             device::JavaType::Void);
    // The Java method returns nothing, so true says only that the call raised no failure, not that
    // a page was opened.
    return true;
}

// Puts the URL in the place of the application id and leaves the package empty, so a change to
// MarkScoreAppInAZ also changes this member. Its true result is dropped.
void SdkMembers::OpenUrl(const std::string& url) { MarkScoreAppInAZ(url, ""); }

// Nothing is cached: each call starts a process and blocks until it ends, so a script should keep
// the answer.
std::string SdkMembers::GetCpuName() { return commandOutput("getprop", "ro.board.platform"); }

std::string SdkMembers::GetCpuBuildName() {
    // A failed field read and a missing value both end as the empty text, so the script never sees
    // an error from here.
    try {
        return shell::AsText(device::JavaBridge::Current().GetStatic("android.os.Build", "HARDWARE",
                                                                     device::JavaType::String))
            .value_or("");
    } catch (const std::exception&) {
        return {};
    }
}

int64_t SdkMembers::GetSystemTotalMemeorySizeKB() { return native::Easy::GetSystemTotalMemeorySizeKB(); }

bool SdkMembers::CopyText(const std::string& value) {
    engine::GuiUtility::SetSystemCopyBuffer(value);
    return true;
}

void SdkMembers::ClearNotificationById(int32_t id) { device::PushService::Current().ClearNotification(id); }

// Same as RigGuide with a mark number of 0.
void SdkMembers::Rig(int32_t mark, const std::string& markValue, int32_t state) {
    RigGuide(mark, markValue, state, 0);
}

void SdkMembers::RigGuide(int32_t mark, const std::string& markValue, int32_t state, int32_t markNum) {
    // Marks sent while the entry component does not exist, or after it was destroyed, are dropped
    // silently.
    if (engine::EngineObject::IsAlive(shell::Main::main))
        shell::Main::main->Rig(mark, markValue, state, markNum);
}

// The same value that login and switch handlers receive as their first argument.
std::string SdkMembers::GetSPID() { return shell::Util::GetChannel(); }

// The number is the enum's own value, the same numbering that handlers of RegisteStatusBarOriEvent
// receive.
int32_t SdkMembers::GetStatusBarOri() { return static_cast<int32_t>(SystemDefine::curDeviceOrientation); }

void SdkMembers::RegisteStatusBarOriEvent(Function function) {
    if (!function) return;
    AndroidTool::fAndroidOrientationChange.Add([function](engine::DeviceOrientation orientation) {
        callScript(function, {core::Var(static_cast<int32_t>(orientation))});
    });
}

// Both ids are kept for the rest of the program, but crash reports are tagged with the character
// id alone.
void SdkMembers::SetAccountCharId(const std::string& accountId, const std::string& charId) {
    shell::LogicManager::sAccountId = accountId;
    shell::LogicManager::sCharID = charId;
    device::CrashReporter::Current().SetUserId(charId);
}

// The quoted names are what scripts call. A C++ method can be renamed as long as its string stays,
// and a new member is invisible to scripts until it is listed here.
void SdkMembers::addMembers(Export2LuaBinder& cls) {
    cls.staticMethod<"SDKAddInitSucHandle", &SDKAddInitSucHandle>()
        .staticMethod<"SDKAddLoginSucHandle", &SDKAddLoginSucHandle>()
        .staticMethod<"SDKAddSwitchSucHandle", &SDKAddSwitchSucHandle>()
        .staticMethod<"SDKAddLogoutHandle", &SDKAddLogoutHandle>()
        .staticMethod<"SDKAddPaySucHandle", &SDKAddPaySucHandle>()
        .staticMethod<"SDKAddOnPermissionSucHandle", &SDKAddOnPermissionSucHandle>()
        .staticMethod<"SDKLogin", &SDKLogin>()
        .staticMethod<"SDKLogout", &SDKLogout>()
        .staticMethod<"SDKExit", &SDKExit>()
        .staticMethod<"SDKLogSelectServer", &SDKLogSelectServer>()
        .staticMethod<"SDKLog", &SDKLog>()
        .staticMethod<"SDKLogWithExt", &SDKLogWithExt>()
        .staticMethod<"SDKUploadRegister", &SDKUploadRegister>()
        .staticMethod<"SDKUploadLogin", &SDKUploadLogin>()
        .staticMethod<"SDKUploadRoleCreate", &SDKUploadRoleCreate>()
        .staticMethod<"SDKUploadRoleUpgrade", &SDKUploadRoleUpgrade>()
        .staticMethod<"SDKUploadCharge", &SDKUploadCharge>()
        .staticMethod<"SDKUploadEvent", &SDKUploadEvent>()
        .staticMethod<"requestPermission", &requestPermission>()
        .staticMethod<"InitIapBuy", &InitIapBuy>()
        .staticMethod<"HasUserCenter", &HasUserCenter>()
        .staticMethod<"ShowUserCenter", &ShowUserCenter>()
        .staticMethod<"IsSimulate", &IsSimulate>()
        .staticMethod<"CallAndroidToolsInt", &CallAndroidToolsInt>()
        .staticMethod<"GetWifiLevel", &GetWifiLevel>()
        .staticMethod<"GetBatteryLevel", &GetBatteryLevel>()
        .staticMethod<"GetMobilePhoneNetWorkLevel", &GetMobilePhoneNetWorkLevel>()
        .staticMethod<"InitPhoneStateListener", &InitPhoneStateListener>()
        .staticMethod<"MarkScoreAppInAZ", &MarkScoreAppInAZ>()
        .staticMethod<"OpenUrl", &OpenUrl>()
        .staticMethod<"GetCpuName", &GetCpuName>()
        .staticMethod<"GetCpuBuildName", &GetCpuBuildName>()
        .staticMethod<"GetSystemTotalMemeorySizeKB", &GetSystemTotalMemeorySizeKB>()
        .staticMethod<"CopyText", &CopyText>()
        .staticMethod<"ClearNotificationById", &ClearNotificationById>()
        .staticMethod<"Rig", &Rig>()
        .staticMethod<"RigGuide", &RigGuide>()
        .staticMethod<"GetSPID", &GetSPID>()
        .staticMethod<"GetStatusBarOri", &GetStatusBarOri>()
        .staticMethod<"RegisteStatusBarOriEvent", &RegisteStatusBarOriEvent>()
        .staticMethod<"SetAccountCharId", &SetAccountCharId>();
}

}  // namespace tarvix::script_api
