// VoiceLayer: the voice messages' start-up registration and its test reset.
#pragma once

namespace tarvix::voice {

// Installs the voice-message manager's factory in LogicManager, the speech-service routines in the
// entry component, the script facade's voice members and the manager's members for the scripts'
// generic object view (it has no wrapper). Run once at start-up, before the bridge's binding; running
// it again changes nothing. Main thread only.
void Register();
// Returns every static the layer owns to its start value (it owns none beyond what Register fills).
void ResetForTests();

}  // namespace tarvix::voice
