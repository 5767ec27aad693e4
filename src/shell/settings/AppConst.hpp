// AppConst: the shell's fixed constants, boot dialog texts and package paths.
#pragma once

#include <cstdint>
#include <string>

namespace tarvix::shell {

class AppConst {
public:
    AppConst() = delete;

    static constexpr int32_t GameFrameRate = 60;  // set by the entry component at start
    static constexpr int32_t TimerInterval = 1;   // seconds, the timer manager's period

    static inline const std::string sTextCannotConnect = "无法连接网络,是否重试?";
    static inline const std::string sTextCannotConnectTitle = "网络错误";
    static inline const std::string sTextReTry = "重试";
    static inline const std::string sTextQuit = "退出";
    static inline const std::string sTextQuitGameTitle = "退出游戏";
    static inline const std::string sTextQuitGame = "是否退出游戏";
    static inline const std::string sTextOK = "确定";
    static inline const std::string sTextCancel = "取消";

    // "jar:file://" on Android, "file:///" on Windows players and editors, else "file://".
    static std::string GetStreamingProtocol();
    // The package-assets path, computed once (for the application's root): "<dataPath>!/assets" on
    // Android, else the streaming-assets path.
    static const std::string& realStreamingPath();
    static const std::string& GetRealStreamingPath() { return realStreamingPath(); }
};

}  // namespace tarvix::shell
