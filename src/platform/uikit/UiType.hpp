// UiType: how the UI toolkit declares its component types (engine module, registered at start-up).
#pragma once

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/MemberDecl.hpp"
