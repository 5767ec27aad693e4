// ConfigMembers: reads and writes of SystemDefine for scripts.
#include "script_api/facade/ConfigMembers.hpp"

#include <cstdint>
#include <string>

#include "shell/settings/SystemDefine.hpp"

namespace tarvix::script_api {

namespace {

using shell::SystemDefine;

// Stores the number as given, without a range check. This is the only function here that changes
// the settings; the four below only read them.
void setServerIdId(int32_t serverId) { SystemDefine::serverId = serverId; }
uint32_t getVersion() { return SystemDefine::appId; }
bool isUsingCrc() { return SystemDefine::usingCrc; }
std::string getIOSPackageName() { return SystemDefine::IOSPackageName; }
int32_t getIosTimeServerId() { return SystemDefine::nPingIOSServerId; }

}  // namespace

// Each getter reads SystemDefine at the time of the call, so a script sees later changes to a
// setting without registering the members again.
void ConfigMembers::addMembers(Export2LuaBinder& cls) {
    cls.staticMethod<"SetServerIdId", &setServerIdId>()  // name kept for compatibility with the scripts
        .staticMethod<"GetVersion", &getVersion>()
        .staticMethod<"IsUsingCrc", &isUsingCrc>()
        .staticMethod<"GetIOSPackageName", &getIOSPackageName>()
        .staticMethod<"GetIosTimeServerId", &getIosTimeServerId>();
}

}  // namespace tarvix::script_api
