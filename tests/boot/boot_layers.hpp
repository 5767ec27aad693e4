// The layers the boot's tests link (every one the client registers), reset before and after each test.
#pragma once

#include "bridge/BridgeLayer.hpp"
#include "net/NetLayer.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "support/LayerTest.hpp"
#include "ui/UiLayer.hpp"
#include "voice/VoiceLayer.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::boot_testing {

using BootLayers = support::Layers<bridge::ResetForTests, shell::ResetForTests, script_api::ResetForTests,
                                   resources::ResetForTests, net::ResetForTests, ui::ResetForTests,
                                   world::ResetForTests, voice::ResetForTests>;

}  // namespace tarvix::boot_testing
