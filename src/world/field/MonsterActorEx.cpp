/*
 * Gives a monster one random speed per arming: reading the settings or switching exploration arms
 * the draw, and the next speed check uses it up.
 */
#include "world/field/MonsterActorEx.hpp"

#include "platform/engine/Random.hpp"
#include "world/field/LevelGlobalKeys.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(MonsterActorEx, "MonsterActorEx", ActorEx)

void MonsterActorEx::ReadSettings() {
    ActorEx::ReadSettings();
    const auto [min, max] = LevelGlobalKeys::Pair("monsterMoveUpdateSpeedSpace");
    mMonsterMoveSpeed = {min, max};
    bResetMoveSpeed = true;
}

void MonsterActorEx::SyncExplore(bool explore) {
    ActorEx::SyncExplore(explore);
    bResetMoveSpeed = true;
}

void MonsterActorEx::CheckFiledSpeed() {
    // The flag stays armed while the agent is gone or a move attack runs, so the draw is
    // postponed, not lost.
    if (!engine::EngineObject::IsAlive(mAgent.get()) || mIsMoveAttack || !bResetMoveSpeed) return;
    bResetMoveSpeed = false;
    mAgent->SetSpeed(engine::Random::Range(mMonsterMoveSpeed.x, mMonsterMoveSpeed.y));
}

}  // namespace tarvix::world
