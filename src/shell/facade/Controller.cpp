// Controller: command and view registration and dispatch.
#include "shell/facade/Controller.hpp"

#include <algorithm>

namespace tarvix::shell {

// Routes a message by name, either to a freshly made command or to the views that listed the name.
// Registration and lookup share two maps under m_syncRoot, while the commands and views themselves
// run after the lock is released.
Controller& Controller::Instance() {
    static Controller instance;  // created once, thread-safe
    return instance;
}

// Takes no lock itself; Clear holds m_syncRoot around it.
void Controller::InitializeController() {
    m_commandMap.clear();
    m_viewCmdMap.clear();
}

void Controller::RegisterCommand(std::string_view commandName, CommandType commandType) {
    std::lock_guard lock(m_syncRoot);
    // A second registration under the same name replaces the first.
    m_commandMap.insert_or_assign(std::string(commandName), commandType);
}

// Callers hold m_syncRoot, also while they use the returned pointer into m_viewCmdMap.
Controller::ViewEntry* Controller::findView(IView& view) {
    auto found = std::find_if(m_viewCmdMap.begin(), m_viewCmdMap.end(),
                              [&](const ViewEntry& entry) { return entry.view == &view; });
    return found == m_viewCmdMap.end() ? nullptr : &*found;
}

void Controller::RegisterViewCommand(IView& view, std::span<const std::string> commandNames) {
    std::lock_guard lock(m_syncRoot);
    ViewEntry* entry = findView(view);
    // The owner is null for a view that is not a core::Object.
    if (!entry) entry = &m_viewCmdMap.emplace_back(ViewEntry{&view, dynamic_cast<core::Object*>(&view), {}});
    // Names already listed are skipped, so registering "A" twice still delivers "A" once to the
    // view.
    for (const std::string& name : commandNames)
        if (std::find(entry->names.begin(), entry->names.end(), name) == entry->names.end())
            entry->names.push_back(name);
}

void Controller::ExecuteCommand(IMessage& note) {
    CommandType commandType = nullptr;
    std::vector<std::pair<IView*, core::Ref<core::Object>>> views;
    {
        // The targets are copied under the lock and called outside it, so a command or view may
        // register or remove entries while it runs. A view removed meanwhile still receives this
        // message.
        std::lock_guard lock(m_syncRoot);
        auto found = m_commandMap.find(note.Name());
        if (found != m_commandMap.end()) {
            // A command takes precedence: views that listed the same name are not told.
            commandType = found->second;
        } else {
            for (const ViewEntry& entry : m_viewCmdMap)
                if (std::find(entry.names.begin(), entry.names.end(), note.Name()) != entry.names.end())
                    views.emplace_back(entry.view, entry.owner);
        }
    }
    if (commandType) {
        // Each execution makes a new command object, so a command cannot carry state from one
        // message to the next in its members.
        core::Ref<core::Object> command = commandType();
        if (auto* executable = dynamic_cast<ICommand*>(command.get())) executable->Execute(note);
    }
    for (auto& [view, owner] : views) view->OnMessage(note);
}

void Controller::RemoveCommand(std::string_view commandName) {
    std::lock_guard lock(m_syncRoot);
    auto found = m_commandMap.find(commandName);
    if (found != m_commandMap.end()) m_commandMap.erase(found);
}

void Controller::RemoveViewCommand(IView& view, std::span<const std::string> commandNames) {
    std::lock_guard lock(m_syncRoot);
    ViewEntry* entry = findView(view);
    if (!entry) return;
    // The entry stays even when its last name goes, and a later registration of the view reuses
    // it.
    for (const std::string& name : commandNames) std::erase(entry->names, name);
}

bool Controller::HasCommand(std::string_view commandName) const {
    std::lock_guard lock(m_syncRoot);
    return m_commandMap.find(commandName) != m_commandMap.end();
}

void Controller::Clear() {
    std::lock_guard lock(m_syncRoot);
    InitializeController();
}

}  // namespace tarvix::shell
