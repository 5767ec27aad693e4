/*
 * Builds a radar chart in stages that must run in order. InitPoint places one point object per
 * axis, InitHandlers creates the handles at positions scaled from those points, and PopulateMesh
 * draws the area between the handles. The mesh reads the handles' current local positions, so
 * moving a handle reshapes the chart in the next build. Values stored by SetRatio and SetDistance
 * reach the handles only when InitHandlers runs again.
 */
#include "ui/effects/Vesk_RadarChart.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(Vesk_RadarChart, "Vesk_RadarChart", uikit::Image)

namespace {

constexpr float kPointRadius = 100;

// A new child of `parent` named `name`, with a UI rectangle.
engine::RectTransform& MakeChild(engine::Transform& parent, const std::string& name) {
    auto object = core::MakeRef<engine::GameObject>(name);
    auto rect = object->AddComponent<engine::RectTransform>();
    rect->SetParent(&parent, false);
    return *rect;
}

}  // namespace

void Vesk_RadarChart::InitPoint() {
    // Points destroyed elsewhere are skipped; the list is then emptied so that indices match the
    // axes again.
    for (const core::Ref<engine::RectTransform>& point : _points->Items())
        if (engine::EngineObject::IsAlive(point.get()))
            engine::EngineObject::DestroyImmediate(point->GetGameObject());
    _points->Clear();
    for (int32_t i = 0; i < _pointCount; ++i) {
        engine::RectTransform& point = MakeChild(*GetTransform(), "Point" + std::to_string(i));
        // Three axes give 90°, 210° and 330°, so point 0 lies at (0, 100) and point 1 at about
        // (-86.6, -50).
        const float angle = (90 + static_cast<float>(i) * 360 / static_cast<float>(_pointCount)) *
                            std::numbers::pi_v<float> / 180;
        point.SetAnchoredPosition({kPointRadius * std::cos(angle), kPointRadius * std::sin(angle)});
        _points->Add(core::Ref<engine::RectTransform>(&point));
    }
}

void Vesk_RadarChart::InitHandlers() {
    if (_handlers)
        for (const core::Ref<Vesk_RadarChartHandler>& handler : *_handlers)
            if (engine::EngineObject::IsAlive(handler.get()))
                engine::EngineObject::DestroyImmediate(handler->GetGameObject());
    // Cleared before the check below, so after a throw the chart has no handles and draws no
    // triangles, rather than keeping references to destroyed ones.
    _handlers = nullptr;
    // More points than axes are accepted, and only the first _pointCount are used.
    if (_pointCount < 0 || _points->Count() < _pointCount)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              "InitPoint must run before InitHandlers");
    const bool scaled = _handlerRadio && _handlerRadio->Length() == _pointCount;
    auto handlers = core::MakeRef<Handlers>(_pointCount);
    for (int32_t i = 0; i < _pointCount; ++i) {
        engine::RectTransform& rect = MakeChild(*GetTransform(), "Handler" + std::to_string(i));
        // The image must be there before the calls below, because the handler looks it up on its
        // own object and ignores sprite and colour without one.
        rect.GetGameObject()->AddComponent<uikit::Image>();
        auto handler = rect.GetGameObject()->AddComponent<Vesk_RadarChartHandler>();
        handler->ChangeSprite(_pointSprite);
        handler->ChangeColor(_pointColor);
        handler->SetSize(_pointSize);
        handler->SetScale(1);
        core::Vector2 position = (*_points)[i]->AnchoredPosition();
        // Point (0, 100) with value 0.5 and distance 0.8 gives a factor of 0.4 and the position
        // (0, 40). Without matching values, _distance is ignored too.
        handler->SetPos(scaled ? position * ((*_handlerRadio)[i] * _distance) : position);
        (*handlers)[i] = handler;
    }
    // Stored only once the array is complete, so _handlers never holds a half-filled set.
    _handlers = handlers;
    SetVerticesDirty();
}

void Vesk_RadarChart::SetRatio(int32_t index, float ratio) {
    if (_handlerRadio && index >= 0 && index < _handlerRadio->Length()) (*_handlerRadio)[index] = ratio;
}

bool Vesk_RadarChart::EveryHandleExists() const {
    // The length test also catches a _pointCount changed since the last InitHandlers, which would
    // make the triangle indices in PopulateMesh miss the vertices.
    if (_pointCount < 1 || !_handlers || _handlers->Length() != _pointCount) return false;
    for (const core::Ref<Vesk_RadarChartHandler>& handler : *_handlers)
        if (!engine::EngineObject::IsAlive(handler.get())) return false;
    return true;
}

void Vesk_RadarChart::PopulateMesh(uikit::MeshBuilder& mesh) {
    const core::Color32 color = uikit::VertexColor(Color());
    mesh.AddVertex({0, 0, 0}, color, {0, 0});
    if (!EveryHandleExists()) return;
    for (const core::Ref<Vesk_RadarChartHandler>& handler : *_handlers)
        mesh.AddVertex(handler->GetTransform()->LocalPosition(), color, {0, 0});
    // Vertex 0 is the centre, so handle i is vertex i + 1. With three handles this loop adds (0,
    // 2, 1) and (0, 3, 2).
    for (int32_t i = 1; i < _pointCount; ++i) mesh.AddTriangle(0, i + 1, i);
    mesh.AddTriangle(0, _pointCount, 1);
}

}  // namespace tarvix::ui
