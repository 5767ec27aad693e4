// PayParams: the payment JSON.

#include "shell/device/PayParams.hpp"

#include "shell/device/SdkJson.hpp"

namespace tarvix::shell {

// Builds the payment JSON in a single chain of writer calls. The keys are literals, so renaming a
// field leaves the JSON unchanged, and a new field is sent after a call for it is added here.
// Optional texts are handed over unopened, which lets the writer see that one is missing.
std::string PayParams::ToJson() const {
    return SdkJsonWriter()
        .Int("buyNum", buyNum)
        .Int("coinNum", coinNum)
        .Text("extData", extData)
        .Int("price", price)
        .Text("productId", productId)
        .Text("productName", productName)
        .Text("productDesc", productDesc)
        .Text("roleId", roleId)
        .Text("roleName", roleName)
        .Int("roleLevel", roleLevel)
        .Text("serverId", serverId)
        .Text("serverName", serverName)
        .Int("vip", vip)
        .Text("orderNo", orderNo)
        .Text("orderName", orderName)
        .Text("notifyUrl", notifyUrl)
        .Finish();
}

}  // namespace tarvix::shell
