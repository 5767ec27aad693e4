// MonsterActorEx: a field monster: a speed drawn anew at each exploration switch.
#pragma once

#include "world/field/ActorEx.hpp"

namespace tarvix::world {

class MonsterActorEx final : public ActorEx {
    TARVIX_OBJECT(MonsterActorEx)

public:
    MonsterActorEx() = default;

    // Arms a new speed draw, then switches exploration.
    void SyncExplore(bool explore) override;
    // Draws the agent's speed in [min, max] once per armed draw.
    void CheckFiledSpeed() override;
    bool IsMonster() const override { return true; }

    core::Vector2 mMonsterMoveSpeed{};  // speed range (min, max)
    bool bResetMoveSpeed = false;       // draw a new speed at the next speed check

protected:
    void ReadSettings() override;
};

}  // namespace tarvix::world
