// Facade: the registry of managers by name and the front of the command controller; AppFacade, its
// single instance.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/facade/Interfaces.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::shell {

// Managers are components of the persistent scene object "GameManager", kept in registration
// order. The manager map is main-thread only; command dispatch may run on any thread.
class Facade {
public:
    virtual ~Facade() = default;

    // The manager registered under `typeName` (also one destroyed since), or a new component T on
    // "GameManager" registered under it. A registered object of another type fails with the cast
    // failure.
    template <class T>
    T* AddManager(std::string_view typeName);
    // The same through the factory registered for the name (StartUpRegistry); null, logged once per
    // name, when there is none.
    Manager* AddManager(std::string_view typeName);
    // The manager under `typeName` as T; null when nothing (or something else) is registered, or
    // when the registered component was destroyed.
    template <class T = Manager>
    T* GetManager(std::string_view typeName) const {
        return dynamic_cast<T*>(findManager(typeName));
    }
    void RemoveManager(std::string_view typeName);
    void InitializeManagers();
    void UninitializeManagers();

    virtual void RegisterCommand(std::string_view commandName, CommandType commandType);
    virtual void RemoveCommand(std::string_view commandName);
    virtual bool HasCommand(std::string_view commandName) const;
    void RegisterMultiCommand(CommandType commandType, std::span<const std::string> commandNames);
    void RemoveMultiCommand(std::span<const std::string> commandNames);
    // Runs the command (or tells the views) of `message` with a message carrying `body`, no type.
    void SendMessageCommand(std::string_view message, core::Var body = {});

    // The scene object "GameManager", found by name when the cached one is missing or destroyed.
    // Fails with an invalid operation when the scene has none.
    engine::GameObject& AppGameManager();

    // Registered names, in registration order (diagnostics and tests).
    std::vector<std::string> ManagerNames() const;

protected:
    Facade() = default;
    virtual void InitFramework();

    IController* m_controller = nullptr;  // the command controller

private:
    // The object registered under the name, or null.
    core::Object* registeredManager(std::string_view typeName) const;
    // The same, null for a destroyed component.
    core::Object* findManager(std::string_view typeName) const;
    void registerManager(std::string_view typeName, core::Ref<core::Object> manager);
};

class AppFacade final : public Facade {
public:
    // The single facade, made on first use (registers the command "StartUp").
    static AppFacade& Instance();
    // Runs the start command once: later calls find no "StartUp" command and do nothing.
    void StartUp();

    // Destroys every registered manager, forgets them and the commands, and registers "StartUp"
    // again, as on a fresh start (tests and script-mode runs).
    static void ResetForTests();

protected:
    void InitFramework() override;

private:
    AppFacade() = default;
};

template <class T>
T* Facade::AddManager(std::string_view typeName) {
    if (core::Object* existing = registeredManager(typeName)) {
        if (T* typed = dynamic_cast<T*>(existing)) return typed;
        throw core::Exception::InvalidCast(existing->GetType(), T::StaticType());
    }
    core::Ref<T> manager = AppGameManager().AddComponent<T>();
    registerManager(typeName, manager);
    return manager.get();
}

}  // namespace tarvix::shell
