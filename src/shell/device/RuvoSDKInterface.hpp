// RuvoSDKInterface: the publisher SDK as the framework sees it: operations and result events.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/device/ExtraGameData.hpp"
#include "shell/device/LoginResult.hpp"
#include "shell/device/PayParams.hpp"
#include "shell/device/SdkEvent.hpp"

namespace tarvix::shell {

// One process-wide implementation (the Android one unless another was installed first). Events are
// raised by the SDK's message receiver (RuvoSDKCallback) on the main thread. Main thread only.
class RuvoSDKInterface {
public:
    virtual ~RuvoSDKInterface() = default;

    // Makes the Android implementation on first use.
    static RuvoSDKInterface& Instance();
    // Installs `instance` only while none is set; false otherwise.
    static bool SetInstance(std::shared_ptr<RuvoSDKInterface> instance);
    // Drops the instance, so the next use makes a fresh one (tests).
    static void ResetInstance();

    SdkEvent<> OnInitSuc;
    SdkEvent<const LoginResult&> OnLoginSuc;
    SdkEvent<const LoginResult&> OnSwitchSuc;
    SdkEvent<> OnLogout;
    SdkEvent<> OnPaySuc;
    SdkEvent<int32_t> OnRequestPermissionSuc;  // the request code
    SdkEvent<int32_t> OnGetNotchScreenSuc;     // the state code

    virtual void Init() = 0;
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void SubmitExtraData(const ExtraGameData& data) = 0;
    // True when the SDK took over the exit.
    virtual bool SDKExit() = 0;
    virtual void Pay(const PayParams& data) = 0;
    virtual bool IsSupportExit() = 0;
    virtual bool HasUserCenter() = 0;
    virtual void ShowUserCenter() = 0;
    // The channel id; null when the SDK gives none.
    virtual std::optional<std::string> GetSpId() = 0;
    virtual std::optional<std::string> GetGameCustomParam(const std::string& key) = 0;
    virtual void RequestPermission(int32_t requestCode, const std::string& permissions) = 0;
    virtual void setNotchScreen() = 0;
    virtual void setHasTransparentTitleNotchScreen() = 0;
    virtual int32_t GetNotchTop() = 0;
    virtual void UploadRegister(const std::string& sUserID, int32_t nTime) = 0;
    virtual void UploadLogin(const std::string& sUserID, const std::string& sRoleID, int32_t nTime) = 0;
    virtual void UploadRoleCreate(const std::string& sUserID, const std::string& sRoleID,
                                  const std::string& sRoleName, const std::string& sServerID,
                                  int32_t nTime) = 0;
    virtual void UploadRoleUpgrade(const std::string& sUserID, const std::string& sRoleID,
                                   const std::string& sRoleLevel, const std::string& sServerID,
                                   int32_t nTime) = 0;
    virtual void UploadCharge(const std::string& sUserID, const std::string& sRoleID,
                              const std::string& sOrderID, int32_t nAmount, int32_t nPayTime) = 0;
    virtual void UploadEvent(const std::string& sEvent, int32_t nTime) = 0;
};

}  // namespace tarvix::shell
