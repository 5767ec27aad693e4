// ImageEffectsScripting: the mirror's, the polygon's and the radar chart's members in declaration order.
#include "ui/effects/ImageEffectsScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/effects/Hole.hpp"
#include "ui/effects/HoleImage.hpp"
#include "ui/effects/NoDrawingRayCast.hpp"
#include "ui/effects/UIBlock.hpp"
#include "ui/effects/UIImageMirror.hpp"
#include "ui/effects/UIPolygon.hpp"
#include "ui/effects/Vesk_RadarChart.hpp"
#include "ui/effects/Vesk_RadarChartHandler.hpp"

namespace tarvix::ui {

namespace {

using Distances = UIPolygon::Distances;

// The single drawing steps are bound too. They work on the vertices the component kept from its
// last mesh rebuild, and each call of "Mirror" doubles that list again. The next rebuild that
// mirrors reloads the list from the mesh, so changes a script makes in between do not last.
void regUIImageMirror(lua_State* L) {
    bridge::ClassBinder<UIImageMirror>(L, "UIImageMirror")
        .field<"mMirrorType", &UIImageMirror::mMirrorType>()
        .method<"Mirror", &UIImageMirror::Mirror>()
        .method<"SetIndice", &UIImageMirror::SetIndice>()
        .method<"FixUV", &UIImageMirror::FixUV>()
        .method<"DrawSimple", &UIImageMirror::DrawSimple>()
        .method<"DrawSliced", &UIImageMirror::DrawSliced>()
        .end();
}

void regUIPolygon(lua_State* L) {
    // "DrawPolygon" is one script name for three C++ functions taking one, two and three
    // arguments. The plain expression &UIPolygon::DrawPolygon would be ambiguous, so
    // bridge::overload selects each by its signature; a new overload has to be added here as well.
    bridge::ClassBinder<UIPolygon>(L, "UIPolygon")
        .field<"fill", &UIPolygon::fill>()
        .field<"thickness", &UIPolygon::thickness>()
        .field<"sides", &UIPolygon::sides>()
        .field<"rotation", &UIPolygon::rotation>()
        .field<"VerticesDistances", &UIPolygon::VerticesDistances>()
        .field<"size", &UIPolygon::size>()
        .method<"DrawPolygon", bridge::overload<void(int32_t)>(&UIPolygon::DrawPolygon),
                bridge::overload<void(int32_t, core::Ref<Distances>)>(&UIPolygon::DrawPolygon),
                bridge::overload<void(int32_t, core::Ref<Distances>, float)>(&UIPolygon::DrawPolygon)>()
        .method<"SetRatio", &UIPolygon::SetRatio>()
        .end();
}

void regVesk_RadarChart(lua_State* L) {
    using Chart = Vesk_RadarChart;
    // The quoted names, leading underscores included, are what scripts use, so a renamed C++
    // member should keep its string. The fields are bound by member pointer with no setter of the
    // chart named; a rule that must hold on every write would need a property instead.
    bridge::ClassBinder<Chart>(L, "Vesk_RadarChart")
        .field<"_pointCount", &Chart::_pointCount>()
        .field<"_pointSize", &Chart::_pointSize>()
        .field<"_pointSprite", &Chart::_pointSprite>()
        .field<"_pointColor", &Chart::_pointColor>()
        .field<"_distance", &Chart::_distance>()
        .field<"_handlerRadio", &Chart::_handlerRadio>()
        .field<"_handlers", &Chart::_handlers>()
        .method<"InitPoint", &Chart::InitPoint>()
        .method<"InitHandlers", &Chart::InitHandlers>()
        .method<"ReBuild", &Chart::ReBuild>()
        .method<"SetDistance", &Chart::SetDistance>()
        .method<"GetDistance", &Chart::GetDistance>()
        .method<"SetRatio", &Chart::SetRatio>()
        .end();
}

// The image's members come from its base class.
void regHoleImage(lua_State* L) { bridge::ClassBinder<HoleImage>(L, "HoleImage").end(); }

}  // namespace

// Component registration and script binding are separate steps here: all eight types are
// registered, but only four get a binder slot.
void RegisterImageEffectsScripting() {
    engine::ComponentRegistry::Register<UIImageMirror>();
    engine::ComponentRegistry::Register<UIPolygon>();
    engine::ComponentRegistry::Register<Vesk_RadarChart>();
    // Vesk_RadarChartHandler, UIBlock, NoDrawingRayCast and Hole stop at this step, as no members
    // of theirs are bound here.
    engine::ComponentRegistry::Register<Vesk_RadarChartHandler>();
    engine::ComponentRegistry::Register<UIBlock>();
    engine::ComponentRegistry::Register<NoDrawingRayCast>();
    engine::ComponentRegistry::Register<Hole>();
    engine::ComponentRegistry::Register<HoleImage>();
    // Only the function's address is passed, so no Lua state is needed yet. The key matches the
    // class name used inside the reg function.
    bridge::BindCustom::fill("UIImageMirror", &regUIImageMirror);
    bridge::BindCustom::fill("UIPolygon", &regUIPolygon);
    bridge::BindCustom::fill("Vesk_RadarChart", &regVesk_RadarChart);
    // HoleImage has a slot although it adds no members, which gives scripts the class under its
    // own name.
    bridge::BindCustom::fill("HoleImage", &regHoleImage);
}

}  // namespace tarvix::ui
