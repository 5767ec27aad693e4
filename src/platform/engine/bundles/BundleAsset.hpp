// BundleAsset: an asset of a bundle kept as its kind and stored bytes (textures, sprites, clips, ...).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/bundles/AssetKind.hpp"

namespace tarvix::engine {

// The headless engine draws and plays nothing, so these kinds need no decoding: the object carries
// its name, kind and data for whoever inspects it.
class BundleAsset final : public EngineObject {
    TARVIX_OBJECT(BundleAsset)

public:
    BundleAsset(std::string name, AssetKind kind, std::span<const uint8_t> data)
        : EngineObject(std::move(name)), m_kind(kind), m_data(data.begin(), data.end()) {}

    AssetKind Kind() const { return m_kind; }
    std::span<const uint8_t> Data() const { return m_data; }

private:
    AssetKind m_kind;             // what the data holds
    std::vector<uint8_t> m_data;  // the stored bytes, unchanged
};

}  // namespace tarvix::engine
