// ImageEffectsScripting: the script classes of the image effects and shapes.
#pragma once

namespace tarvix::ui {

// Fills the "UIImageMirror", "UIPolygon", "Vesk_RadarChart" and "HoleImage" slots of the framework's
// binder list. Running it again changes nothing.
void RegisterImageEffectsScripting();

}  // namespace tarvix::ui
