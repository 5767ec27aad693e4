// EngineAssetWrappers: textures, sprites, fonts, shaders, materials, clips and resources for scripts.
#include <algorithm>
#include <span>
#include <string>

#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binders/detail/ListMembers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/core/Array.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/assets/AnimationClip.hpp"
#include "platform/engine/assets/AudioClip.hpp"
#include "platform/engine/assets/Font.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"

namespace tarvix::bridge {

namespace {

using core::Rect;
using core::Vector2;
using engine::AudioClip;
using engine::Material;
using engine::Sprite;
using engine::Texture2D;
using Bytes = core::Array<uint8_t>;

// The span borrows the array's storage without copying, so it must not outlive the array. A null
// array throws here, before a decoder sees it, while an empty one passes as an empty span.
std::span<const uint8_t> bytesOf(const Bytes* bytes) {
    if (!bytes) throw core::Exception(core::ExceptionKind::Argument, "the bytes are null");
    return {bytes->begin(), bytes->end()};
}

// The result of LoadImage goes back to the script as a boolean, whereas null bytes raise an
// exception instead of returning false.
bool loadImage(Texture2D& texture, const Bytes* bytes) { return texture.LoadImage(bytesOf(bytes)); }
core::Ref<Texture2D> newTexture(int32_t width, int32_t height) {
    return core::MakeRef<Texture2D>(width, height);
}

// The texture arrives as a raw pointer and is wrapped in a Ref, the form that Create takes. The
// setters for shaders and textures below do the same.
core::Ref<Sprite> createSprite(Texture2D* texture, const Rect& rect, const Vector2& pivot) {
    return Sprite::Create(core::Ref<Texture2D>(texture), rect, pivot);
}
Texture2D* spriteTexture(const Sprite& sprite) { return sprite.GetTexture(); }

// A copy of the resource's bytes, which a script may change without changing the resource.
core::Ref<Bytes> textBytes(const engine::TextAsset& asset) {
    std::span<const uint8_t> bytes = asset.Bytes();
    // The array's length is an int32_t, hence the cast from size_t. It is sized in full before the
    // copy, because std::copy writes into existing elements and does not grow the target.
    auto array = core::MakeRef<Bytes>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->begin());
    return array;
}

core::Ref<engine::Font> newFont(const std::string& name) { return core::MakeRef<engine::Font>(name); }

// One of the two constructor forms that regMaterial binds: this one starts from a shader,
// copyMaterial from an existing material.
core::Ref<Material> newMaterial(engine::Shader* shader) {
    return core::MakeRef<Material>(core::Ref<engine::Shader>(shader));
}
// Goes through Material's copy constructor and returns a separate object, so the script holds a
// second material rather than another handle to the source.
core::Ref<Material> copyMaterial(const Material& source) { return core::MakeRef<Material>(source); }
engine::Shader* materialShader(const Material& material) { return material.GetShader(); }
void setMaterialShader(Material& material, engine::Shader* shader) {
    material.SetShader(core::Ref<engine::Shader>(shader));
}
core::Color materialColor(const Material& material) { return material.Color(); }
// Material::SetColor is called with a colour alone here and with a property name first in
// setColor. A bare member pointer to an overloaded name would be ambiguous as a binder argument,
// so each form has a wrapper of its own.
void setMaterialColor(Material& material, const core::Color& color) { material.SetColor(color); }
engine::Texture* mainTexture(const Material& material) { return material.MainTexture(); }
void setMainTexture(Material& material, engine::Texture* texture) {
    material.SetMainTexture(core::Ref<engine::Texture>(texture));
}
// The named accessors from here on take the shader property's name, such as "_SkyColorTop", and
// pass it on unchanged.
core::Color getColor(const Material& material, const std::string& name) { return material.GetColor(name); }
void setColor(Material& material, const std::string& name, const core::Color& color) {
    material.SetColor(name, color);
}
float getFloat(const Material& material, const std::string& name) { return material.GetFloat(name); }
void setFloat(Material& material, const std::string& name, float value) { material.SetFloat(name, value); }
engine::Texture* getTexture(const Material& material, const std::string& name) {
    return material.GetTexture(name);
}
// The texture is wrapped even when the pointer is null, so the material then receives an empty Ref
// under that name.
void setTexture(Material& material, const std::string& name, engine::Texture* texture) {
    material.SetTexture(name, core::Ref<engine::Texture>(texture));
}
bool hasProperty(const Material& material, const std::string& name) { return material.HasProperty(name); }
core::Vector4 getVector(const Material& material, const std::string& name) {
    return material.GetVector(name);
}
void setVector(Material& material, const std::string& name, const core::Vector4& value) {
    material.SetVector(name, value);
}
void enableKeyword(Material& material, const std::string& keyword) { material.EnableKeyword(keyword); }
void disableKeyword(Material& material, const std::string& keyword) { material.DisableKeyword(keyword); }
bool isKeywordEnabled(const Material& material, const std::string& keyword) {
    return material.IsKeywordEnabled(keyword);
}

// Null bytes throw in bytesOf before FromWav is entered. The name is passed on to the decoder and
// plays no part in choosing the format, as the script picks that by calling FromWav or
// FromOggVorbis.
core::Ref<AudioClip> clipFromWav(const Bytes* bytes, const std::string& name) {
    return AudioClip::FromWav(bytesOf(bytes), name);
}
core::Ref<AudioClip> clipFromOgg(const Bytes* bytes, const std::string& name) {
    return AudioClip::FromOggVorbis(bytesOf(bytes), name);
}
// The engine's form takes a streaming flag as well; clips are always decoded here.
core::Ref<AudioClip> createClip(const std::string& name, int32_t samples, int32_t channels, int32_t frequency,
                                bool) {
    // The unnamed flag is accepted and dropped, so true and false give the same clip. It must stay
    // in the signature for five-argument script calls to match.
    return core::MakeRef<AudioClip>(name, samples, channels, frequency);
}

// A script passes no name, so every clip made this way starts out as "New Animation".
core::Ref<engine::AnimationClip> newAnimationClip() {
    return core::MakeRef<engine::AnimationClip>("New Animation");
}

core::Ref<engine::EngineObject> load(const std::string& path) { return engine::Resources::Load(path); }
core::Ref<engine::EngineObject> loadOfType(const std::string& path, const core::Type* type) {
    // The typed Load takes its type by reference, so a null pointer has to be stopped before the
    // dereference below.
    if (!type) throw core::Exception(core::ExceptionKind::Argument, "type is null");
    return engine::Resources::Load(path, *type);
}
void unloadAsset(engine::EngineObject* asset) { engine::Resources::UnloadAsset(asset); }

}  // namespace

