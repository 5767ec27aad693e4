// Layers: each layer's start-up registration, lowest first.
#include "Layers.hpp"

#include "net/boot/NetBootPort.hpp"
#include "net/script/NetScript.hpp"
#include "resources/boot/ResourcesBootPort.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "resources/tables/script/TableScripting.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "ui/UiLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::app {

void RegisterLayers() {
    shell::ShellBindings::Register();
    script_api::RegisterScriptApi();
    resources::RegisterTableScripting();
    resources::RegisterResourceScripting();
    resources::RegisterBootPort();
    net::RegisterNet();
    net::RegisterBootPort();
    ui::Register();
    world::Register();
}

}  // namespace tarvix::app
