// The layers the connection's tests link, reset before and after each test.
#pragma once

#include "bridge/BridgeLayer.hpp"
#include "net/NetLayer.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/ScriptApi.hpp"
#include "shell/ShellLayer.hpp"
#include "support/LayerTest.hpp"

namespace tarvix::net::testing {

using NetLayers = support::Layers<bridge::ResetForTests, shell::ResetForTests, script_api::ResetForTests,
                                  resources::ResetForTests, net::ResetForTests>;

}  // namespace tarvix::net::testing
