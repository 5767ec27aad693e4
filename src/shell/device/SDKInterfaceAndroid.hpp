// SDKInterfaceAndroid: the publisher SDK reached through methods of the current Java activity.
#pragma once

#include "platform/device/JavaValue.hpp"
#include "shell/device/RuvoSDKInterface.hpp"

namespace tarvix::shell {

// Every call is guarded: a missing or throwing Java method is logged as an error and gives the
// result type's default.
class SDKInterfaceAndroid final : public RuvoSDKInterface {
public:
    SDKInterfaceAndroid();

    void Init() override {}
    void Login() override;
    void Logout() override;
    void SubmitExtraData(const ExtraGameData& data) override;
    bool SDKExit() override;
    void Pay(const PayParams& data) override;
    bool IsSupportExit() override;
    bool HasUserCenter() override { return false; }
    void ShowUserCenter() override {}
    std::optional<std::string> GetSpId() override;
    std::optional<std::string> GetGameCustomParam(const std::string& key) override;
    void RequestPermission(int32_t requestCode, const std::string& permissions) override;
    void setNotchScreen() override;
    void setHasTransparentTitleNotchScreen() override;
    int32_t GetNotchTop() override;
    void UploadRegister(const std::string& sUserID, int32_t nTime) override;
    void UploadLogin(const std::string& sUserID, const std::string& sRoleID, int32_t nTime) override;
    void UploadRoleCreate(const std::string& sUserID, const std::string& sRoleID,
                          const std::string& sRoleName, const std::string& sServerID, int32_t nTime) override;
    void UploadRoleUpgrade(const std::string& sUserID, const std::string& sRoleID,
                           const std::string& sRoleLevel, const std::string& sServerID,
                           int32_t nTime) override;
    void UploadCharge(const std::string& sUserID, const std::string& sRoleID, const std::string& sOrderID,
                      int32_t nAmount, int32_t nPayTime) override;
    void UploadEvent(const std::string& sEvent, int32_t nTime) override;

private:
    device::JavaValue CallActivity(std::string_view method, std::vector<device::JavaValue> args = {},
                                   device::JavaType result = device::JavaType::Void);

    device::JavaObject ajo;  // the current activity; fetched again while missing
};

}  // namespace tarvix::shell
