// Vesk_RadarChartHandler: one corner handle of a radar chart.
#pragma once

#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/Image.hpp"

namespace tarvix::ui {

// Its image and rectangle are those on its own object, looked up on first use. Main thread only.
class Vesk_RadarChartHandler final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Vesk_RadarChartHandler)

public:
    Vesk_RadarChartHandler() = default;

    void SetParent(engine::Transform* parent);
    void ChangeSprite(core::Ref<engine::Sprite> sprite);
    void ChangeColor(const core::Color& color);
    // The rectangle's size.
    void SetSize(const core::Vector2& size);
    // The same local scale on every axis.
    void SetScale(float scale);
    // The anchored position.
    void SetPos(const core::Vector2& pos);
    // The world scale on x.
    float GetScale() const;

    uikit::Image* Image();
    engine::RectTransform* Rect();

private:
    core::Ref<uikit::Image> _image;          // null until first use
    core::Ref<engine::RectTransform> _rect;  // null until first use
};

}  // namespace tarvix::ui
