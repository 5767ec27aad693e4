// EventManager: combining, removing and firing handlers.
#include "shell/events/EventManager.hpp"

#include "shell/events/DelegateMap.hpp"

namespace tarvix::shell {

// Maps each event name to one combined delegate, which adding and removing replace and firing
// looks up and invokes. A name without handlers is ignored.
TARVIX_DEFINE_TYPE(EventManager, "EventManager", Manager)

void EventManager::AddEventListener(const std::string& eventName, core::Ref<EventHandler> evHandle) {
    CombineInto(dictEv, eventName, evHandle);
}

void EventManager::RemoveEventListener(const std::string& eventName, core::Ref<EventHandler> evHandle) {
    RemoveFrom(dictEv, eventName, evHandle);
}

void EventManager::FireEvent(const std::string& eventName, core::Ref<core::Object> sender,
                             core::Ref<core::Object> args) {
    auto found = dictEv.find(eventName);
    if (found == dictEv.end()) return;
    // This reference keeps the combination alive even if a handler removes the last listener and
    // the map entry is erased during the call.
    const core::Ref<EventHandler> handler = found->second;  // the combination of this moment
    handler->Invoke(std::move(sender), std::move(args));
}

}  // namespace tarvix::shell
