// JavaMessages: receiver lookup and hand-over to the engine's message delivery.

#include "platform/device/JavaMessages.hpp"

#include <map>
#include <mutex>

#include "platform/core/Var.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::device {
namespace {

struct Receivers {
    std::mutex lock;                                                            // guards objects
    std::map<std::string, core::Ref<engine::GameObject>, std::less<>> objects;  // by name
};

Receivers& TheReceivers() {
    static Receivers* receivers = new Receivers();
    return *receivers;
}

core::Ref<engine::GameObject> FindReceiver(std::string_view name) {
    {
        Receivers& receivers = TheReceivers();
        std::lock_guard guard(receivers.lock);
        auto found = receivers.objects.find(name);
        // A destroyed receiver is skipped by the engine when the message is delivered.
        if (found != receivers.objects.end()) return found->second;
    }
    if (!engine::EngineLog::IsMainThread()) return nullptr;
    return core::Ref<engine::GameObject>(engine::GameObject::Find(name));
}

void Deliver(std::string_view objectName, std::string_view method, const core::Var& argument) {
    core::Ref<engine::GameObject> target = FindReceiver(objectName);
    if (!target) {
        engine::EngineLog::LogError("SendMessage " + std::string(method) + ": no object named " +
                                    std::string(objectName));
        return;
    }
    target->SendMessage(method, argument);
}

}  // namespace

void JavaMessages::RegisterReceiver(engine::GameObject& object) {
    Receivers& receivers = TheReceivers();
    std::lock_guard guard(receivers.lock);
    receivers.objects[object.Name()] = core::Ref<engine::GameObject>(&object);
}

void JavaMessages::UnregisterReceiver(std::string_view name) {
    Receivers& receivers = TheReceivers();
    std::lock_guard guard(receivers.lock);
    if (auto found = receivers.objects.find(name); found != receivers.objects.end())
        receivers.objects.erase(found);
}

void JavaMessages::Send(std::string_view objectName, std::string_view method, std::string_view argument) {
    Deliver(objectName, method, core::Var(std::string(argument)));
}

void JavaMessages::SendWithoutArgument(std::string_view objectName, std::string_view method) {
    Deliver(objectName, method, core::Var());
}

}  // namespace tarvix::device
