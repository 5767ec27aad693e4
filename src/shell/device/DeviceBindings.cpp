// DeviceBindings: registrations of AndroidStatusBar, WXKeyBoard and the Util device queries.

#include "shell/device/DeviceBindings.hpp"

#include "bridge/server/BindCustom.hpp"
#include "platform/core/Var.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "shell/device/AndroidStatusBar.hpp"
#include "shell/device/WXKeyBoard.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {
namespace {

using U = Util;

// Exposes the status bar, the keyboard component and the device queries to Lua. Register only
// fills named slots with the binding functions and registers the component type, while the binding
// functions build the script classes when given a Lua state. The Util queries take another path:
// addUtilMembers extends a binder that its caller owns. Small adapters stand in between where a
// C++ type does not map directly, turning the state enum into an integer and an optional text into
// a Var.
int32_t statusBarState() { return static_cast<int32_t>(AndroidStatusBar::statusBarState()); }

void setStatusBarState(int32_t state) {
    // The number comes from script and is checked before the cast: 4 is still accepted as Hidden,
    // while -1 or 5 throws. Without the check an undefined enum value would be stored and match no
    // case when the flags are worked out. A new state after Hidden needs this bound and the
    // message changed.
    if (state < 0 || state > static_cast<int32_t>(AndroidStatusBar::States::Hidden)) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "statusBarState takes 0 to 4, not " + std::to_string(state));
    }
    AndroidStatusBar::setStatusBarState(static_cast<AndroidStatusBar::States>(state));
}

// AndroidStatusBar has a deleted constructor, so a separate stateless type carrying the script
// name is bound and constructed instead. The properties lead to static functions, so every script
// object made this way shares the same state.
void regAndroidStatusBar(lua_State* L) {
    using StatusBarClass = bridge::StatelessClass<"AndroidStatusBar">;
    bridge::ClassBinder<StatusBarClass>(L, "AndroidStatusBar")
        .constructor<&bridge::construct<StatusBarClass>>()
        .staticProperty<"statusBarState", &statusBarState, &setStatusBarState>()
        .staticProperty<"dimmed", &AndroidStatusBar::dimmed, &AndroidStatusBar::setDimmed>()
        .staticProperty<"statusBarColor", &AndroidStatusBar::statusBarColor,
                        &AndroidStatusBar::setStatusBarColor>()
        .end();
}

// Binds the class under its name without adding members here.
void regWXKeyBoard(lua_State* L) { bridge::ClassBinder<WXKeyBoard>(L, "WXKeyBoard").end(); }

// An absent parameter becomes an empty Var rather than an empty text, so a script can tell a
// missing key from one whose value is blank.
core::Var gameCustomParam(const std::string& key) {
    std::optional<std::string> value = U::GetGameCustomParam(key);
    return value ? core::Var(*value) : core::Var();
}

}  // namespace

// Both steps are needed for WXKeyBoard: the slot supplies its script class, and the registry entry
// makes the component type known to the engine side.
void DeviceBindings::Register() {
    bridge::BindCustom::fill("AndroidStatusBar", &regAndroidStatusBar);
    bridge::BindCustom::fill("WXKeyBoard", &regWXKeyBoard);
    engine::ComponentRegistry::Register<WXKeyBoard>();
}

// Does not call end(), so the caller can chain further members onto the returned binder and must
// finish the class itself. The names in angle brackets are what scripts use, so renaming one
// breaks the scripts that call it. GetGameCustomParam goes through the local adapter because its
// result is optional.
UtilBinder& DeviceBindings::addUtilMembers(UtilBinder& cls) {
    return cls.staticProperty<"NetAvailable", &U::NetAvailable>()
        .staticProperty<"IsWifi", &U::IsWifi>()
        .staticMethod<"GetNetInfo", &U::GetNetInfo>()
        .staticMethod<"GetNetStr", &U::GetNetStr>()
        .staticMethod<"GetIpAddress", &U::GetIpAddress>()
        .staticMethod<"GetMac", &U::GetMac>()
        .staticMethod<"GetOsVer", &U::GetOsVer>()
        .staticMethod<"GetDeviceName", &U::GetDeviceName>()
        .staticMethod<"GetDeviceModelName", &U::GetDeviceModelName>()
        .staticMethod<"GetDeviceType", &U::GetDeviceType>()
        .staticMethod<"GetDeviceCpu", &U::GetDeviceCpu>()
        .staticMethod<"GetDeviceId", &U::GetDeviceId>()
        .staticMethod<"GetDeviceOperators", &U::GetDeviceOperators>()
        .staticMethod<"GetPhoneNum", &U::GetPhoneNum>()
        .staticMethod<"GetPhoneImei", &U::GetPhoneImei>()
        .staticMethod<"GetCountryCode", &U::GetCountryCode>()
        .staticMethod<"GetPhoneIdfa", &U::GetPhoneIdfa>()
        .staticMethod<"GetNotchTop", &U::GetNotchTop>()
        .staticMethod<"HasAndroidLiuhai", &U::HasAndroidLiuhai>()
        .staticMethod<"GetChannel", &U::GetChannel>()
        .staticMethod<"IsDevSPID", &U::IsDevSPID>()
        .staticMethod<"GetSpeRes", &U::GetSpeRes>()
        .staticMethod<"GetUniteSPID", &U::GetUniteSPID>()
        .staticMethod<"GetGameCustomParam", &gameCustomParam>()
        .staticMethod<"GetMicroPKG", &U::GetMicroPKG>()
        .staticMethod<"GetGroup", &U::GetGroup>()
        .staticMethod<"GetVersion", &U::GetVersion>()
        .staticMethod<"UsingSDK", &U::UsingSDK>()
        .staticMethod<"IsOuter", &U::IsOuter>()
        .staticMethod<"IsPublish", &U::IsPublish>()
        .staticMethod<"IsHaiWai", &U::IsHaiWai>()
        .staticMethod<"GetIosTimePingShen", &U::GetIosTimePingShen>()
        .staticMethod<"GetPkgCountyCode", &U::GetPkgCountyCode>()
        .staticMethod<"GetIOSAppID", &U::GetIOSAppID>()
        .staticMethod<"GetIOSAppClientSecret", &U::GetIOSAppClientSecret>()
        .staticMethod<"GetSDKLoginType", &U::GetSDKLoginType>()
        .staticMethod<"IsIphoneX", &U::IsIphoneX>()
        .staticMethod<"HasWebGLLiuHai", &U::HasWebGLLiuHai>()
        .staticMethod<"GetWebGLPlat", &U::GetWebGLPlat>()
        .staticMethod<"GetWebGLModel", &U::GetWebGLModel>()
        .staticMethod<"GetWebGLBenchmarkLevel", &U::GetWebGLBenchmarkLevel>();
}

}  // namespace tarvix::shell
