// SystemDefine: defaults, service addresses from the hosts, and the "ServerURL" rule.
#include "shell/settings/SystemDefine.hpp"

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"
#include "shell/settings/TextFormat.hpp"

namespace tarvix::shell {

namespace {

// Fills the process-wide settings record. Reset restores the defaults, SetServiceHosts composes
// the service addresses from host names and the current scheme, and InitDefine can replace them
// with the lines of a text resource. These steps write the same static fields, so the last one to
// run wins: calling SetServiceHosts after InitDefine discards the service addresses read from the
// resource.
constexpr std::string_view kDefaultHost = "127.0.0.1";

// Splits at CR LF only; a lone LF stays inside its line. The result has at least one entry, since
// the text after the last separator is added even when empty: "a", CR LF, "b" gives two entries,
// and an empty text gives one empty entry.
std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// The value goes in as an argument and is not scanned for items, so an address that itself
// contains {0} is logged unchanged.
void logAddress(std::string_view format, const std::string& value) {
    engine::EngineLog::Log(TextFormat::Format(format, {core::Var(value)}));
}

}  // namespace

void SystemDefine::SetServiceHosts(const std::string& telemetry, const std::string& errorReport,
                                   const std::string& versionHost, const std::string& photo,
                                   const std::string& speech) {
    // The scheme is read at the time of the call, so serviceScheme must be set first; a later
    // change does not reach addresses already built.
    const std::string scheme = serviceScheme + "://";
    uploadPath = scheme + telemetry + "/report";
    errorUploadPath = scheme + errorReport + "/api/bug_log.php";
    // The items {0} to {5} stay in the stored text, to be filled when a query is made; only the
    // scheme and host are fixed here.
    versionFormatStr = scheme + versionHost +
                       "/res/version.php?spid={0}&cpp={1}&group_id={2}&v=2&sign={3}&time={4}&random={5}";
    downloadPicUrl = scheme + photo + "/down.php";
    uploadPicUrl = scheme + photo + "/upload.php";
    speechDom = scheme + speech;
    CommDom = scheme + versionHost;
}

void SystemDefine::InitDefine(const std::optional<std::string>& argument) {
    const std::string shown = argument.value_or("null");
    // An absent argument compares unequal to "1", so it takes this branch too and is logged as
    // "null".
    if (argument != "1") {
        engine::EngineLog::Log(TextFormat::Format("bServerUrl={0}", {core::Var(shown + " != TRUE")}));
        return;
    }
    bServerUrl = true;
    logAddress("bServerUrl={0}", shown);
    core::Ref<engine::TextAsset> resource = engine::Resources::Load<engine::TextAsset>("ServerURL");
    if (!resource) {
        engine::EngineLog::LogError("ServerURL: the text resource is missing; the built-in addresses stay");
        return;
    }
    const std::vector<std::string> lines = splitCrLf(resource->Text());
    struct Target {
        std::string_view format;
        std::string* field;
    };
    std::string assetBundleServer;
    // The position in this table is the line number in the resource: the third line, for instance,
    // sets errorUploadPath. Reordering the rows changes the resource's format.
    const std::array<Target, 8> targets{{{"AssetBundleServerURL={0}", &assetBundleServer},
                                         {"uploadPath={0}", &uploadPath},
                                         {"errorUploadPath={0}", &errorUploadPath},
                                         {"versionFormatStr={0}", &versionFormatStr},
                                         {"downloadPicUrl={0}", &downloadPicUrl},
                                         {"uploadPicUrl={0}", &uploadPicUrl},
                                         {"speechDom={0}", &speechDom},
                                         {"CommDom={0}", &CommDom}}};
    // Stops at the shorter of the two lists: three lines set the first three targets and leave
    // five alone, and a ninth line is ignored.
    for (size_t i = 0; i < targets.size() && i < lines.size(); ++i) {
        *targets[i].field = lines[i];
        logAddress(targets[i].format, lines[i]);
    }
    if (!lines.empty()) AssetBundleServerURL = assetBundleServer;
    if (lines.size() < targets.size())
        engine::EngineLog::LogWarning("ServerURL holds " + std::to_string(lines.size()) +
                                      " of 8 lines; the missing ones keep their built-in addresses");
}

void SystemDefine::Reset() {
    appId = 0;
    version = 16843030;
    key.clear();
    bugId = 21;
    // Must come before SetServiceHosts below, which puts this scheme into the addresses.
    serviceScheme = "https";
    crashReportAppId.clear();
    fullLog = false;
    const std::string host(kDefaultHost);
    SetServiceHosts(host, host, host, host, host);
    bHaiWai = false;
    ePkgCountyCode = 0;
    serverId = 0;
    IOSAppId.clear();
    IOSAppClientSecret.clear();
    IOSPackageName = "com.zarn.ios";
    usingSdk = false;
    bOuter = false;
    bPublish = false;
    bLiuhaiPing = false;
    curDeviceOrientation = engine::DeviceOrientation::Unknown;
    protoPath.reset();
    sDefaultChanel = "synctest";
    usingCrc = false;
    bPingIOS = false;
    nPingIOSServerId = 0;
    bUseCachePingIOS = true;
    sPingIOSResVersion.clear();
    sPingIOSProduct.clear();
    bServerUrl = false;
    AssetBundleServerURL.reset();
}

}  // namespace tarvix::shell
