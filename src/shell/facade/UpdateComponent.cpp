// UpdateComponent: the per-frame calls.
#include "shell/facade/UpdateComponent.hpp"

#include "platform/engine/Time.hpp"
#include "shell/util/FrameArgs.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UpdateComponent, "UpdateComponent", engine::ScriptBehaviour)

void UpdateComponent::Update() {
    // Local handles: a hook may replace or clear either field during its own call.
    if (const core::Ref<UpdateHandle> hook = OnUpdateHandle) hook->Invoke();
    if (const core::Ref<bridge::LuaFunction> handler = OnLuaUpdateHandle) CallWithFrameArgs(*handler);
}

}  // namespace tarvix::shell
