// StartUpRegistry: the name-to-factory tables of the start command.
#include "shell/facade/StartUpRegistry.hpp"

#include <map>
#include <string>

#include "shell/events/EventManager.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/tasks/TaskMgr.hpp"
#include "shell/timers/TimerManager.hpp"

namespace tarvix::shell {

namespace {

// Built on first use, so a registration made during static initialization finds a constructed map.
// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, StartUpRegistry::ManagerFactory, std::less<>>& managerFactories() {
    static std::map<std::string, StartUpRegistry::ManagerFactory, std::less<>> factories;
    return factories;
}

std::map<std::string, CommandType, std::less<>>& commandTypes() {
    static std::map<std::string, CommandType, std::less<>> types;
    return types;
}

template <class T>
void put(std::string_view name) {
    managerFactories().insert_or_assign(std::string(name), [](engine::GameObject& owner) {
        return core::Ref<Manager>(owner.AddComponent<T>());
    });
}

void registerShellManagers() {
    put<EventManager>(ManagerName::Event);
    put<TimerManager>(ManagerName::Timer);
    put<TaskMgr>(ManagerName::Task);
}

// The shell's own managers are there from the first look-up on.
void ensureShellManagers() {
    // The static's initializer runs the registration once. registerShellManagers must write
    // through put, since calling RegisterManager would re-enter this unfinished initialization.
    static const bool registered = (registerShellManagers(), true);
    (void)registered;
}

}  // namespace

void StartUpRegistry::RegisterManager(std::string_view name, ManagerFactory factory) {
    // The shell's entries go in first, so a factory given for one of their names replaces the
    // shell's. In the other order a later first look-up would overwrite it.
    ensureShellManagers();
    managerFactories().insert_or_assign(std::string(name), std::move(factory));
}

const StartUpRegistry::ManagerFactory* StartUpRegistry::FindManager(std::string_view name) {
    ensureShellManagers();
    auto found = managerFactories().find(name);
    // The pointer leads into the map. Later insertions leave it valid, but Reset does not.
    return found == managerFactories().end() ? nullptr : &found->second;
}

void StartUpRegistry::RegisterCommand(std::string_view name, CommandType type) {
    commandTypes().insert_or_assign(std::string(name), type);
}

CommandType StartUpRegistry::FindCommand(std::string_view name) {
    auto found = commandTypes().find(name);
    return found == commandTypes().end() ? nullptr : found->second;
}

void StartUpRegistry::Reset() {
    // Uses up the one-time registration before clearing. Otherwise the next look-up could run it
    // and overwrite factories registered after the reset. For the same reason the shell's entries
    // are put back explicitly below.
    ensureShellManagers();
    managerFactories().clear();
    commandTypes().clear();
    registerShellManagers();
}

}  // namespace tarvix::shell
