// BootMembers: the script facade's members that forward to the boot manager.
#pragma once

#include "script_api/export/Export2Lua.hpp"

namespace tarvix::script_api {

class BootMembers {
public:
    BootMembers() = delete;

    // SetViewProcess (the loading view's bar) and GetLoginSelectServerBg (the package image
    // "selectserverbg" handed to a script function).
    static void addMembers(Export2LuaBinder& cls);
};

}  // namespace tarvix::script_api
