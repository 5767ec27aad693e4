// Util: device, network, channel and build queries.

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/core/Exception.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/SystemInfo.hpp"
#include "platform/engine/TextAsset.hpp"
#include "shell/device/AndroidTool.hpp"
#include "shell/device/JavaCalls.hpp"
#include "shell/device/RuvoSDKInterface.hpp"
#include "shell/settings/SystemConstants.hpp"
#include "shell/settings/SystemDefine.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::shell {
namespace {

using engine::NetworkReachability;

// A missing asset gives nullopt and an empty one gives empty text. GetMicroPKG depends on that
// difference, while GetChannel treats both alike.
std::optional<std::string> PackageText(std::string_view name) {
    core::Ref<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(name);
    if (!asset) return std::nullopt;
    return asset->Text();
}

// Writes two upper-case digits per byte without separators, so the bytes 02 and 1A give "021A". An
// address of zeros, or a length of 0, gives the empty text, which FindHardwareAddress reads as
// having no address.
std::string HardwareText(const unsigned char* bytes, int length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    bool allZero = true;
    for (int i = 0; i < length; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
        allZero = allZero && bytes[i] == 0;
    }
    return allZero ? std::string() : text;
}

// The first interface with a hardware address: "en0" at once, else the first non-empty one.
std::string FindHardwareAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::EngineLog::Log("GetMac: the network interfaces cannot be listed");
        return {};
    }
    // The list must be freed with freeifaddrs, and the owner does so on each return below.
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, &freeifaddrs);
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, so the null test has to come first.
        // AF_PACKET entries are the ones whose address is a sockaddr_ll, which makes the cast
        // below valid.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        // sll_addr holds 8 bytes, so the reported length is capped to keep the read inside the
        // array.
        std::string text = HardwareText(link->sll_addr, std::min<int>(link->sll_halen, 8));
        // This name ends the search even when its text is empty; for other interfaces an empty
        // text moves on to the next entry.
        if (std::string_view(entry->ifa_name) == "en0") return text;
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace

bool Util::NetAvailable() {
    return engine::Application::InternetReachability() != NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
    return engine::Application::InternetReachability() == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// The result is also the index GetNetStr uses into netStr, so these numbers and the order of that
// table must change together. Anything other than a carrier or local network counts as 2.
int32_t Util::GetNetInfo() {
    switch (engine::Application::InternetReachability()) {
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return 0;
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return 1;
        default:
            return 2;
    }
}

std::string Util::GetNetStr() { return netStr[GetNetInfo()]; }

// Resolves the device's own host name and returns the third numeric address in resolver order. It
// throws when the name cannot be read, does not resolve or yields fewer than three addresses, so
// callers must be ready for an exception.
std::string Util::GetIpAddress() {
    std::array<char, 256> host{};
    // The array starts zeroed and its last byte is withheld from the call, so the name stays
    // terminated even if it is cut short.
    if (gethostname(host.data(), host.size() - 1) != 0) {
        throw core::Exception(core::ExceptionKind::Other, "GetIpAddress: the host name is unknown");
    }
    addrinfo hints{};
    // Asking for one socket type keeps getaddrinfo from listing the same address once per type,
    // which would shift the position picked below.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.data(), nullptr, &hints, &found) != 0) {
        throw core::Exception(core::ExceptionKind::Other, "GetIpAddress: the host name does not resolve");
    }
    // Frees the result list on the normal return and also when the count check below throws.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
    std::vector<std::string> addresses;
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        std::array<char, NI_MAXHOST> text{};
        // NI_NUMERICHOST asks for the address in digits, without a name lookup. An entry that
        // cannot be converted is skipped and does not count towards the three.
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text.data(), text.size(), nullptr, 0,
                        NI_NUMERICHOST) == 0) {
            addresses.emplace_back(text.data());
        }
    }
    if (addresses.size() < 3) {
        throw core::Exception(
            core::ExceptionKind::IndexOutOfRange,
            "GetIpAddress: the host has " + std::to_string(addresses.size()) + " addresses, not 3");
    }
    return addresses[2];
}

// The answer is kept in physicalAddress, and so is "notfound", so a search without a result is not
// repeated on the next call. ResetDeviceQueries empties the field and makes the next call search
// again.
std::string Util::GetMac() {
    if (!physicalAddress.empty()) return physicalAddress;
    physicalAddress = FindHardwareAddress();
    if (physicalAddress.empty()) physicalAddress = "notfound";
    return physicalAddress;
}

std::string Util::GetOsVer() { return engine::SystemInfo::Device().operatingSystem; }
std::string Util::GetDeviceName() { return engine::SystemInfo::Device().deviceName; }

std::string Util::GetDeviceModelName() {
    // The Java side is asked on each call, and an emulator hides the real model name behind this
    // fixed text.
    if (AndroidTool::instance().SDKCallBool("isEmulator")) return "Simulate";
    return engine::SystemInfo::Device().deviceModel;
}

int32_t Util::GetDeviceType() { return static_cast<int32_t>(engine::SystemInfo::Device().deviceType); }
std::string Util::GetDeviceCpu() { return engine::SystemInfo::Device().processorType; }
std::string Util::GetDeviceId() { return engine::SystemInfo::Device().deviceUniqueIdentifier; }
std::string Util::GetDeviceOperators() { return "CHINA MOBILE"; }

