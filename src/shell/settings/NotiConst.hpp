// NotiConst: the names of the shell's commands and view messages.
#pragma once

#include <string_view>

namespace tarvix::shell {

struct NotiConst {
    static constexpr std::string_view START_UP = "StartUp";
    static constexpr std::string_view DISPATCH_MESSAGE = "DispatchMessage";
    static constexpr std::string_view DISPATCH_LUA_MESSAGE = "DispatchLuaMessage";
    static constexpr std::string_view DISPATCH_RAW_MESSAGE = "DispatchRawMessage";
    static constexpr std::string_view INIT_MANAGERS = "INIT_MAMANGERS";  // spelling kept: peers send it
    static constexpr std::string_view UNINIT_MANAGERS = "UNINIT_MANAGERS";
    static constexpr std::string_view UPDATE_MESSAGE = "UpdateMessage";
    static constexpr std::string_view UPDATE_EXTRACT = "UpdateExtract";
    static constexpr std::string_view UPDATE_DOWNLOAD = "UpdateDownload";
    static constexpr std::string_view UPDATE_PROGRESS = "UpdateProgress";
};

}  // namespace tarvix::shell
