// Layers: each layer's start-up registration, lowest first.
#include "Layers.hpp"

#include "bridge/BridgeLayer.hpp"
#include "net/NetLayer.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "ui/UiLayer.hpp"
#include "voice/VoiceLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::app {

// The calls run in sequence, so each registration can rely on those above it being complete; a new
// layer belongs below the ones it depends on.
void RegisterLayers() {
    bridge::Register();
    shell::Register();
    script_api::Register();
    resources::Register();
    net::Register();
    ui::Register();
    world::Register();
    voice::Register();
}

}  // namespace tarvix::app
