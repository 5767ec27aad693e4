// SpriteScripting: UISpriteAnimation's members in declaration order, and the facade's shortcut.
#include "ui/sprite/SpriteScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "ui/sprite/UISpriteAnimation.hpp"

namespace tarvix::ui {

namespace {

using Animation = UISpriteAnimation;

// SetAtlas without a prefix takes every sprite.
void setAtlasWhole(Animation& animation, const SpriteList* atlas) { animation.SetAtlas(atlas, std::nullopt); }

void regUISpriteAnimation(lua_State* L) {
    // SetAtlas is bound with two functions under one name: the wrapper for a call with the atlas
    // alone, and the member itself for a call with a prefix. isPlaying and frameCount have getters
    // only, so scripts change them through the methods and the frame list.
    bridge::ClassBinder<Animation>(L, "UISpriteAnimation")
        .field<"imageSource", &Animation::imageSource>()
        .field<"curFrame", &Animation::curFrame>()
        .field<"delta", &Animation::delta>()
        .field<"FPS", &Animation::FPS>()
        .field<"forward", &Animation::forward>()
        .field<"autoPlay", &Animation::autoPlay>()
        .field<"nativeSize", &Animation::nativeSize>()
        .field<"loop", &Animation::loop>()
        .field<"spriteFrames", &Animation::spriteFrames>()
        .property<"isPlaying", &Animation::IsPlaying>()
        .property<"frameCount", &Animation::FrameCount>()
        .method<"Play", &Animation::Play>()
        .method<"PlayReverse", &Animation::PlayReverse>()
        .method<"Pause", &Animation::Pause>()
        .method<"Resume", &Animation::Resume>()
        .method<"Stop", &Animation::Stop>()
        .method<"Rewind", &Animation::Rewind>()
        .method<"SetAtlas", &setAtlasWhole, &Animation::SetAtlas>()
        .end();
}

// One pass over the sprites lasts a second.
void SetAniSpriteArray(Animation* oAniSprite, const SpriteList* sprites) {
    // Both arguments are checked before anything is written, so a failed call leaves the animation
    // as it was.
    if (!oAniSprite)
        throw core::Exception("ArgumentNullException", "Value cannot be null. (Parameter 'oAniSprite')");
    if (!sprites)
        throw core::Exception("ArgumentNullException", "Value cannot be null. (Parameter 'sprites')");
    // Twelve sprites give FPS 12, hence a twelfth of a second per frame. SetAtlas without a prefix
    // keeps every entry, so the count matches the new frame list. An empty list gives FPS 0, but
    // Update returns early when there are no frames. Playback is neither started nor rewound.
    oAniSprite->FPS = static_cast<float>(sprites->Count());
    oAniSprite->SetAtlas(sprites, std::nullopt);
}

void addSpriteMembers(script_api::Export2LuaBinder& cls) {
    cls.staticMethod<"SetAniSpriteArray", &SetAniSpriteArray>();
}

}  // namespace

// Hands over function pointers only; the members are bound when those functions run with a binder
// or Lua state.
void RegisterSpriteScripting() {
    bridge::BindCustom::fill("UISpriteAnimation", &regUISpriteAnimation);
    script_api::Export2Lua::addMembers(&addSpriteMembers);
}

}  // namespace tarvix::ui
