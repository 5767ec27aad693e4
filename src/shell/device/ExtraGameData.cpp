// ExtraGameData: the role-data JSON.

#include "shell/device/ExtraGameData.hpp"

#include "shell/device/SdkJson.hpp"

namespace tarvix::shell {

// Writes the role data as one JSON object by chaining a writer call per field in a set order, with
// the optional texts handed over as they are, so the writer decides how an absent one appears, and
// with extension left out.
std::string ExtraGameData::ToJson() const {
    return SdkJsonWriter()
        .Int("dataType", dataType)
        .Text("roleId", roleId)
        .Text("roleName", roleName)
        .Text("roleLevel", roleLevel)
        .Int("serverId", serverId)
        .Text("serverName", serverName)
        .Int("coinNum", coinNum)
        .Text("roleCreateTime", roleCreateTime)
        .Text("roleLevelUpTime", roleLevelUpTime)
        .Int("vip", vip)
        .Finish();
}

}  // namespace tarvix::shell
