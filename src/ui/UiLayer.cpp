// UiLayer: the registrations of the layer's parts, in one place.
#include "ui/UiLayer.hpp"

#include "ui/tween/TweenScripting.hpp"

namespace tarvix::ui {

void Register() { RegisterTweenScripting(); }

// The tween facade keeps no state of its own: its tweens belong to the tween runner, which the
// engine's reset drops.
void ResetForTests() {}

}  // namespace tarvix::ui
