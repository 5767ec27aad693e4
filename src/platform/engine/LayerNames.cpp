/*
 * Keeps one process-wide table of layer names, filled with the defaults on first use, and searches
 * it by number or by name. Lookups report a miss through their result, an empty name or -1,
 * whereas naming a layer outside the table throws.
 */
#include "platform/engine/LayerNames.hpp"

#include <algorithm>
#include <array>

#include "platform/core/Exception.hpp"

namespace tarvix::engine {
namespace {

constexpr int32_t kLayerCount = 32;

std::array<std::string, kLayerCount> DefaultNames() {
    std::array<std::string, kLayerCount> names;
    names[0] = "Default";
    names[4] = "Water";
    return names;
}

std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = DefaultNames();
    return names;
}

}  // namespace

std::string LayerNames::LayerToName(int32_t layer) {
    return layer >= 0 && layer < kLayerCount ? Names()[static_cast<size_t>(layer)] : std::string();
}

int32_t LayerNames::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would find the first
    // unnamed layer, layer 1 in the default table.
    if (name.empty()) return -1;
    const auto& names = Names();
    // Duplicate names are accepted by SetLayerName; the search runs upwards, so the lowest layer
    // wins.
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

void LayerNames::SetLayerName(int32_t layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        throw core::Exception(core::ExceptionKind::ArgumentOutOfRange,
                              "layer " + std::to_string(layer) + " is outside 0..31");
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerNames::Reset() { Names() = DefaultNames(); }

}  // namespace tarvix::engine