// The Java method takes the Android context as its argument. A missing answer becomes the empty
// text, so callers cannot tell it from an empty one; the two queries below work the same way.
std::string Util::GetPhoneNum() {
    AndroidTool& tool = AndroidTool::instance();
    return tool.SDKCallText("getPhoneNumber", {tool.aContext()}).value_or("");
}

std::string Util::GetPhoneImei() {
    AndroidTool& tool = AndroidTool::instance();
    return tool.SDKCallText("getImei", {tool.aContext()}).value_or("");
}

std::string Util::GetCountryCode() {
    AndroidTool& tool = AndroidTool::instance();
    return tool.SDKCallText("getCountryCode", {tool.aContext()}).value_or("");
}

std::string Util::GetPhoneIdfa() { return {}; }
int32_t Util::GetNotchTop() { return RuvoSDKInterface::Instance().GetNotchTop(); }
bool Util::HasAndroidLiuhai() { return SystemDefine::bLiuhaiPing; }

// With the SDK in use the manifest's value comes first, then the SDK's own answer, then the
// default channel. Without it the packaged text "SPID" is used, then the default. Empty texts
// count as missing at each step. Nothing is cached, so each call repeats the lookups.
std::string Util::GetChannel() {
    if (SystemDefine::usingSdk) {
        std::optional<std::string> channel = RuvoSDKInterface::Instance().GetSpId();
        AndroidTool& tool = AndroidTool::instance();
        // The SDK's answer is handed to the manifest lookup as its default value; an empty
        // JavaValue stands in when the SDK has none.
        device::JavaValue fallback = channel ? device::JavaValue(*channel) : device::JavaValue();
        std::optional<std::string> manifest = AsText(tool.ManifestCall(
            "getString", {tool.aContext(), std::string("SPID"), fallback}, device::JavaType::String));
        // Only a non-empty manifest value replaces the SDK's answer. If the SDK says "a" and the
        // manifest "b", the channel is "b"; if the manifest text is empty, it stays "a".
        if (manifest && !manifest->empty()) channel = manifest;
        if (channel && !channel->empty()) return *channel;
    } else if (std::optional<std::string> text = PackageText("SPID"); text && !text->empty()) {
        return *text;
    }
    return SystemDefine::sDefaultChanel;
}

// Names must match in full and in case: "test" counts, "test1" does not. Main::LogError sends no
// reports for these channels, so adding a name here also silences its error uploads.
bool Util::IsDevSPID() {
    static constexpr std::array<std::string_view, 5> kDevelopment = {"synctest", "test", "develop", "publish",
                                                                     "weixin"};
    std::string channel = GetChannel();
    return channel.empty() ||
           std::find(kDevelopment.begin(), kDevelopment.end(), channel) != kDevelopment.end();
}

std::string Util::GetSpeRes() {
    // The optional records that the question was asked, so an empty answer is cached too and the
    // SDK is not asked again until ResetDeviceQueries. GetUniteSPID below has no such cache.
    if (!sSpeRes) sSpeRes = GetGameCustomParam(std::string(SystemParamDefine::sSpeResKey)).value_or("");
    return *sSpeRes;
}

std::string Util::GetUniteSPID() {
    return GetGameCustomParam(std::string(SystemParamDefine::sUniteSPID)).value_or("");
}

std::optional<std::string> Util::GetGameCustomParam(const std::string& sParamKey) {
    return RuvoSDKInterface::Instance().GetGameCustomParam(sParamKey);
}

// Only the presence of the asset matters; an empty one also gives true.
bool Util::GetMicroPKG() { return PackageText("MicroPKG").has_value(); }
std::string Util::GetGroup() { return "az"; }
int64_t Util::GetVersion() { return SystemDefine::version; }
bool Util::UsingSDK() { return SystemDefine::usingSdk; }
bool Util::IsOuter() { return SystemDefine::bOuter; }
bool Util::IsPublish() { return SystemDefine::bPublish; }
bool Util::IsHaiWai() { return SystemDefine::bHaiWai; }
bool Util::GetIosTimePingShen() { return SystemDefine::bPingIOS; }
int32_t Util::GetPkgCountyCode() { return SystemDefine::ePkgCountyCode; }
std::string Util::GetIOSAppID() { return SystemDefine::IOSAppId; }
std::string Util::GetIOSAppClientSecret() { return SystemDefine::IOSAppClientSecret; }
int32_t Util::GetSDKLoginType() { return 0; }
bool Util::IsIphoneX() { return false; }
bool Util::HasWebGLLiuHai() { return false; }
std::string Util::GetWebGLPlat() { return {}; }
std::string Util::GetWebGLModel() { return {}; }
int32_t Util::GetWebGLBenchmarkLevel() { return 0; }

// Drops the two answers cached in this group, those of GetSpeRes and GetMac, so that their next
// calls query again.
void Util::ResetDeviceQueries() {
    sSpeRes.reset();
    physicalAddress.clear();
}

}  // namespace tarvix::shell
