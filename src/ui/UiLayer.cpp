// UiLayer: the registrations of the layer's parts, in one place.
#include "ui/UiLayer.hpp"

#include "ui/components/UiComponents.hpp"
#include "ui/effects/ImageEffectsScripting.hpp"
#include "ui/effects/ParticleScripting.hpp"
#include "ui/effects/TextEffectsScripting.hpp"
#include "ui/lists/ListScripting.hpp"
#include "ui/richtext/RichTextScripting.hpp"
#include "ui/sprite/SpriteScripting.hpp"
#include "ui/tween/TweenScripting.hpp"

namespace tarvix::ui {

void Register() {
    RegisterTweenScripting();
    RegisterComponents();
    RegisterSpriteScripting();
    RegisterTextEffectsScripting();
    RegisterImageEffectsScripting();
    RegisterParticleScripting();
    RegisterRichTextScripting();
    RegisterLists();
}

// The tween facade keeps no state of its own (its tweens belong to the tween runner, which the
// engine's reset drops), and the view name bindings and the effects none beyond what Register fills; the
// rich text and the list boxes have statics of their own.
void ResetForTests() {
    ResetRichTextStatics();
    ResetListStatics();
}

}  // namespace tarvix::ui
