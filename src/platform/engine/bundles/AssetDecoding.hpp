// AssetDecoding: the engine object a bundle asset's stored bytes make.
#pragma once

#include <span>
#include <string>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::engine::detail {

// Text and bytes make a TextAsset, templates an ObjectTemplate, textures a Texture2D (PNG or JPEG),
// sprites a Sprite of their parent texture ("x y width height [pivotX pivotY]" in pixels, or empty
// for the whole texture), audio clips an AudioClip (WAV or Ogg Vorbis), fonts, shaders and
// animation clips their named asset, materials a Material of the shader their text names. Data
// that does not decode gives null with the reason in `error`. `parent` is the loaded object of the
// entry's parent, or null.
core::Ref<EngineObject> DecodeAsset(const BundleEntry& entry, std::span<const uint8_t> data,
                                    EngineObject* parent, const std::string& bundleName, std::string& error);

}  // namespace tarvix::engine::detail
