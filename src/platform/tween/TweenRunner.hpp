// TweenRunner: the component that steps every live tween once a frame.
#pragma once

#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/tween/Tween.hpp"

namespace tarvix::tween {

// Lives on the persistent object "TweenRunner", made with the first tween (and again after the
// engine was reset). Its Update steps the tweens in the order they were made, each on the frame's
// scaled or unscaled time; a tween made during a frame, in a callback included, waits for the next
// frame, and killed tweens leave the list after the pass. Destroying the runner drops every tween it
// holds without callbacks. Main thread only.
class TweenRunner final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TweenRunner)

public:
    TweenRunner() = default;

    // Hands a new tween to the runner, making the runner when there is none.
    static void Add(core::Ref<Tween> tween);
    // Live tweens held, for the benchmarks and tests.
    static size_t Count();

    void Update() override;

protected:
    void OnDestroy() override;

private:
    static TweenRunner& Instance();

    std::vector<core::Ref<Tween>> m_tweens;  // in the order made; dead ones leave after each pass
};

}  // namespace tarvix::tween
