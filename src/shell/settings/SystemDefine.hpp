// SystemDefine: the process-wide run-time settings record, with the "ServerURL" rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Input.hpp"

namespace tarvix::shell {

// Plain statics, main thread only. Build-supplied values (ids, key, secret, hosts) start empty
// (hosts: 127.0.0.1, so nothing is contacted elsewhere) until BuildSettings::Load applies them; the signing
// key and the client secret are never logged, shown or sent.
class SystemDefine {
public:
    SystemDefine() = delete;

    static inline uint32_t appId = 0;          // publisher application id (build setting)
    static inline int64_t version = 16843030;  // packed "1.1.1.22"
    static inline std::string key;             // signing key (build setting, secret)
    static inline int32_t bugId = 21;          // error-report project number
    static inline std::string uploadPath = "https://127.0.0.1/report";                // telemetry endpoint
    static inline std::string errorUploadPath = "https://127.0.0.1/api/bug_log.php";  // error reports
    static inline std::string versionFormatStr =                                      // signed version query
        "https://127.0.0.1/res/version.php?spid={0}&cpp={1}&group_id={2}&v=2&sign={3}&time={4}&random={5}";
    static inline bool bHaiWai = false;                                       // overseas edition
    static inline int32_t ePkgCountyCode = 0;                                 // PkgCountyCodeDefine
    static inline std::string downloadPicUrl = "https://127.0.0.1/down.php";  // photo download
    static inline std::string uploadPicUrl = "https://127.0.0.1/upload.php";  // photo upload
    static inline int32_t serverId = 0;                                       // chosen game server
    static inline std::string IOSAppId;            // iOS publisher app id (build setting)
    static inline std::string IOSAppClientSecret;  // iOS client secret (build setting, secret)
    static inline std::string IOSPackageName = "com.zarn.ios";
    static inline bool usingSdk = false;     // the build carries the publisher SDK
    static inline bool bOuter = false;       // external build
    static inline bool bPublish = false;     // published build
    static inline bool bLiuhaiPing = false;  // notched screen
    static inline engine::DeviceOrientation curDeviceOrientation = engine::DeviceOrientation::Unknown;
    static inline std::optional<std::string> protoPath;  // protocol folder override; none by default
    static inline std::string sDefaultChanel = "synctest";
    static inline bool usingCrc = false;  // content-hash resource names
    static inline bool bPingIOS = false;  // review build
    static inline int32_t nPingIOSServerId = 0;
    static inline bool bUseCachePingIOS = true;
    static inline std::string sPingIOSResVersion;
    static inline std::string sPingIOSProduct;
    static inline bool bServerUrl = false;                          // addresses came from "ServerURL"
    static inline std::optional<std::string> AssetBundleServerURL;  // line 1 of "ServerURL"
    static inline std::string speechDom = "https://127.0.0.1";      // speech service base address
    static inline std::string CommDom = "https://127.0.0.1";        // common service (version host)
    static inline std::string serviceScheme = "https";  // of the service addresses: "https" or "http"
    static inline std::string crashReportAppId;         // crash-report application id (build setting)
    static inline bool fullLog = false;  // the entry component keeps ordinary and warning messages

    // Builds the service addresses from the hosts (after BuildSettings::Load changes them).
    static void SetServiceHosts(const std::string& telemetry, const std::string& errorReport,
                                const std::string& version, const std::string& photo,
                                const std::string& speech);

    // The "ServerURL" rule: only the argument "1" replaces the addresses from the text resource
    // "ServerURL", line by line (CR LF separated); a missing resource or missing lines keep the
    // defaults of the fields they would have set.
    static void InitDefine(const std::optional<std::string>& bServerUrl);

    // Every field back to its default (tests).
    static void Reset();
};

}  // namespace tarvix::shell
