// StartUpRegistry: the factories through which higher layers supply the managers and commands that
// the start command creates by name.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/GameObject.hpp"
#include "shell/facade/Interfaces.hpp"
#include "shell/facade/Manager.hpp"

namespace tarvix::shell {

// Filled at start-up, before the start command runs, on the main thread. The shell registers its
// own managers ("EventManager", "TimeManager", "TaskManager"); the script host, the loader, the
// connection and the boot add theirs.
class StartUpRegistry {
public:
    // Adds the manager component to the object and returns it.
    using ManagerFactory = std::function<core::Ref<Manager>(engine::GameObject& owner)>;

    StartUpRegistry() = delete;

    // Registers or replaces.
    static void RegisterManager(std::string_view name, ManagerFactory factory);
    template <class T>
    static void RegisterManager(std::string_view name) {
        RegisterManager(
            name, [](engine::GameObject& owner) { return core::Ref<Manager>(owner.AddComponent<T>()); });
    }
    static const ManagerFactory* FindManager(std::string_view name);

    static void RegisterCommand(std::string_view name, CommandType type);
    static CommandType FindCommand(std::string_view name);

    // Forgets what others registered and restores the shell's own entries (tests).
    static void Reset();
};

}  // namespace tarvix::shell
