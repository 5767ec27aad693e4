// BootMembers: forwards to GameManager; without a boot manager they do nothing.
#include "script_api/facade/BootMembers.hpp"

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/assets/Texture.hpp"
#include "shell/boot/GameManager.hpp"

namespace tarvix::script_api {

namespace {

void setViewProcess(float progress) {
    if (shell::GameManager* boot = shell::GameManager::Instance()) boot->SetViewProgress(progress);
}

// The function is kept by the handler for as long as it lives.
void getLoginSelectServerBg(core::Ref<bridge::LuaFunction> func) {
    shell::GameManager* boot = shell::GameManager::Instance();
    if (!boot || !func) return;
    boot->StartLoadViewLoaderBg("selectserverbg", [func](const core::Ref<engine::Texture>& texture) {
        const core::Var args[] = {core::Var(texture)};
        func->call(args);
    });
}

}  // namespace

void BootMembers::addMembers(Export2LuaBinder& cls) {
    cls.staticMethod<"SetViewProcess", &setViewProcess>()
        .staticMethod<"GetLoginSelectServerBg", &getLoginSelectServerBg>();
}

}  // namespace tarvix::script_api
