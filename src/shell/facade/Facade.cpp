// Facade: the manager map, the forwarding to the controller and the single application facade.
#include "shell/facade/Facade.hpp"

#include <set>

#include "platform/engine/EngineLog.hpp"
#include "shell/facade/Commands.hpp"
#include "shell/facade/Controller.hpp"
#include "shell/facade/Message.hpp"
#include "shell/facade/StartUpRegistry.hpp"
#include "shell/settings/NotiConst.hpp"

namespace tarvix::shell {

namespace {

// The strong reference keeps an object in memory after the engine has destroyed it, so an entry
// may hold a dead component until it is removed or replaced.
struct Registered {
    std::string name;                 // the manager's fixed name
    core::Ref<core::Object> manager;  // usually a component of "GameManager"
};

// The list is a function-local static, built on first use and shared by all facades. A vector
// keeps registration order, which the initialize and uninitialize passes follow.
std::vector<Registered>& managers() {
    static std::vector<Registered> list;
    return list;
}

// A weak reference, so that the cache does not keep the scene object in memory once the scene has
// dropped it.
core::WeakRef<engine::GameObject>& gameManagerObject() {
    static core::WeakRef<engine::GameObject> cached;
    return cached;
}

std::set<std::string, std::less<>>& reportedMissing() {
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

// Makes no check for destruction: AddManager relies on this to treat the name of a destroyed
// manager as still taken.
core::Object* Facade::registeredManager(std::string_view typeName) const {
    for (const Registered& entry : managers())
        if (entry.name == typeName) return entry.manager.get();
    return nullptr;
}

core::Object* Facade::findManager(std::string_view typeName) const {
    core::Object* manager = registeredManager(typeName);
    // Only engine objects can be destroyed, so any other registered object skips the check. With
    // nothing registered the cast gives null too, and the last line returns that null.
    auto* engineObject = dynamic_cast<engine::EngineObject*>(manager);
    if (engineObject && !engine::EngineObject::IsAlive(engineObject)) return nullptr;
    return manager;
}

void Facade::registerManager(std::string_view typeName, core::Ref<core::Object> manager) {
    for (Registered& entry : managers())
        if (entry.name == typeName) {
            // Replacing in place keeps the entry's position, and so its turn in the initialize and
            // uninitialize passes.
            entry.manager = std::move(manager);
            return;
        }
    managers().push_back({std::string(typeName), std::move(manager)});
}

Manager* Facade::AddManager(std::string_view typeName) {
    // An existing entry wins over the factory. The result is null when the registered object is
    // not a Manager.
    if (core::Object* existing = registeredManager(typeName)) return dynamic_cast<Manager*>(existing);
    const StartUpRegistry::ManagerFactory* factory = StartUpRegistry::FindManager(typeName);
    if (!factory) {
        // emplace reports true only for a name not yet in the set, so repeated requests for the
        // same name log a single warning.
        if (reportedMissing().emplace(typeName).second)
            engine::EngineLog::LogWarning("AddManager: no factory for \"" + std::string(typeName) +
                                          "\"; the manager is skipped");
        return nullptr;
    }
    // The entry is added only after the factory returns: if AppGameManager throws, the name stays
    // unregistered, and while the factory runs the new manager cannot yet be found by name.
    core::Ref<Manager> manager = (*factory)(AppGameManager());
    registerManager(typeName, manager);
    return manager.get();
}

void Facade::RemoveManager(std::string_view typeName) {
    auto& list = managers();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->name != typeName) continue;
        // Destruction comes before the erase, because the entry's reference may be the last one.
        // An object that is not a component is just released.
        if (auto* component = dynamic_cast<engine::Component*>(it->manager.get()))
            engine::EngineObject::Destroy(component);
        list.erase(it);
        return;
    }
}

void Facade::InitializeManagers() {
    // Works on a copy because Initialize may add or remove managers, which would invalidate
    // iterators into the live list. A manager added during the pass is not initialized by it.
    const std::vector<Registered> snapshot = managers();
    for (const Registered& entry : snapshot)
        if (auto* manager = dynamic_cast<Manager*>(entry.manager.get())) manager->Initialize();
}

void Facade::UninitializeManagers() {
    // Copied for the same reason as in InitializeManagers. The pass runs in registration order,
    // not in reverse.
    const std::vector<Registered> snapshot = managers();
    for (const Registered& entry : snapshot)
        if (auto* manager = dynamic_cast<Manager*>(entry.manager.get())) manager->Uninitialize();
}

std::vector<std::string> Facade::ManagerNames() const {
    std::vector<std::string> names;
    for (const Registered& entry : managers()) names.push_back(entry.name);
    return names;
}

void Facade::InitFramework() {
    if (!m_controller) m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(std::string_view commandName, CommandType commandType) {
    m_controller->RegisterCommand(commandName, commandType);
}

void Facade::RemoveCommand(std::string_view commandName) { m_controller->RemoveCommand(commandName); }

bool Facade::HasCommand(std::string_view commandName) const { return m_controller->HasCommand(commandName); }

void Facade::RegisterMultiCommand(CommandType commandType, std::span<const std::string> commandNames) {
    for (const std::string& name : commandNames) m_controller->RegisterCommand(name, commandType);
}

void Facade::RemoveMultiCommand(std::span<const std::string> commandNames) {
    for (const std::string& name : commandNames) m_controller->RemoveCommand(name);
}

void Facade::SendMessageCommand(std::string_view message, core::Var body) {
    // The local reference owns the message during the dispatch. A command that needs it afterwards
    // has to take its own reference.
    core::Ref<Message> note = core::MakeRef<Message>(std::string(message), std::move(body));
    m_controller->ExecuteCommand(*note);
}

engine::GameObject& Facade::AppGameManager() {
    core::Ref<engine::GameObject> cached = gameManagerObject().Lock();
    if (!engine::EngineObject::IsAlive(cached.get())) {
        engine::GameObject* found = engine::GameObject::Find("GameManager");
        if (!found)
            throw core::Exception(core::ExceptionKind::InvalidOperation,
                                  "the scene has no object \"GameManager\" to hold the managers");
        gameManagerObject() = core::WeakRef<engine::GameObject>(found);
        return *found;
    }
    return *cached;
}

AppFacade& AppFacade::Instance() {
    // The language runs this initializer once, even with several threads calling. InitFramework is
    // called after construction because a virtual call from the base constructor would not reach
    // the override. Nothing in it may call Instance(), which would re-enter the initialization.
    static AppFacade* instance = [] {
        auto* facade = new AppFacade();  // lives for the process
        facade->InitFramework();
        return facade;
    }();
    return *instance;
}

void AppFacade::InitFramework() {
    // The base call has to come first: it sets m_controller, which RegisterCommand dereferences.
    Facade::InitFramework();
    RegisterCommand(NotiConst::START_UP, &MakeCommand<StartUpCommand>);
}

void AppFacade::StartUp() {
    // The command is still registered during the dispatch and is removed only once that returns.
    SendMessageCommand(NotiConst::START_UP);
    const std::string names[] = {std::string(NotiConst::START_UP)};
    RemoveMultiCommand(names);
}

void AppFacade::ResetForTests() {
    AppFacade& facade = Instance();
    for (const Registered& entry : managers())
        if (auto* component = dynamic_cast<engine::Component*>(entry.manager.get());
            engine::EngineObject::IsAlive(component))
            engine::EngineObject::DestroyImmediate(component);
    managers().clear();
    gameManagerObject() = {};
    reportedMissing().clear();
    Controller::Instance().Clear();
    // Has to follow Clear, which would otherwise wipe the new "StartUp" registration. The
    // controller pointer is already set, so only the command is registered again.
    facade.InitFramework();
}

}  // namespace tarvix::shell
