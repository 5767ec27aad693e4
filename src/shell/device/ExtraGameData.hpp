// ExtraGameData: the role data the publisher SDK is told about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvix::shell {

struct ExtraGameData {
    static constexpr int32_t TYPE_SELECT_SERVER = 1;
    static constexpr int32_t TYPE_CREATE_ROLE = 2;
    static constexpr int32_t TYPE_ENTER_GAME = 3;
    static constexpr int32_t TYPE_LEVEL_UP = 4;
    static constexpr int32_t TYPE_EXIT_GAME = 5;
    static constexpr int32_t TYPE_CHANGE_NAME = 6;

    int32_t dataType = 0;  // one of the TYPE_ constants
    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    int32_t serverId = 0;
    std::optional<std::string> serverName;
    int32_t coinNum = 0;
    std::optional<std::string> roleCreateTime;
    std::optional<std::string> roleLevelUpTime;
    int32_t vip = 0;
    std::string extension;  // kept, not sent

    // The role-data JSON: dataType, roleId, roleName, roleLevel, serverId, serverName, coinNum,
    // roleCreateTime, roleLevelUpTime, vip.
    std::string ToJson() const;
};

}  // namespace tarvix::shell
