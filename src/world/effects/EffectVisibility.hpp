// EffectVisibility: shows and hides the effect children of an actor model as its animations change.
#pragma once

#include <string>

#include "platform/engine/GameObject.hpp"

namespace tarvix::world {

class EffectVisibility {
public:
    EffectVisibility() = delete;

    // Every EffectAnimaControlEx below `go` (inactive ones included): no entry playing, object
    // hidden. A null object fails with a null reference.
    static void InitActorEffectVisible(engine::GameObject* go);
    // The animation `name` starts: each EffectAnimaControl below `go` is shown or hidden by whether
    // it names the animation; each EffectAnimaControlEx by its first deciding entry (a playing
    // looped one shows it; one named `name` is marked playing and gives visibleFlag), else the
    // opposite of visibleFlag. Only a changed state is set. A null object fails with a null
    // reference.
    static void ProcessEffectVisible(engine::GameObject* go, const std::string& name);
};

}  // namespace tarvix::world
