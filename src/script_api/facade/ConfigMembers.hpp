// ConfigMembers: the script facade's members over the run-time settings.
#pragma once

#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class ConfigMembers {
public:
    ConfigMembers() = delete;

    // SetServerIdId, GetVersion (the publisher application id, not a version), IsUsingCrc,
    // GetIOSPackageName and GetIosTimeServerId.
    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
