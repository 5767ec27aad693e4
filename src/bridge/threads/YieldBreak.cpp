// YieldBreak: the routine break marker's type.
#include "bridge/threads/YieldBreak.hpp"

namespace tarvix::bridge {

TARVIX_DEFINE_TYPE(YieldBreak, "Tarvix.YieldBreak", core::Object)

}  // namespace tarvix::bridge
