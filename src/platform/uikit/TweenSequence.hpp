// TweenSequence: the small tween stand-in: colour-alpha fades of graphics played one after another.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/Graphic.hpp"

namespace tarvix::uikit {

// A sequence lives as a component on the object it is made on and steps in Update on scaled engine
// time, so a stepped clock drives it. Each fade starts from the graphic's alpha when its turn comes and
// ends exactly at its target; time left over in a frame runs into the next fade. After the last fade
// OnComplete runs once. Kill stops it at once (OnComplete does not run) and destroys the component;
// destroying the object kills it too. A fade whose graphic is gone is skipped. Main thread only.
class TweenSequence final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(TweenSequence)

public:
    TweenSequence() = default;

    // A new, empty sequence on `host`; it plays from the next frame.
    static core::Ref<TweenSequence> Create(engine::GameObject& host);

    // Appends a fade of `graphic`'s alpha to `alpha` over `seconds` (0 or less: at its turn at once).
    TweenSequence& AppendFade(Graphic& graphic, float alpha, float seconds);
    // Runs once when the last fade has ended; replaces an earlier one.
    TweenSequence& OnComplete(std::function<void()> action);
    void Kill();

    // Neither complete nor killed.
    bool IsActive() const { return m_active; }

private:
    struct Fade {
        core::Ref<Graphic> graphic;  // whose colour's alpha changes
        float to = 0;                // target alpha
        float seconds = 0;           // duration on scaled time
        float from = 0;              // alpha when the fade began
        bool started = false;        // `from` was taken
    };

    void Update() override;
    // Plays `seconds` into the current fade; answers the time left over once it ended, else -1.
    double Advance(Fade& fade, double seconds);

    std::vector<Fade> m_fades;  // in play order
    size_t m_current = 0;       // index of the fade playing
    double m_inCurrent = 0;     // seconds played of the current fade
    bool m_active = true;       // not complete nor killed
    std::function<void()> m_onComplete;
};

}  // namespace tarvix::uikit
