// AndroidPermission and AndroidPermissionCode: the permission texts and request codes of the SDK's
// permission requests (several permissions are joined by "|").
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvix::shell {

struct AndroidPermission {
    static constexpr std::string_view RECORD_AUDIO = "android.permission.RECORD_AUDIO";
    static constexpr std::string_view CAMERA = "android.permission.CAMERA";
    static constexpr std::string_view READ_WRITE_EXTERNAL_STORAGE =
        "android.permission.READ_EXTERNAL_STORAGE|android.permission.WRITE_EXTERNAL_STORAGE";
};

struct AndroidPermissionCode {
    static constexpr int32_t RECORD_AUDIO = 0;
    static constexpr int32_t CAMERA = 1;
    static constexpr int32_t READ_WRITE_EXTERNAL_STORAGE = 3;
};

}  // namespace tarvix::shell
