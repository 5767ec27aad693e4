/*
 * Chooses a hero's agent speed from level-global settings. A random cruising speed is held for a
 * random time, and a hero outside the allowed band around the field point root gets a fixed speed
 * instead. Both paths share one hold timer in unscaled seconds.
 */
#include "world/field/HeroActorEx.hpp"

#include "platform/engine/Random.hpp"
#include "platform/engine/Time.hpp"
#include "world/field/FieldLogicSceneEx.hpp"
#include "world/field/LevelGlobalKeys.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(HeroActorEx, "HeroActorEx", ActorEx)

namespace {
core::Vector2 pairOf(const char* key) {
    const auto [first, second] = LevelGlobalKeys::Pair(key);
    return {first, second};
}
}  // namespace

void HeroActorEx::ReadSettings() {
    ActorEx::ReadSettings();
    mHeroMoveForwardDistance = LevelGlobalKeys::Integer("heroMoveForwardDistance");
    mHeroMoveBackDistance = LevelGlobalKeys::Integer("heroMoveBackDistance");
    mHeroMoveTopMostSpeed = pairOf("heroMoveTopMostSpeed");
    mHeroMoveBotMostSpeed = pairOf("heroMoveBotMostSpeed");
    mHeroMoveSpeed = pairOf("heroMoveUpdateSpeedSpace");
    mHeroMoveSpeedDuration = pairOf("heroMoveUpdateSpeedDuration");
    const auto cameraSpeed = static_cast<float>(LevelGlobalKeys::Integer("cameraMoveSpeed"));
    // Keeps a leading hero slower than the camera so that the camera can catch up: with a camera
    // speed of 4, a setting of 5 becomes 3.5.
    if (mHeroMoveTopMostSpeed.x >= cameraSpeed) mHeroMoveTopMostSpeed.x = cameraSpeed - 0.5f;
}

void HeroActorEx::CheckFiledSpeed() {
    if (!engine::EngineObject::IsAlive(mAgent.get()) || mIsMoveAttack) return;
    const float now = engine::Time::UnscaledTime();
    if (now - mUpdateSpeedTime > mUpdateSpeedSpace) {
        mUpdateSpeedTime = now;
        mUpdateSpeedSpace = engine::Random::Range(mHeroMoveSpeedDuration.x, mHeroMoveSpeedDuration.y);
        mAgent->SetSpeed(engine::Random::Range(mHeroMoveSpeed.x, mHeroMoveSpeed.y));
    }
    if (!mFieldEx || !engine::EngineObject::IsAlive(mFieldEx->mFieldPointRootTransform.get())) return;
    const float z = Position().z;
    const float root = mFieldEx->mFieldPointRootTransform->Position().z;
    // Checked after the draw so that it overrides a fresh cruising speed. With the root at 10 and
    // a forward distance of 10, a hero at 21 is ahead.
    if (z > root + mHeroMoveForwardDistance) {
        HoldSpeed(mHeroMoveTopMostSpeed, now);
    } else if (z < root - mHeroMoveBackDistance) {
        HoldSpeed(mHeroMoveBotMostSpeed, now);
    }
}

// Restarts the hold on each call, so cruising resumes only after the hero has been back in the
// band for the hold time.
void HeroActorEx::HoldSpeed(const core::Vector2& speedAndHold, float now) {
    mAgent->SetSpeed(speedAndHold.x);
    mUpdateSpeedTime = now;
    mUpdateSpeedSpace = speedAndHold.y;
}

}  // namespace tarvix::world
