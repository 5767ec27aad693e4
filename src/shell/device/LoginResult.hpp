// LoginResult: the publisher SDK's login answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix::shell {

// The login signature, real name and ID-card number are personal data: never logged.
struct LoginResult {
    bool isSwitchAccount = false;
    std::optional<std::string> userId;
    std::optional<std::string> username;
    std::optional<std::string> rawData;
    std::optional<std::string> loginSign;
    int32_t age = -1;  // -1 when the answer has none
    std::optional<std::string> realName;
    std::optional<std::string> idCard;

    // Nothing when the text is no JSON object. Present keys set their field from the value's text
    // form; null values and unknown keys are skipped; "age" is kept only as a whole 32-bit number;
    // "isSwitchAccount" takes a JSON boolean or the text true/false in any case.
    static std::optional<LoginResult> Parse(std::string_view json);
};

}  // namespace tarvix::shell
