/*
 * Plays a list of sprites on an Image, forward or backward. Awake finds the Image and Start
 * applies autoPlay; from then on Update adds up frame time and, when a frame is due, lets Advance
 * move curFrame and ShowFrame put the sprite on the Image. The control methods steer this path
 * through m_isPlaying, forward and curFrame. SetAtlas swaps the frames but leaves position and
 * play state alone.
 */
#include "ui/sprite/UISpriteAnimation.hpp"

#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(UISpriteAnimation, "UISpriteAnimation", engine::ScriptBehaviour)

namespace {

// Registers the component during static initialisation; the comma expression only supplies a value
// for the constant.
[[maybe_unused]] const bool g_registered = (engine::ComponentRegistry::Register<UISpriteAnimation>(), true);

// A null or destroyed sprite matches no prefix, whereas SetAtlas without a prefix keeps it.
bool NameStartsWith(const engine::Sprite* sprite, std::string_view prefix) {
    return engine::EngineObject::IsAlive(sprite) && std::string_view(sprite->Name()).starts_with(prefix);
}

}  // namespace

void UISpriteAnimation::Awake() { imageSource = core::Ref<uikit::Image>(GetComponent<uikit::Image>()); }

void UISpriteAnimation::Start() {
    if (autoPlay)
        Play();
    else
        m_isPlaying = false;
}

// Goes on from curFrame; only Rewind and Stop return to frame 0.
void UISpriteAnimation::Play() {
    m_isPlaying = true;
    forward = true;
}

void UISpriteAnimation::PlayReverse() {
    m_isPlaying = true;
    forward = false;
}

void UISpriteAnimation::Pause() { m_isPlaying = false; }

// Unlike Play, keeps the direction, so a paused reverse run continues in reverse.
void UISpriteAnimation::Resume() { m_isPlaying = true; }

void UISpriteAnimation::Stop() {
    curFrame = 0;
    ShowFrame(curFrame);
    m_isPlaying = false;
}

void UISpriteAnimation::Rewind() {
    curFrame = 0;
    ShowFrame(curFrame);
    Play();
}

void UISpriteAnimation::SetAtlas(const SpriteList* atlas, const core::NullableString& prefix) {
    if (!atlas) throw core::Exception("ArgumentNullException", "Value cannot be null. (Parameter 'atlas')");
    if (!spriteFrames) spriteFrames = core::MakeRef<SpriteList>();
    // Read before clearing: the atlas may be the frame list itself.
    std::vector<core::Ref<engine::Sprite>> kept;
    const std::string_view wanted = prefix ? std::string_view(*prefix) : std::string_view();
    for (int32_t i = 0; i < atlas->Count(); ++i)
        if (wanted.empty() || NameStartsWith((*atlas)[i].get(), wanted)) kept.push_back((*atlas)[i]);
    spriteFrames->Clear();
    for (core::Ref<engine::Sprite>& sprite : kept) spriteFrames->Add(std::move(sprite));
}

int32_t UISpriteAnimation::FrameCount() const { return spriteFrames ? spriteFrames->Count() : 0; }

void UISpriteAnimation::Update() {
    if (!m_isPlaying || FrameCount() == 0) return;
    delta += engine::Time::DeltaTime();
    // IEEE division on purpose: FPS 0 gives an infinite frame length.
    if (delta > 1.0f / FPS) {
        // The surplus is dropped: at FPS 10, a step of 0.35 seconds moves one frame, not three.
        delta = 0;
        Advance();
    }
}

void UISpriteAnimation::Advance() {
    const int32_t count = FrameCount();
    // Wide enough for a script's curFrame at either end of the integers.
    const int64_t next = forward ? int64_t{curFrame} + 1 : int64_t{curFrame} - 1;
    // With four frames, forward from 3 gives 4 and wraps to 0, and backward from 0 gives -1 and
    // wraps to 3. Without loop, playback stops and the last frame stays shown.
    if (next >= count || next < 0) {
        if (!loop) {
            m_isPlaying = false;
            return;
        }
        curFrame = next >= count ? 0 : count - 1;
    } else {
        curFrame = static_cast<int32_t>(next);
    }
    ShowFrame(curFrame);
}

void UISpriteAnimation::ShowFrame(int32_t index) {
    // Scripts can set curFrame freely, and Stop or Rewind may run with no frames. The range test
    // also covers a null spriteFrames, whose count is 0.
    if (index < 0 || index >= FrameCount() || !engine::EngineObject::IsAlive(imageSource.get())) return;
    imageSource->SetSprite((*spriteFrames)[index]);
    if (nativeSize) imageSource->SetNativeSize();
}

}  // namespace tarvix::ui
