// SceneObjStateEx: a field actor's state as the scripts keep it.
#pragma once

#include <cstdint>

namespace tarvix::world {

// Written only by the scripts (ActorEx::SyncState); the actors read Move and Dead.
enum class SceneObjStateEx : int32_t { None = 0, Stand = 1, Move = 2, Dead = 3, Atk = 4, Hurt = 5 };

}  // namespace tarvix::world
