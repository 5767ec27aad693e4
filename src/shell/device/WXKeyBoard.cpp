// WXKeyBoard: its run-time type.

#include "shell/device/WXKeyBoard.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(WXKeyBoard, "WXKeyBoard", engine::ScriptBehaviour)

}  // namespace tarvix::shell
