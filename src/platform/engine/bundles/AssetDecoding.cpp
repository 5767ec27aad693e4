/*
 * Turns the stored bytes of one bundle entry into an engine object, choosing the conversion by the
 * entry's kind. Sprites, audio clips and materials go through helpers that interpret the bytes
 * further. Bad data is reported by throwing core::Exception, which DecodeAsset turns into a null
 * result and a message. A sprite is built on its parent's object, so the texture has to be loaded
 * before it.
 */
#include "platform/engine/bundles/AssetDecoding.hpp"

#include <sstream>

#include "platform/core/Exception.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/assets/AnimationClip.hpp"
#include "platform/engine/assets/AudioClip.hpp"
#include "platform/engine/assets/Font.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/engine/assets/Texture2D.hpp"

namespace tarvix::engine::detail {

namespace {

std::string AsText(std::span<const uint8_t> data) { return std::string(data.begin(), data.end()); }

bool StartsWith(std::span<const uint8_t> data, std::string_view magic) {
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

core::Ref<EngineObject> MakeSprite(const BundleEntry& entry, std::span<const uint8_t> data,
                                   EngineObject* parent) {
    // The cast also gives null for a null parent, so a sprite without a parent and one under
    // another kind of asset both end in this exception.
    auto* texture = dynamic_cast<Texture2D*>(parent);
    if (!texture) {
        throw core::Exception(core::ExceptionKind::Argument,
                              "sprite " + entry.name + " is not part of a texture");
    }
    // These defaults, the whole texture and its centre, stay for whatever the text leaves out. "0
    // 0 32 16" sets the rectangle and keeps the pivot at (0.5, 0.5); "0 0 32" lacks a height, so
    // the whole texture is used.
    core::Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    core::Vector2 pivot(0.5f, 0.5f);
    std::istringstream fields(AsText(data));
    float x, y, w, h;
    if (fields >> x >> y >> w >> h) {
        rect = core::Rect{x, y, w, h};
        float px, py;
        // Both pivot numbers must parse, otherwise the centre is kept.
        if (fields >> px >> py) pivot = core::Vector2(px, py);
    }
    return Sprite::Create(core::Ref<Texture2D>(texture), rect, pivot, entry.name);
}

core::Ref<EngineObject> MakeAudio(const BundleEntry& entry, std::span<const uint8_t> data) {
    // The container is told from the first four bytes, as the entry's kind says only that it is
    // audio.
    if (StartsWith(data, "RIFF")) return AudioClip::FromWav(data, entry.name);
    if (StartsWith(data, "OggS")) return AudioClip::FromOggVorbis(data, entry.name);
    throw core::Exception(core::ExceptionKind::Format,
                          "audio clip " + entry.name + " is neither WAV nor Ogg Vorbis");
}

core::Ref<EngineObject> MakeMaterial(const BundleEntry& entry, std::span<const uint8_t> data) {
    // The whole text is the shader name, so a trailing newline would count as part of it.
    std::string shaderName = AsText(data);
    core::Ref<Shader> shader = Shader::Find(shaderName);
    // An unknown name gets a new shader of that name, so the material has a shader either way.
    if (!shader) shader = core::MakeRef<Shader>(shaderName);
    auto material = core::MakeRef<Material>(shader);
    material->SetName(entry.name);
    return material;
}

}  // namespace

core::Ref<EngineObject> DecodeAsset(const BundleEntry& entry, std::span<const uint8_t> data,
                                    EngineObject* parent, const std::string& bundleName, std::string& error) {
    try {
        switch (entry.kind) {
            case AssetKind::Text:
            case AssetKind::Bytes:
                return core::Ref<EngineObject>(new TextAsset(entry.name, AsText(data)));
            case AssetKind::Template: {
                core::Ref<ObjectTemplate> parsed =
                    ObjectTemplate::Parse(AsText(data), bundleName + "/" + entry.name);
                parsed->SetName(entry.name);
                return parsed;
            }
            case AssetKind::Texture:
                return Texture2D::Decode(data, entry.name);
            case AssetKind::Sprite:
                return MakeSprite(entry, data, parent);
            case AssetKind::AudioClip:
                return MakeAudio(entry, data);
            // Animation clips, shaders and fonts take only their name from the entry; their stored
            // bytes are not read.
            case AssetKind::AnimationClip:
                return core::MakeRef<AnimationClip>(entry.name);
            case AssetKind::Shader:
                return core::MakeRef<Shader>(entry.name);
            case AssetKind::Font:
                return core::MakeRef<Font>(entry.name);
            case AssetKind::Material:
                return MakeMaterial(entry, data);
            // A scene gives null too, but leaves `error` untouched, unlike data that fails to
            // decode.
            case AssetKind::Scene:
                return {};
        }
    } catch (const core::Exception& e) {
        error = bundleName + "/" + entry.name + ": " + e.Message();
    }
    return {};
}

}  // namespace tarvix::engine::detail
