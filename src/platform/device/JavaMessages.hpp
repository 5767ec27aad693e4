// JavaMessages: messages from the Java side (SDK, push and crash-report answers) to a named scene
// object, delivered on the main thread.
#pragma once

#include <string>
#include <string_view>

namespace tarvix::engine {
class GameObject;
}

namespace tarvix::device {

// A message names its receiver object, a method and at most one text argument. Sent on the main
// thread it is delivered at once; sent on any other thread it is delivered on the main thread by the
// engine's frame loop, to an object registered under that name. An object found by neither gets
// nothing (the engine logs the missing receiver). Receivers are scene objects whose script behaviours
// take the message.
class JavaMessages {
public:
    JavaMessages() = delete;

    // Lets other threads reach `object` by its name (kept until unregistered). Main thread only.
    static void RegisterReceiver(engine::GameObject& object);
    static void UnregisterReceiver(std::string_view name);

    static void Send(std::string_view objectName, std::string_view method, std::string_view argument = {});
    // The same without an argument (null rather than the empty text).
    static void SendWithoutArgument(std::string_view objectName, std::string_view method);
};

}  // namespace tarvix::device
