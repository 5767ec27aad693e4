// Controller: the registry of named commands and of the views listening to message names.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "shell/facade/Interfaces.hpp"

namespace tarvix::shell {

// Every operation holds the controller's lock while it touches the maps; commands and views run
// outside it, on the sending thread.
class Controller final : public IController {
public:
    static Controller& Instance();

    void RegisterCommand(std::string_view commandName, CommandType commandType) override;
    void RegisterViewCommand(IView& view, std::span<const std::string> commandNames) override;
    // The command registered for the name runs on a fresh instance; only without one are the views
    // listening to the name told, in registration order.
    void ExecuteCommand(IMessage& note) override;
    void RemoveCommand(std::string_view commandName) override;
    void RemoveViewCommand(IView& view, std::span<const std::string> commandNames) override;
    bool HasCommand(std::string_view commandName) const override;

    // Forgets every command and view (tests).
    void Clear();

private:
    Controller() { InitializeController(); }
    void InitializeController();

    struct ViewEntry {
        IView* view;                     // the listening view
        core::Ref<core::Object> owner;   // the same view as an object, kept while registered
        std::vector<std::string> names;  // message names it listens to
    };
    ViewEntry* findView(IView& view);

    std::map<std::string, CommandType, std::less<>> m_commandMap;  // name -> command type
    std::vector<ViewEntry> m_viewCmdMap;                           // in registration order
    mutable std::mutex m_syncRoot;                                 // guards both maps
};

}  // namespace tarvix::shell
