// SdkMembers: members of the script class "Export2Lua" for the publisher SDK, the device services,
// notifications, telemetry marks, the channel, the orientation and the player's ids.
#pragma once

#include <string>

#include "bridge/handles/LuaFunction.hpp"
#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class SdkMembers {
public:
    SdkMembers() = delete;

    using Function = core::Ref<bridge::LuaFunction>;

    // Handlers accumulate and live for the process; the permission handler is replaced instead.
    static void SDKAddInitSucHandle(Function function);
    static void SDKAddLoginSucHandle(Function function);
    static void SDKAddSwitchSucHandle(Function function);
    static void SDKAddLogoutHandle(Function function);
    static void SDKAddPaySucHandle(Function function);
    static void SDKAddOnPermissionSucHandle(Function function);

    static void SDKLogin();
    static void SDKLogout();
    static bool SDKExit();
    // Role data and uploads reach the SDK only in SDK builds.
    static void SDKLogSelectServer(int32_t serverId, const std::string& serverName);
    static void SDKLog(int32_t type, const std::string& roleId, const std::string& roleName,
                       const std::string& roleLevel, int32_t serverId, const std::string& serverName,
                       int32_t coinNum, const std::string& roleCreateTime, const std::string& roleLevelUpTime,
                       int32_t vip);
    static void SDKLogWithExt(int32_t type, const std::string& roleId, const std::string& roleName,
                              const std::string& roleLevel, int32_t serverId, const std::string& serverName,
                              int32_t coinNum, const std::string& roleCreateTime,
                              const std::string& roleLevelUpTime, int32_t vip, const std::string& extension);
    static void SDKUploadRegister(const std::string& userId, int32_t time);
    static void SDKUploadLogin(const std::string& userId, const std::string& roleId, int32_t time);
    static void SDKUploadRoleCreate(const std::string& userId, const std::string& roleId,
                                    const std::string& roleName, const std::string& serverId, int32_t time);
    static void SDKUploadRoleUpgrade(const std::string& userId, const std::string& roleId,
                                     const std::string& roleLevel, const std::string& serverId, int32_t time);
    static void SDKUploadCharge(const std::string& userId, const std::string& roleId,
                                const std::string& orderId, int32_t amount, int32_t payTime);
    static void SDKUploadEvent(const std::string& event, int32_t time);
    static void requestPermission(int32_t code, const std::string& permissions);
    static void InitIapBuy();
    static bool HasUserCenter();
    static void ShowUserCenter();

    static bool IsSimulate();
    static int32_t CallAndroidToolsInt(const std::string& method);
    static int32_t GetWifiLevel();
    static int32_t GetBatteryLevel();
    static int32_t GetMobilePhoneNetWorkLevel();
    // Direct Java calls: their failures reach the script as errors.
    static void InitPhoneStateListener();
    static bool MarkScoreAppInAZ(const std::string& appId, const std::string& storePackage);
    static void OpenUrl(const std::string& url);
    // Never fail: the empty text instead.
    static std::string GetCpuName();
    static std::string GetCpuBuildName();
    static int64_t GetSystemTotalMemeorySizeKB();
    // The text becomes the clipboard that scripts read as GuiUtility.systemCopyBuffer.
    static bool CopyText(const std::string& text);
    static void ClearNotificationById(int32_t id);

    static void Rig(int32_t mark, const std::string& markValue, int32_t state);
    static void RigGuide(int32_t mark, const std::string& markValue, int32_t state, int32_t markNum);
    static std::string GetSPID();
    static int32_t GetStatusBarOri();
    static void RegisteStatusBarOriEvent(Function function);
    static void SetAccountCharId(const std::string& accountId, const std::string& charId);

    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
