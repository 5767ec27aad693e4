// Language: the loading view's fixed status texts (composite format: {n}, {n:F0}).
#pragma once

#include <string>

namespace tarvix::shell {

// Holds the fixed Chinese texts of the loading view, some with numbered slots for a composite
// formatter to fill. The class cannot be instantiated; its strings are read directly and stay
// constant. The slots of a text are a contract with the code that fills it: a new wording may move
// {n} within the sentence, but renumbering it would put the wrong value there.
class Language {
public:
    Language() = delete;

    static inline const std::string TipsGetVersionInfo = "正在获取版本信息";
    // The arguments 3, 10, "MB" and 30 give "3/10MB(30%)". F0 only rounds and does not scale, so
    // the last one must already be a percentage.
    static inline const std::string TipsDownVersionInfo = "{0}/{1}{2}({3:F0}%)";
    static inline const std::string TipsGetVersionInfoCRC = "正在获取版本号";
    static inline const std::string TipsDownload = "正在下载必要资源{0}/{1}{2}({3:F0}%)";
    static inline const std::string TipsMinDetailDownload = "{0}/{1}{2}({3:F0}%)";
    static inline const std::string TipsDownloadConfig = "正在检查配置表({0:F0}%)";
    static inline const std::string TipsStartScript = "正在启动脚本引擎";
    static inline const std::string TipsLoadConfig = "正在加载配置表";
    static inline const std::string TipsPreLoad = "正在预加载({0:F0}%)";
    static inline const std::string TipsPreLoadShader = "正在加载材质";
    static inline const std::string TipsStartGame = "正在启动游戏({0:F0}%)";
    static inline const std::string TipsInit = "正在初始化";
    static inline const std::string TipsReadyStartGame = "正在启动游戏";
    static inline const std::string TipsCanNotDownload = "无法下载资源{0}";
    static inline const std::string TipsCanNotDownloadTitle = "请重新进入游戏";
    static inline const std::string TipsResError = "请求资源格式错误";
    static inline const std::string TipsNetError = "网络异常,请检查网络状况";
    static inline const std::string TipsPreInitResText = "正在初始化资源{0:F0}%";
    static inline const std::string TipsLoadFontText = "正在初始化字体";
    static inline const std::string TipsLoadMinFontText = "您需要下载{0}{1}资源";
    static inline const std::string TipsProcessText = "({0:F0}/{1:F0}M)({2:F0}%)";
};

}  // namespace tarvix::shell