void regTexture(lua_State* L) {
    // Both properties are given a getter and no setter, so scripts can read a texture's size but
    // not assign it.
    ClassBinder<engine::Texture>(L, "Engine.Texture")
        .property<"width", &engine::Texture::Width>()
        .property<"height", &engine::Texture::Height>()
        .end();
}

void regTexture2D(lua_State* L) {
    // LoadImage is bound through the wrapper for its null check and its conversion to a span,
    // while GetPixel needs neither and is bound directly.
    ClassBinder<Texture2D>(L, "Engine.Texture2D")
        .method<"LoadImage", &loadImage>()
        .method<"GetPixel", &Texture2D::GetPixel>()
        .constructor<&newTexture>()
        .end();
}

void regSprite(lua_State* L) {
    // No constructor is bound, so Create is the way this table offers to make a sprite. The three
    // properties are read-only.
    ClassBinder<Sprite>(L, "Engine.Sprite")
        .staticMethod<"Create", &createSprite>()
        .property<"texture", &spriteTexture>()
        .property<"rect", &Sprite::GetRect>()
        .property<"pivot", &Sprite::Pivot>()
        .end();
}

// Object templates are made into objects through Engine.Object.Instantiate.
void regObjectTemplate(lua_State* L) {
    // No members are bound: the registration just makes the type known to scripts under this name.
    ClassBinder<engine::ObjectTemplate>(L, "Engine.ObjectTemplate").end();
}

