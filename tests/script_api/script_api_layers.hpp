// The layers the script host's tests link, reset before and after each test.
#pragma once

#include "bridge/BridgeLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "support/LayerTest.hpp"

namespace tarvix::script_api::testing {

using ScriptApiLayers =
    support::Layers<bridge::ResetForTests, shell::ResetForTests, script_api::ResetForTests>;

}  // namespace tarvix::script_api::testing
