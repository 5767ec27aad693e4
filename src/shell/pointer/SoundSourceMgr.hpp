// SoundSourceMgr: the hook through which sound components register their audio sources with a sound
// manager installed from outside.
#pragma once

#include <cstdint>

#include "platform/core/Type.hpp"
#include "platform/engine/AudioSource.hpp"

namespace tarvix::shell {

enum class SoundType : int32_t {
    Music = 0,
    Scene = 1,
    UI = 2,
    Fight = 3,
    NPC = 4,
    Plot = 5,
    Other = 6,
    Mon = 7
};
TARVIX_DECLARE_TYPE(SoundType);

// What an installed sound manager offers; handle 0 means "not registered". Name kept for
// compatibility.
class SoundMgrInterFace {
public:
    virtual ~SoundMgrInterFace() = default;
    virtual uint32_t AddExtSource(SoundType type, engine::AudioSource* source) = 0;
    virtual void RemoveExtSource(SoundType type, uint32_t handle) = 0;
};

// Nothing in the client installs a manager, so registrations answer 0 and removals do nothing.
// Main thread only.
class SoundSourceMgr {
public:
    SoundSourceMgr() = delete;

    // The installed manager (not owned), or null.
    static SoundMgrInterFace* SoundMgr() { return s_soundMgr; }
    static void SetSoundMgr(SoundMgrInterFace* manager) { s_soundMgr = manager; }

    // The manager's handle for `source`; 0 without a manager.
    static uint32_t AddExtSource(SoundType type, engine::AudioSource* source);
    static void RemoveExtSource(SoundType type, uint32_t handle);

private:
    static inline SoundMgrInterFace* s_soundMgr = nullptr;
};

}  // namespace tarvix::shell