void regAssetBundle(lua_State* L) {
    using engine::AssetBundle;
    // The member functions are bound directly, so their own parameters and results set what a
    // script passes and receives.
    ClassBinder<AssetBundle>(L, "Engine.AssetBundle")
        .method<"Contains", &AssetBundle::Contains>()
        .method<"Unload", &AssetBundle::Unload>()
        .end();
}

void regTextAsset(lua_State* L) {
    // Reading bytes runs textBytes and allocates a new array each time, so a script that loops
    // over the data should read the property once and keep the result.
    ClassBinder<engine::TextAsset>(L, "Engine.TextAsset")
        .property<"text", &engine::TextAsset::Text>()
        .property<"bytes", &textBytes>()
        .end();
}

void regFont(lua_State* L) {
    ClassBinder<engine::Font>(L, "Engine.Font")
        .property<"fontSize", &engine::Font::FontSize>()
        .constructor<&newFont>()
        .end();
}

void regMaterial(lua_State* L) {
    // The Get and Set methods take a property name, while color and mainTexture reach the
    // material's main values without one. shaderName has no setter: a script changes the shader by
    // assigning the shader property.
    ClassBinder<Material>(L, "Engine.Material")
        .method<"GetColor", &getColor>()
        .method<"SetColor", &setColor>()
        .method<"GetFloat", &getFloat>()
        .method<"SetFloat", &setFloat>()
        .method<"GetTexture", &getTexture>()
        .method<"SetTexture", &setTexture>()
        .method<"HasProperty", &hasProperty>()
        .method<"GetVector", &getVector>()
        .method<"SetVector", &setVector>()
        .method<"EnableKeyword", &enableKeyword>()
        .method<"DisableKeyword", &disableKeyword>()
        .method<"IsKeywordEnabled", &isKeywordEnabled>()
        .property<"shaderName", &Material::ShaderName>()
        .property<"shader", &materialShader, &setMaterialShader>()
        .property<"color", &materialColor, &setMaterialColor>()
        .property<"mainTexture", &mainTexture, &setMainTexture>()
        .property<"renderQueue", &Material::RenderQueue, &Material::SetRenderQueue>()
        .constructor<&newMaterial, &copyMaterial>()
        .end();
}

void regAudioClip(lua_State* L) {
    // Clips come from the three static functions, as no constructor is bound. The four properties
    // are read-only.
    ClassBinder<AudioClip>(L, "Engine.AudioClip")
        .staticMethod<"Create", &createClip>()
        .staticMethod<"FromWav", &clipFromWav>()
        .staticMethod<"FromOggVorbis", &clipFromOgg>()
        .property<"length", &AudioClip::Length>()
        .property<"samples", &AudioClip::Samples>()
        .property<"channels", &AudioClip::Channels>()
        .property<"frequency", &AudioClip::Frequency>()
        .end();
}

void regAnimationClip(lua_State* L) {
    using engine::AnimationClip;
    // Unlike the audio clip's, these properties each have a setter, so a script can adjust a clip
    // after constructing it.
    ClassBinder<AnimationClip>(L, "Engine.AnimationClip")
        .property<"length", &AnimationClip::Length, &AnimationClip::SetLength>()
        .property<"frameRate", &AnimationClip::FrameRate, &AnimationClip::SetFrameRate>()
        .property<"legacy", &AnimationClip::Legacy, &AnimationClip::SetLegacy>()
        .constructor<&newAnimationClip>()
        .end();
}

void regResources(lua_State* L) {
    // StaticClass supplies a distinct type for a table that has no instances. Load carries two
    // forms under one name: a path alone reaches load, and a path with a type reaches loadOfType.
    ClassBinder<StaticClass<"Engine.Resources">>(L, "Engine.Resources")
        .staticMethod<"Load", &load, &loadOfType>()
        .staticMethod<"UnloadAsset", &unloadAsset>()
        .staticMethod<"UnloadUnusedAssets", &engine::Resources::UnloadUnusedAssets>()
        .end();
}

// The shared list template is instantiated for references to sprites, so the list's elements hold
// their sprites and not raw pointers.
void regListSprite(lua_State* L) { detail::ListMembers<core::Ref<Sprite>>::reg(L, "ListSprite"); }

}  // namespace tarvix::bridge
