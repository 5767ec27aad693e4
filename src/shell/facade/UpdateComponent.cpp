// UpdateComponent: the per-frame calls.
#include "shell/facade/UpdateComponent.hpp"

#include "platform/engine/Time.hpp"
#include "shell/util/FrameArgs.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(UpdateComponent, "UpdateComponent", engine::ScriptBehaviour)

void UpdateComponent::Update() {
    if (OnUpdateHandle) OnUpdateHandle->Invoke();
    if (OnLuaUpdateHandle) CallWithFrameArgs(*OnLuaUpdateHandle);
}

}  // namespace tarvix::shell
