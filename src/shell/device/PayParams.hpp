// PayParams: one payment request for the publisher SDK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarvix::shell {

// Missing texts are sent as null.
struct PayParams {
    int32_t buyNum = 0;
    int32_t coinNum = 0;
    std::optional<std::string> extData;
    int32_t price = 0;
    std::optional<std::string> productId;
    std::optional<std::string> productName;
    std::optional<std::string> productDesc;
    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    int32_t roleLevel = 0;
    std::optional<std::string> serverId;
    std::optional<std::string> serverName;
    int32_t vip = 0;
    std::optional<std::string> orderNo;
    std::optional<std::string> orderName;
    std::optional<std::string> notifyUrl;
    std::string currencyType;  // kept, not sent

    // The payment JSON: buyNum, coinNum, extData, price, productId, productName, productDesc, roleId,
    // roleName, roleLevel, serverId, serverName, vip, orderNo, orderName, notifyUrl.
    std::string ToJson() const;
};

}  // namespace tarvix::shell
