// HeroActorEx: a field hero: cruising speed, and keeping pace with the field point root.
#pragma once

#include "world/field/ActorEx.hpp"

namespace tarvix::world {

class HeroActorEx final : public ActorEx {
    TARVIX_OBJECT(HeroActorEx)

public:
    HeroActorEx() = default;

    // Draws a cruising speed when the last one has held long enough, then runs a hero that got
    // ahead of (behind) the field point root at the ahead (behind) speed.
    void CheckFiledSpeed() override;
    bool IsHero() const override { return true; }

    int32_t mHeroMoveForwardDistance = 0;    // how far ahead of the field point root it may run
    int32_t mHeroMoveBackDistance = 0;       // how far behind it it may fall
    core::Vector2 mHeroMoveTopMostSpeed{};   // ahead speed, hold seconds
    core::Vector2 mHeroMoveBotMostSpeed{};   // behind speed, hold seconds
    core::Vector2 mHeroMoveSpeed{};          // cruising speed (min, max)
    core::Vector2 mHeroMoveSpeedDuration{};  // seconds one cruising speed holds (min, max)
    float mUpdateSpeedTime = 0;              // unscaled seconds, time of the last speed change
    float mUpdateSpeedSpace = 5;             // seconds the speed holds

protected:
    // The shared keys, then the hero's; an ahead speed of at least "cameraMoveSpeed" becomes half a
    // unit below it.
    void ReadSettings() override;

private:
    void HoldSpeed(const core::Vector2& speedAndHold, float now);
};

}  // namespace tarvix::world
