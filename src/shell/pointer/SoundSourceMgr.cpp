/*
 * Passes each registration and removal straight to the installed manager; without one, adding
 * yields handle 0, which UISound takes to mean there is nothing to remove.
 */
#include "shell/pointer/SoundSourceMgr.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_ENUM(SoundType, "SoundType", {"Music", 0}, {"Scene", 1}, {"UI", 2}, {"Fight", 3}, {"NPC", 4},
                   {"Plot", 5}, {"Other", 6}, {"Mon", 7})

uint32_t SoundSourceMgr::AddExtSource(SoundType type, engine::AudioSource* source) {
    return s_soundMgr ? s_soundMgr->AddExtSource(type, source) : 0;
}

void SoundSourceMgr::RemoveExtSource(SoundType type, uint32_t handle) {
    if (s_soundMgr) s_soundMgr->RemoveExtSource(type, handle);
}

}  // namespace tarvix::shell
