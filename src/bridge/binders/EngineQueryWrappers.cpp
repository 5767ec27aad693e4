// EngineQueryWrappers: the random source for scripts.
#include <cmath>
#include <limits>
#include <string>

#include "bridge/binders/EngineWorldWrappers.hpp"
#include "bridge/binders/EngineWrappers.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "platform/engine/LayerNames.hpp"
#include "platform/engine/Random.hpp"

namespace tarvix::bridge {

namespace {

using engine::Random;

// NaN fails the first comparison because it never equals itself. Infinity equals its own floor but
// fails the limits, which also keep the later casts to int32_t from overflowing.
bool isWholeInt(double value) {
    return std::floor(value) == value && value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// Scripts pass doubles: the integer form when both ends are whole numbers, the float form otherwise.
double range(double min, double max) {
    // Both ends must be whole: range(1, 10) takes the integer form, and range(0, 1.5) the float
    // form. Since 1.0 counts as whole, range(0, 1) takes the integer form too.
    if (isWholeInt(min) && isWholeInt(max))
        return Random::Range(static_cast<int32_t>(min), static_cast<int32_t>(max));
    return Random::Range(static_cast<float>(min), static_cast<float>(max));
}

}  // namespace

void regRandom(lua_State* L) {
    // The two static properties are read without call brackets, yet each read runs the function
    // behind it.
    ClassBinder<StaticClass<"Engine.Random">>(L, "Engine.Random")
        .staticMethod<"InitState", &Random::InitState>()
        .staticMethod<"Range", &range>()
        .staticProperty<"value", &Random::Value>()
        .staticProperty<"onUnitSphere", &Random::OnUnitSphere>()
        .end();
}

void regLayerNames(lua_State* L) {
    ClassBinder<StaticClass<"Engine.LayerNames">>(L, "Engine.LayerNames")
        .staticMethod<"LayerToName", &engine::LayerNames::LayerToName>()
        .staticMethod<"NameToLayer", &engine::LayerNames::NameToLayer>()
        .end();
}

}  // namespace tarvix::bridge
