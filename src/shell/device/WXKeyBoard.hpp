// WXKeyBoard: the mini-game host flavour's keyboard component; it has no behaviour, and scripts can
// add and find it.
#pragma once

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

class WXKeyBoard final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(WXKeyBoard)
};

}  // namespace tarvix::shell
