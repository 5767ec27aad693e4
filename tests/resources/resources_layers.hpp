// The layers the resources' tests link, reset before and after each test.
#pragma once

#include "bridge/BridgeLayer.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "support/LayerTest.hpp"

namespace tarvix::resources::testing {

using ResourcesLayers = support::Layers<bridge::ResetForTests, shell::ResetForTests,
                                        script_api::ResetForTests, resources::ResetForTests>;

}  // namespace tarvix::resources::testing
