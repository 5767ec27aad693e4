// UiLayer: the registrations of the layer's parts, in one place.
#include "ui/UiLayer.hpp"

#include "ui/components/UiComponents.hpp"
#include "ui/lists/ListScripting.hpp"
#include "ui/sprite/SpriteScripting.hpp"
#include "ui/tween/TweenScripting.hpp"

namespace tarvix::ui {

void Register() {
    RegisterTweenScripting();
    RegisterComponents();
    RegisterSpriteScripting();
    RegisterLists();
}

// The tween facade keeps no state of its own (its tweens belong to the tween runner, which the
// engine's reset drops), and the view name bindings none beyond what Register fills; the list boxes
// share two statics.
void ResetForTests() { ResetListStatics(); }

}  // namespace tarvix::ui
