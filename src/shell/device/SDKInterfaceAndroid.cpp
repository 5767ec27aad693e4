// SDKInterfaceAndroid: Java method names and arguments of the publisher SDK.

#include "shell/device/SDKInterfaceAndroid.hpp"

#include "shell/device/JavaCalls.hpp"

namespace tarvix::shell {

using device::JavaType;
using device::JavaValue;

// Carries out the SDK operations by calling methods of the current Java activity by name. Each
// call goes through CallActivity, which makes sure an activity was asked for and hands over to
// SafeCall; results come back through the typed readers. Names and argument order are matched
// against Java at run time, so a mistake in either compiles and shows up as a logged error or
// wrong data.
SDKInterfaceAndroid::SDKInterfaceAndroid() : ajo(SafeCurrentActivity()) {}

JavaValue SDKInterfaceAndroid::CallActivity(std::string_view method, std::vector<JavaValue> args,
                                            JavaType result) {
    // Retries the fetch before each call while the activity is missing; once obtained, it is kept
    // for the life of this object. If it is still missing, SafeCall deals with the failure.
    if (!ajo) ajo = SafeCurrentActivity();
    return SafeCall(ajo, method, args, result);
}

void SDKInterfaceAndroid::Login() { CallActivity("login"); }

void SDKInterfaceAndroid::Logout() { CallActivity("logout"); }

void SDKInterfaceAndroid::SubmitExtraData(const ExtraGameData& data) {
    // The data crosses the bridge as one JSON string, so new fields need no change to this call.
    CallActivity("submitExtraData", {data.ToJson()});
}

bool SDKInterfaceAndroid::SDKExit() {
    // A failed query reads as false, so the caller then handles the exit itself.
    if (!IsSupportExit()) return false;
    CallActivity("exit");
    return true;
}

void SDKInterfaceAndroid::Pay(const PayParams& data) { CallActivity("pay", {data.ToJson()}); }

bool SDKInterfaceAndroid::IsSupportExit() {
    // The requested type must fit the reader around the call, since it also decides which default
    // a failure gives.
    return AsBool(CallActivity("isSupportExit", {}, JavaType::Bool));
}

std::optional<std::string> SDKInterfaceAndroid::GetSpId() {
    // A Java null arrives as nullopt, distinct from an empty text.
    return AsText(CallActivity("getSpId", {}, JavaType::String));
}

std::optional<std::string> SDKInterfaceAndroid::GetGameCustomParam(const std::string& key) {
    return AsText(CallActivity("getGameCustomParam", {key}, JavaType::String));
}

void SDKInterfaceAndroid::RequestPermission(int32_t requestCode, const std::string& permissions) {
    CallActivity("requestPermission", {requestCode, permissions});
}

void SDKInterfaceAndroid::setNotchScreen() { CallActivity("setNotchScreen"); }

void SDKInterfaceAndroid::setHasTransparentTitleNotchScreen() {
    CallActivity("setHasTransparentTitleNotchScreen");
}

// A failed call gives 0, which the caller cannot tell from a real inset of 0.
int32_t SDKInterfaceAndroid::GetNotchTop() { return AsInt(CallActivity("getNotchTop", {}, JavaType::Int)); }

void SDKInterfaceAndroid::UploadRegister(const std::string& sUserID, int32_t nTime) {
    // The upload methods start with a capital on the Java side, unlike the ones above; the
    // spelling must stay.
    CallActivity("UploadRegister", {sUserID, nTime});
}

void SDKInterfaceAndroid::UploadLogin(const std::string& sUserID, const std::string& sRoleID, int32_t nTime) {
    CallActivity("UploadLogin", {sUserID, sRoleID, nTime});
}

void SDKInterfaceAndroid::UploadRoleCreate(const std::string& sUserID, const std::string& sRoleID,
                                           const std::string& sRoleName, const std::string& sServerID,
                                           int32_t nTime) {
    // Four neighbouring strings: swapping two of them would still compile and send values under
    // the wrong meaning.
    CallActivity("UploadRoleCreate", {sUserID, sRoleID, sRoleName, sServerID, nTime});
}

void SDKInterfaceAndroid::UploadRoleUpgrade(const std::string& sUserID, const std::string& sRoleID,
                                            const std::string& sRoleLevel, const std::string& sServerID,
                                            int32_t nTime) {
    // The level travels as a string here, whereas PayParams holds it as an integer.
    CallActivity("UploadRoleUpgrade", {sUserID, sRoleID, sRoleLevel, sServerID, nTime});
}

void SDKInterfaceAndroid::UploadCharge(const std::string& sUserID, const std::string& sRoleID,
                                       const std::string& sOrderID, int32_t nAmount, int32_t nPayTime) {
    // Amount comes before pay time; both are integers, so the compiler would not notice an
    // exchange.
    CallActivity("UploadCharge", {sUserID, sRoleID, sOrderID, nAmount, nPayTime});
}

void SDKInterfaceAndroid::UploadEvent(const std::string& sEvent, int32_t nTime) {
    CallActivity("UploadEvent", {sEvent, nTime});
}

}  // namespace tarvix::shell
