// LogicManager: the account and role ids the scripts set (the scene anchors come with the boot).
#pragma once

#include <string>

namespace tarvix::shell {

class LogicManager {
public:
    LogicManager() = delete;

    static inline std::string sAccountId;     // empty until the scripts set it
    static inline std::string sCharID = "0";  // "0" until the scripts set it
};

}  // namespace tarvix::shell
