// TweenSequence: colour-alpha fades of graphics played one after another, on the tween stand-in.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::shell {

// A sequence lives as a component on the object it is made on; each fade is a tween of the graphic's
// alpha that waits, as its delay, for the fades before it, so the sequence plays on scaled engine time
// from the next frame and time left over by a fade in a frame runs into the next one. Each fade
// starts from the graphic's alpha when its turn comes and ends exactly at its target; a fade whose
// graphic is gone writes nothing but keeps its time. After the last fade OnComplete runs once.
// Kill stops it at once (OnComplete does not run) and destroys the component; destroying the object
// kills it too. Main thread only.
class TweenSequence final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TweenSequence)

public:
    TweenSequence() = default;

    // A new, empty sequence on `host`.
    static core::Ref<TweenSequence> Create(engine::GameObject& host);

    // Appends a fade of `graphic`'s alpha to `alpha` over `seconds` (0 or less: at its turn at once).
    TweenSequence& AppendFade(uikit::Graphic& graphic, float alpha, float seconds);
    // Runs once when the last fade has ended; replaces an earlier one.
    TweenSequence& OnComplete(std::function<void()> action);
    void Kill();

    // Neither complete nor killed.
    bool IsActive() const { return m_active; }

protected:
    void OnDestroy() override;

private:
    void Finish();
    void KillFades();

    std::vector<core::Ref<tween::Tween>> m_fades;  // in play order
    float m_length = 0;                            // seconds of the fades appended so far
    bool m_active = true;                          // not complete nor killed
    std::function<void()> m_onComplete;
};

}  // namespace tarvix::shell
