// DelegateBase: the root type of delegates.
#include "platform/core/Delegate.hpp"

namespace tarvix::core {

TARVIX_DEFINE_TYPE(DelegateBase, "System.Delegate", Object)

}  // namespace tarvix::core
