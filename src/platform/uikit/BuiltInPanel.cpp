/*
 * Loads an object template, instantiates it under the parent, then overrides the name, scale and
 * rectangle the template came with. Failures to load or instantiate end in a log entry and null,
 * so callers must check the result.
 */
#include "platform/uikit/BuiltInPanel.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Resources.hpp"

namespace tarvix::uikit {

core::Ref<engine::GameObject> BuiltInPanel::Create(std::string_view templatePath, engine::GameObject* parent,
                                                   std::string_view name, Fit fit) {
    core::Ref<engine::ObjectTemplate> source = engine::Resources::Load<engine::ObjectTemplate>(templatePath);
    if (!source) {
        engine::EngineLog::LogError("the built-in template " + std::string(templatePath) + " is missing");
        return nullptr;
    }
    core::Ref<engine::GameObject> panel;
    try {
        panel = source->Create(parent ? parent->GetTransform() : nullptr, true);
    } catch (const core::Exception& failure) {
        engine::EngineLog::LogError("the built-in template " + std::string(templatePath) +
                                    " fails: " + failure.what());
        return nullptr;
    }
    panel->SetName(std::string(name));
    engine::Transform* transform = panel->GetTransform();
    transform->SetLocalScale({1, 1, 1});
    // A panel with a plain Transform gets just the name and scale. Centred keeps the template's
    // own anchors, and the zero offsets are then measured from those.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform)) {
        if (fit == Fit::Stretch) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
        }
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    return panel;
}

}  // namespace tarvix::uikit
