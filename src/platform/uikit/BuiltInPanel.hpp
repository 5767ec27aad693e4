// BuiltInPanel: makes a UI panel from a built-in object template under a parent object.
#pragma once

#include <string_view>

#include "platform/engine/GameObject.hpp"

namespace tarvix::uikit {

class BuiltInPanel {
public:
    enum class Fit {
        Centred,  // pivot at the centre, scale 1, zero offsets
        Stretch,  // the same with the anchors 0 to 1: over the whole parent
    };

    BuiltInPanel() = delete;

    // The template at the resource path `templatePath`, made a child of `parent` (kept at its world
    // placement; a root when `parent` is null), named `name` and fitted. Null, with an error logged,
    // when the template is missing or fails.
    static core::Ref<engine::GameObject> Create(std::string_view templatePath, engine::GameObject* parent,
                                                std::string_view name, Fit fit);
};

}  // namespace tarvix::uikit
