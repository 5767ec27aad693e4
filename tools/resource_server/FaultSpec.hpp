// FaultSpec: the command-line form of a fault, "404", "500", "delay=200", "rate=1000", "short",
// "flip", "fail=3", joined by commas.
#pragma once

#include <optional>
#include <string>

#include "ResourceServer.hpp"

namespace tarvix::tools {

// Nothing when a part does not parse; `error` then names it.
std::optional<Fault> ParseFaultSpec(const std::string& spec, std::string& error);

}  // namespace tarvix::tools
