/*
 * Gives the radar chart simple setters for the look and place of one handle. They reach the image
 * and rectangle through two lookups that cache their result, and do nothing when the object lacks
 * the part they need.
 */
#include "ui/effects/Vesk_RadarChartHandler.hpp"

#include "platform/engine/GameObject.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(Vesk_RadarChartHandler, "Vesk_RadarChartHandler", engine::ScriptBehaviour)

uikit::Image* Vesk_RadarChartHandler::Image() {
    // Looked up at first use and again once the cached image has been destroyed.
    if (!engine::EngineObject::IsAlive(_image.get()))
        _image = core::Ref<uikit::Image>(GetComponent<uikit::Image>());
    return _image.get();
}

engine::RectTransform* Vesk_RadarChartHandler::Rect() {
    if (!engine::EngineObject::IsAlive(_rect.get()))
        _rect = core::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
    return _rect.get();
}

void Vesk_RadarChartHandler::SetParent(engine::Transform* parent) { GetTransform()->SetParent(parent); }

void Vesk_RadarChartHandler::ChangeSprite(core::Ref<engine::Sprite> sprite) {
    if (uikit::Image* image = Image()) image->SetSprite(std::move(sprite));
}

void Vesk_RadarChartHandler::ChangeColor(const core::Color& color) {
    if (uikit::Image* image = Image()) image->SetColor(color);
}

void Vesk_RadarChartHandler::SetSize(const core::Vector2& size) {
    if (engine::RectTransform* rect = Rect()) rect->SetSizeDelta(size);
}

void Vesk_RadarChartHandler::SetScale(float scale) { GetTransform()->SetLocalScale({scale, scale, scale}); }

void Vesk_RadarChartHandler::SetPos(const core::Vector2& pos) {
    if (engine::RectTransform* rect = Rect()) rect->SetAnchoredPosition(pos);
}

// This is the scale including the parents, so it can differ from the value given to SetScale:
// under a parent scaled by 2, SetScale(1) reads back as 2.
float Vesk_RadarChartHandler::GetScale() const { return GetTransform()->LossyScale().x; }

}  // namespace tarvix::ui
