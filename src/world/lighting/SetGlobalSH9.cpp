/*
 * Turns this component's fields into shader globals, at most once per request. Callers fill the
 * fields first, then raise the request; Render publishes inside the call, while StartRender leaves
 * it to the next Update. The tone and light values go out at each publish, the nine coefficients
 * only for a new record.
 */
#include "world/lighting/SetGlobalSH9.hpp"

#include "platform/engine/ShaderGlobals.hpp"
#include "world/lighting/VirtualLight.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SetGlobalSH9, "SetGlobalSH9", engine::ScriptBehaviour)

void SetGlobalSH9::Render() {
    startRender = true;
    DoRender();
}

void SetGlobalSH9::DoRender() {
    if (!startRender) return;
    startRender = false;
    using engine::ShaderGlobals;
    ShaderGlobals::SetColor("GlobalTotalColor", GlobalTotalColor);
    ShaderGlobals::SetFloat("GlobalHeightEffectPower", GlobalHeightEffectPower);
    // The test is on the record, not its contents, so editing the current record in place uploads
    // nothing. With fewer than nine coefficients the remaining globals keep their earlier values.
    if (data && data != curData) {
        curData = data;
        for (size_t i = 0; i < 9 && i < data->coefficients.size(); ++i)
            ShaderGlobals::SetVector("g_sph" + std::to_string(i), data->coefficients[i]);
    }
    PublishVirtualLight("VirtualDirectLight0", VirtualDirectLight0, "VirtualDirectLightColor0",
                        virtualDirectLightColor0, virtualDirectLightColor0Intensity);
    PublishVirtualLight("VirtualDirectSceneLight0", VirtualSceneDirectLight0, "VirtualScenDirectLightColor0",
                        virtualSceneDirectLightColor0, virtualSceneDirectLightColor0Intensity);
    ShaderGlobals::SetFloat("_DifSC", _DifSC);
    ShaderGlobals::SetColor("_BackColor", _BackColor);
    ShaderGlobals::SetFloat("sss_scatter0", sss_scatter0);
    ShaderGlobals::SetFloat("_CullSepe", _CullSepe);
    ShaderGlobals::SetColor("GlobalIntensityColor", GlobalIntensityColor);
    ShaderGlobals::SetFloat("_GlobalEmissionPower", _GlobalEmissionPower);
}

}  // namespace tarvix::world
