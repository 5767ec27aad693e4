// EngineStateWrappers: the cache switch, clipboard, ping, render textures and the legacy animation and
// audio source components for scripts.
#include <string>

#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/engine/Animation.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Caching.hpp"
#include "platform/engine/GuiUtility.hpp"
#include "platform/engine/Ping.hpp"
#include "platform/engine/assets/RenderTexture.hpp"

namespace tarvix::bridge {

namespace {

using engine::Animation;
using engine::AudioSource;
using engine::RenderTexture;

// Setter half of systemCopyBuffer. The getter half is bound straight to the engine function, while
// this one fixes the signature to a const string reference and a void result.
void setCopyBuffer(const std::string& text) { engine::GuiUtility::SetSystemCopyBuffer(text); }
// Backs the Ping constructor in scripts. The new object leaves in a core::Ref, so the reference
// returned here is what keeps it for the caller.
core::Ref<engine::Ping> newPing(const std::string& address) { return core::MakeRef<engine::Ping>(address); }

// Creates a separate texture object through MakeRef, whereas the two functions below ask
// RenderTexture for a temporary one. All three sizes must be given.
core::Ref<RenderTexture> newRenderTexture(int32_t width, int32_t height, int32_t depth) {
    return core::MakeRef<RenderTexture>(width, height, depth);
}
// Leaves the depth to GetTemporary itself. A function pointer carries no default arguments, so
// each argument count that scripts may use needs a function of its own.
core::Ref<RenderTexture> getTemporary(int32_t width, int32_t height) {
    return RenderTexture::GetTemporary(width, height);
}
core::Ref<RenderTexture> getTemporaryDepth(int32_t width, int32_t height, int32_t depth) {
    return RenderTexture::GetTemporary(width, height, depth);
}

engine::AnimationClip* animationClip(const Animation& animation) { return animation.Clip(); }
// Scripts hand over a raw pointer but SetClip takes a core::Ref, so the pointer is wrapped here.
// No null check is made; a null clip is passed on as an empty argument.
void setAnimationClip(Animation& animation, engine::AnimationClip* clip) {
    animation.SetClip(core::Ref<engine::AnimationClip>(clip));
}
// The name travels with the clip because playNamed, getClip, removeClip and isPlayingNamed all
// address a clip by name.
void addClip(Animation& animation, engine::AnimationClip* clip, const std::string& name) {
    animation.AddClip(core::Ref<engine::AnimationClip>(clip), name);
}
void removeClip(Animation& animation, const std::string& name) { animation.RemoveClip(name); }
engine::AnimationClip* getClip(const Animation& animation, const std::string& name) {
    return animation.GetClip(name);
}
// Play exists with and without a name. Giving each form its own function lets regAnimation take an
// unambiguous address and list both under one script name.
bool play(Animation& animation) { return animation.Play(); }
bool playNamed(Animation& animation, const std::string& name) { return animation.Play(name); }
// This form becomes the method IsPlaying, while the one without a name becomes the property
// isPlaying. Lua names are case-sensitive, so the two stay apart on the same class.
bool isPlayingNamed(const Animation& animation, const std::string& name) { return animation.IsPlaying(name); }
bool isPlaying(const Animation& animation) { return animation.IsPlaying(); }

engine::AudioClip* sourceClip(const AudioSource& source) { return source.Clip(); }
void setSourceClip(AudioSource& source, engine::AudioClip* clip) {
    source.SetClip(core::Ref<engine::AudioClip>(clip));
}

}  // namespace

// Caching is bound through a StaticClass tag type, since its one member is a static property and
// no instance is involved.
void regCaching(lua_State* L) {
    using engine::Caching;
    ClassBinder<StaticClass<"Engine.Caching">>(L, "Engine.Caching")
        .staticProperty<"compressionEnabled", &Caching::CompressionEnabled, &Caching::SetCompressionEnabled>()
        .end();
}

// Unlike the other classes registered in this file, this one has no "Engine." prefix in its name.
// It also gets a constructor, so a script can create an instance although the property is static.
void regGuiUtility(lua_State* L) {
    using GuiUtilityClass = StatelessClass<"GuiUtility">;
    ClassBinder<GuiUtilityClass>(L, "GuiUtility")
        .constructor<&construct<GuiUtilityClass>>()
        .staticProperty<"systemCopyBuffer", &engine::GuiUtility::SystemCopyBuffer, &setCopyBuffer>()
        .end();
}

// The three properties have getters only, so through this binding the address is fixed by the
// constructor argument.
void regPing(lua_State* L) {
    using engine::Ping;
    ClassBinder<Ping>(L, "Engine.Ping")
        .property<"ip", &Ping::Address>()
        .property<"isDone", &Ping::IsDone>()
        .property<"time", &Ping::Time>()
        .constructor<&newPing>()
        .end();
}

// GetTemporary takes two or three integers, and the argument count picks the overload.
// ReleaseTemporary is its counterpart, and outstandingCount can be read but not set.
void regRenderTexture(lua_State* L) {
    ClassBinder<RenderTexture>(L, "Engine.RenderTexture")
        .staticMethod<"GetTemporary", &getTemporary, &getTemporaryDepth>()
        .staticMethod<"ReleaseTemporary", &RenderTexture::ReleaseTemporary>()
        .staticProperty<"outstandingCount", &RenderTexture::OutstandingCount>()
        .property<"depth", &RenderTexture::Depth>()
        .property<"antiAliasing", &RenderTexture::AntiAliasing>()
        .property<"useMipMap", &RenderTexture::UseMipMap>()
        .property<"autoGenerateMips", &RenderTexture::AutoGenerateMips>()
        .constructor<&newRenderTexture>()
        .end();
}

// Play carries two overloads, told apart by the presence of a name. The clip property goes through
// the adapters above because the setter has to build a core::Ref.
void regAnimation(lua_State* L) {
    ClassBinder<Animation>(L, "Engine.Animation")
        .method<"AddClip", &addClip>()
        .method<"RemoveClip", &removeClip>()
        .method<"GetClip", &getClip>()
        .method<"GetClipCount", &Animation::GetClipCount>()
        .method<"Play", &play, &playNamed>()
        .method<"Stop", &Animation::Stop>()
        .method<"IsPlaying", &isPlayingNamed>()
        .property<"isPlaying", &isPlaying>()
        .property<"clip", &animationClip, &setAnimationClip>()
        .property<"time", &Animation::Time, &Animation::SetTime>()
        .end();
}

// Everything except clip binds straight to AudioSource members. isPlaying has no setter, so
// scripts change that state through the methods rather than by assignment.
void regAudioSource(lua_State* L) {
    ClassBinder<AudioSource>(L, "Engine.AudioSource")
        .method<"Play", &AudioSource::Play>()
        .method<"Pause", &AudioSource::Pause>()
        .method<"UnPause", &AudioSource::UnPause>()
        .method<"Stop", &AudioSource::Stop>()
        .property<"clip", &sourceClip, &setSourceClip>()
        .property<"volume", &AudioSource::Volume, &AudioSource::SetVolume>()
        .property<"loop", &AudioSource::Loop, &AudioSource::SetLoop>()
        .property<"mute", &AudioSource::Mute, &AudioSource::SetMute>()
        .property<"isPlaying", &AudioSource::IsPlaying>()
        .property<"time", &AudioSource::Time, &AudioSource::SetTime>()
        .end();
}

}  // namespace tarvix::bridge
