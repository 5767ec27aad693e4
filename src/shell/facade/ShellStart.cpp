// ShellStart: the persistent objects and the start command.
#include "shell/facade/ShellStart.hpp"

#include "platform/engine/GameObject.hpp"
#include "shell/facade/Facade.hpp"

namespace tarvix::shell {

namespace {

engine::GameObject& persistentObject(std::string_view name) {
    // An object already in the scene is returned as it is; only one made here is marked to survive
    // scene loads.
    if (engine::GameObject* found = engine::GameObject::Find(name)) return *found;
    auto object = core::MakeRef<engine::GameObject>(std::string(name));
    engine::EngineObject::DontDestroyOnLoad(object.get());
    return *object;
}

}  // namespace

UpdateComponent& ShellStart::Run() {
    // Has to come before StartUp: managers made by name are attached to this object, and
    // AppGameManager throws without it.
    persistentObject("GameManager");
    AppFacade::Instance().StartUp();
    engine::GameObject& updateObject = persistentObject("UpdateObject");
    if (auto* existing = updateObject.GetComponent<UpdateComponent>()) return *existing;
    return *updateObject.AddComponent<UpdateComponent>();
}

}  // namespace tarvix::shell
