// SystemConstants: the small constant tables beside the settings record.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::shell {

// Names of the publisher SDK's custom parameters.
struct SystemParamDefine {
    static constexpr std::string_view sSPID = "SPID";
    static constexpr std::string_view sSpeResKey = "SPERES";
    static constexpr std::string_view sUniteSPID = "UNITESPID";
    static constexpr std::string_view bServerUrl = "bServer";
    static constexpr std::string_view sNewAdKey = "NewAdKey";
};

// Channel ids of internal builds ("Chanel" kept: scripts use the name).
struct ChanelDefine {
    static constexpr std::string_view eTest = "synctest";
    static constexpr std::string_view eDevelop = "develop";
    static constexpr std::string_view eOpenTest = "opentest";
    static constexpr std::string_view eBanshu = "banshu";
};

// Edition country codes.
struct PkgCountyCodeDefine {
    static constexpr int32_t eChina = 0;
    static constexpr int32_t eTaiwan = 1;
    static constexpr int32_t eHanguo = 2;
};

// Language resource keys of the editions.
struct PkgResKey {
    static constexpr std::string_view eTaiWan = "zh-TW";
    static constexpr std::string_view eHanGuo = "zh-HG";
};

// The Korean edition's channel ids: settings of that edition, unread by the framework.
struct PkgHanguoSPID {
    static constexpr std::string_view eiOS = "hgios";
    static constexpr std::string_view eGoogle = "hggp";
    static constexpr std::string_view eOneStore = "hgone";
    static constexpr std::string_view eSanxing = "hgss";
    static constexpr std::string_view sUniteSPID = "hgunite";
};

}  // namespace tarvix::shell
