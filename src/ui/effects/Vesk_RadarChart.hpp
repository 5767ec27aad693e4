// Vesk_RadarChart: a radar chart image whose corners are handles placed along its axes.
#pragma once

#include <cstdint>

#include "platform/core/Array.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/List.hpp"
#include "platform/uikit/Image.hpp"
#include "ui/effects/Vesk_RadarChartHandler.hpp"

namespace tarvix::ui {

// Axis i points at 90° + i × 360° / _pointCount (counter-clockwise from the top); its point object
// sits at radius 100 and its handle at the point × _handlerRadio[i] × _distance (at the point when
// _handlerRadio does not hold one value per axis). The mesh, rebuilt every frame, fans from the centre
// over the handles once every handle exists; before that it holds the centre alone. Main thread only.
class Vesk_RadarChart final : public uikit::Image {
    TARVIX_OBJECT(Vesk_RadarChart)

public:
    using Ratios = core::Array<float>;
    using Handlers = core::Array<core::Ref<Vesk_RadarChartHandler>>;

    Vesk_RadarChart() = default;

    // Replaces the point objects by _pointCount new ones named "Point" + index.
    void InitPoint();
    // Replaces the handle objects by _pointCount new ones named "Handler" + index. InitPoint must
    // have made the points first; otherwise it fails with an invalid-operation error.
    void InitHandlers();
    void ReBuild() { InitHandlers(); }
    // Take effect at the next InitHandlers or ReBuild.
    void SetDistance(float nDistance) { _distance = nDistance; }
    float GetDistance() const { return _distance; }
    // Sets axis `index`'s value when it is within _handlerRadio; other indices are ignored.
    void SetRatio(int32_t index, float ratio);

    int32_t _pointCount = 3;                                           // number of axes
    core::Ref<core::List<core::Ref<engine::RectTransform>>> _points =  // one per axis, at radius 100
        core::MakeRef<core::List<core::Ref<engine::RectTransform>>>();
    core::Vector2 _pointSize{10, 10};        // size of each handle
    core::Ref<engine::Sprite> _pointSprite;  // sprite of the handles, or null
    core::Color _pointColor{1, 1, 1, 1};     // colour of the handles
    float _distance = 1;                     // overall scale of the handle positions
    core::Ref<Ratios> _handlerRadio;         // value per axis (0 … 1 in use), or null
    core::Ref<Handlers> _handlers;           // the handles, or null before InitHandlers

protected:
    void Update() override { SetVerticesDirty(); }
    void PopulateMesh(uikit::MeshBuilder& mesh) override;

private:
    bool EveryHandleExists() const;
};

}  // namespace tarvix::ui
