// UpdateComponent: the shell's per-frame hook on "UpdateObject", with an optional script hook.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "platform/core/Delegate.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

class UpdateComponent final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(UpdateComponent)

public:
    using UpdateHandle = core::Delegate<void()>;

    core::Ref<UpdateHandle> OnUpdateHandle;            // the entry component's hook; may be null
    core::Ref<bridge::LuaFunction> OnLuaUpdateHandle;  // called with unscaled time and frame time

    // Calls OnUpdateHandle, then OnLuaUpdateHandle.
    void Update() override;
};

}  // namespace tarvix::shell
