// UISpriteAnimation: plays a frame animation on a UI image by swapping its sprite at a fixed rate.
#pragma once

#include <cstdint>

#include "platform/core/List.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/Image.hpp"

namespace tarvix::ui {

using SpriteList = core::List<core::Ref<engine::Sprite>>;

// Each frame while playing with at least one frame, the scaled frame time adds to `delta`; once it
// exceeds 1 / FPS the frame index moves one step in the current direction and `delta` restarts at
// 0 (the excess is dropped). FPS 0 makes that limit infinite, so the frame never changes. Past
// either end the index wraps when looping; otherwise playing stops on the last frame shown. Main
// thread only.
class UISpriteAnimation final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(UISpriteAnimation)

public:
    UISpriteAnimation() = default;

    // Playing forward.
    void Play();
    // Playing backward.
    void PlayReverse();
    void Pause();
    // Playing again; the direction and the frame stay.
    void Resume();
    // Shows frame 0 and stops.
    void Stop();
    // Shows frame 0 and plays forward.
    void Rewind();
    // Makes the frames the atlas's sprites, in its order, whose names start with `prefix` (all of
    // them for an empty or missing prefix); the frame, the timer and the playing state stay. Fails
    // with an argument-null error for a missing atlas.
    void SetAtlas(const SpriteList* atlas, const core::NullableString& prefix);

    bool IsPlaying() const { return m_isPlaying; }
    // The number of frames; 0 without a frame list.
    int32_t FrameCount() const;

    void Start() override;
    void Update() override;

    core::Ref<uikit::Image> imageSource;  // the image whose sprite changes; its object's at creation
    int32_t curFrame = 0;                 // index of the frame shown last
    float delta = 0;                      // seconds of game time since the last frame change
    float FPS = 10;                       // frames per second
    bool forward = true;                  // the direction: towards higher indices
    bool autoPlay = false;                // plays forward when the component starts
    bool nativeSize = true;               // the image takes each frame's own size
    bool loop = true;                     // wraps around at either end
    core::Ref<SpriteList> spriteFrames;   // the frames; null until SetAtlas

protected:
    void Awake() override;

private:
    // Shows frame `index` on the image; nothing without a frame list or for an index outside it.
    void ShowFrame(int32_t index);
    // Moves one frame in the current direction, wrapping or stopping at the ends.
    void Advance();

    bool m_isPlaying = false;  // the playing state
};

}  // namespace tarvix::ui
