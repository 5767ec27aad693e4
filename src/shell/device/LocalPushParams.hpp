// LocalPushParams: one local-notification request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvix::shell {

struct LocalPushParams {
    int32_t builderId = 0;  // style the script asked for; the SDK always gets style 0
    std::string title;
    std::string content;
    int32_t notifyId = 0;      // a new request replaces a pending one with the same id
    int32_t timeInterval = 0;  // delay in the push SDK's unit; used instead of the date when above 0
    // Extra values handed back when the notification opens the application; none, or key-value pairs.
    std::optional<std::vector<std::pair<std::string, std::string>>> extras;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

}  // namespace tarvix::shell
