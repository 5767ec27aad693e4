// TextEffectsScripting: WordArt's and UIGradient's members in declaration order.
#include "ui/effects/TextEffectsScripting.hpp"

#include <lua.hpp>

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/effects/TextSpacing.hpp"
#include "ui/effects/UIGradient.hpp"
#include "ui/effects/WordArt.hpp"

namespace tarvix::ui {

namespace {

// staticProperty takes a function, so the constant is wrapped in a getter. No setter is named with
// it.
int32_t maxHalfSampleCount() { return WordArt::maxHalfSampleCount; }

// The two half sample counts are bound as properties, so script writes go through
// SetHalfSampleCountX and SetHalfSampleCountY. The other members are bound directly by member
// pointer; turning a property into a field would bypass its setter.
void regWordArt(lua_State* L) {
    bridge::ClassBinder<WordArt>(L, "WordArt")
        .staticProperty<"maxHalfSampleCount", &maxHalfSampleCount>()
        .field<"textSpacing", &WordArt::textSpacing>()
        .field<"GradientTopColor", &WordArt::GradientTopColor>()
        .field<"GradientBottomColor", &WordArt::GradientBottomColor>()
        .field<"outlineCount", &WordArt::outlineCount>()
        .field<"guangyun", &WordArt::guangyun>()
        .property<"halfSampleCountX", &WordArt::HalfSampleCountX, &WordArt::SetHalfSampleCountX>()
        .property<"halfSampleCountY", &WordArt::HalfSampleCountY, &WordArt::SetHalfSampleCountY>()
        .end();
}

// "SetNewColor" does no more than assign the two colour fields, so calling it does not itself
// request a mesh rebuild.
void regUIGradient(lua_State* L) {
    bridge::ClassBinder<UIGradient>(L, "UIGradient")
        .field<"topColor", &UIGradient::topColor>()
        .field<"bottomColor", &UIGradient::bottomColor>()
        .method<"SetNewColor", &UIGradient::SetNewColor>()
        .end();
}

}  // namespace

void RegisterTextEffectsScripting() {
    engine::ComponentRegistry::Register<WordArt>();
    // TextSpacing is registered so that the engine knows the component, but it has no slot below
    // and so no script members from here.
    engine::ComponentRegistry::Register<TextSpacing>();
    engine::ComponentRegistry::Register<UIGradient>();
    bridge::BindCustom::fill("WordArt", &regWordArt);
    bridge::BindCustom::fill("UIGradient", &regUIGradient);
}

}  // namespace tarvix::ui
