// SDKInterfaceDefault: an SDK stand-in that only logs what it is asked; SDKInterfaceWebGL, the
// mini-game host flavour's SDK, derives from it. Nothing installs either on Android.
#pragma once

#include <string>

#include "shell/device/RuvoSDKInterface.hpp"

namespace tarvix::shell {

// Init, Login, Logout, SubmitExtraData, Pay, ShowUserCenter and RequestPermission log one
// information line "<class name> Do Function: <operation>"; SDKExit logs and answers true;
// IsSupportExit and HasUserCenter log and answer false; GetSpId and GetGameCustomParam log and answer
// the empty text; GetNotchTop answers 0; the notch setters and the uploads do nothing.
class SDKInterfaceDefault : public RuvoSDKInterface {
public:
    SDKInterfaceDefault() : SDKInterfaceDefault("SDKInterfaceDefault") {}

    void Init() override { LogCall("Init"); }
    void Login() override { LogCall("Login"); }
    void Logout() override { LogCall("Logout"); }
    void SubmitExtraData(const ExtraGameData&) override { LogCall("SubmitExtraData"); }
    bool SDKExit() override;
    void Pay(const PayParams&) override { LogCall("Pay"); }
    bool IsSupportExit() override;
    bool HasUserCenter() override;
    void ShowUserCenter() override { LogCall("ShowUserCenter"); }
    std::optional<std::string> GetSpId() override;
    std::optional<std::string> GetGameCustomParam(const std::string& key) override;
    void RequestPermission(int32_t, const std::string&) override { LogCall("RequestPermission"); }
    void setNotchScreen() override {}
    void setHasTransparentTitleNotchScreen() override {}
    int32_t GetNotchTop() override { return 0; }
    void UploadRegister(const std::string&, int32_t) override {}
    void UploadLogin(const std::string&, const std::string&, int32_t) override {}
    void UploadRoleCreate(const std::string&, const std::string&, const std::string&, const std::string&,
                          int32_t) override {}
    void UploadRoleUpgrade(const std::string&, const std::string&, const std::string&, const std::string&,
                           int32_t) override {}
    void UploadCharge(const std::string&, const std::string&, const std::string&, int32_t, int32_t) override {
    }
    void UploadEvent(const std::string&, int32_t) override {}

protected:
    explicit SDKInterfaceDefault(std::string className) : m_className(std::move(className)) {}
    void LogCall(std::string_view operation) const;

private:
    std::string m_className;  // the name the log lines carry
};

// The mini-game host flavour: the channel is "weixin" and the notch is the top of the host's safe
// area; otherwise as SDKInterfaceDefault.
class SDKInterfaceWebGL final : public SDKInterfaceDefault {
public:
    SDKInterfaceWebGL() : SDKInterfaceDefault("SDKInterfaceWebGL") {}

    std::optional<std::string> GetSpId() override;
    int32_t GetNotchTop() override;
};

}  // namespace tarvix::shell
