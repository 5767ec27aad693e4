// GlobalExport: the slot table of the global function table.
#include "script_api/export/GlobalExport.hpp"

#include <array>
#include <string>

#include "platform/core/Exception.hpp"

namespace tarvix::script_api {

namespace {

// Keeps a fixed array of named slots into which start-up code puts Lua functions by name. The
// array is a function-local static built at first use, so layers can fill it in whatever order
// they start. Names and class marks are fixed here, and only the function pointers change later.
// slots() returns a view of this same array, so a later fill also shows in a view taken earlier.
// Adding a row means raising the count in both array types.
std::array<GlobalExport::Slot, 33>& table() {
    static std::array<GlobalExport::Slot, 33> slots{{
        {"GetOAID", nullptr, true},
        {"Compress", nullptr, true},
        {"UnCompress", nullptr, true},
        {"LoadCSVObject", nullptr, false},
        {"LoadCSVObjectByLuaCSV", nullptr, false},
        {"LoadCSV", nullptr, false},
        {"LoadCSVEasy", nullptr, false},
        {"GetGroupServers", nullptr, false},
        {"SaveDataToLocal", nullptr, false},
        {"LoadDataFromLocal", nullptr, false},
        {"OpenLocalFile", nullptr, false},
        {"CloseLocalFile", nullptr, false},
        {"DeleteLocalFile", nullptr, false},
        {"GetCSVRow", nullptr, true},
        {"Pay", nullptr, false},
        {"Get", nullptr, true},
        {"RegisterLocalPushNotification", nullptr, false},
        {"GetNotifyOpenAct", nullptr, false},
        {"Post", nullptr, true},
        {"JsonToLua", nullptr, true},
        {"JsonToLuaRec", nullptr, true},
        {"LoadCsvMap", nullptr, false},
        {"WXDownloadRes", nullptr, false},
        {"WXDownloadAB", nullptr, false},
        {"GetLeftTopPos", nullptr, true},
        {"SetFuncTypeValue", nullptr, false},
        {"IOSPay", nullptr, false},
        {"IOSPaySendURL", nullptr, false},
        {"IOSSubmitRoleData", nullptr, false},
        {"AFRigLog", nullptr, true},
        {"GetUINameBind", nullptr, false},
        {"EscapeURL", nullptr, true},
        {"GetTexture", nullptr, true},
    }};
    return slots;
}

}  // namespace

std::span<const GlobalExport::Slot> GlobalExport::slots() { return table(); }

void GlobalExport::fill(std::string_view name, lua_CFunction function) {
    for (Slot& slot : table()) {
        if (slot.name != name) continue;
        // Overwrites without notice, so the last layer to fill a name wins.
        slot.function = function;
        return;
    }
    // Names match exactly, case included: "pay" ends here although "Pay" has a slot, so a misspelt
    // name fails at start-up.
    throw core::Exception(core::ExceptionKind::Argument, "GlobalExport has no slot " + std::string(name));
}

lua_CFunction GlobalExport::find(std::string_view name) {
    for (const Slot& slot : table())
        if (slot.name == name) return slot.function;
    return nullptr;
}

}  // namespace tarvix::script_api
