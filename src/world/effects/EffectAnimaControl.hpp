// EffectAnimaControl, EffectAnimaControlEx: the visibility tables of an actor model's effect
// children, read by the scripts' effect visibility functions (EffectVisibility).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::world {

// Shown while one of the named animations plays when visibleFlag is true, hidden then when false.
class EffectAnimaControl final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(EffectAnimaControl)

public:
    EffectAnimaControl() = default;

    std::vector<std::string> animaNames;  // exact, case-sensitive
    bool visibleFlag = false;
};

// One entry of an EffectAnimaControlEx.
struct EffectAnimaControlData {
    std::string animaName;
    bool isLoop = false;  // a playing looped entry keeps the object shown
    bool isPlay = false;  // marked when its animation starts
};

class EffectAnimaControlEx final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(EffectAnimaControlEx)

public:
    EffectAnimaControlEx() = default;

    std::vector<EffectAnimaControlData> datas;  // scanned in order
    bool visibleFlag = false;
};

}  // namespace tarvix::world
