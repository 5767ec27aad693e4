// JavaBridge: calls into the Java side of the device (static and object calls by name, fields,
// the current activity, the UI thread), behind one replaceable implementation.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/device/JavaValue.hpp"

namespace tarvix::device {

// What a Java call throws: the Java exception's class and message.
class JavaException : public std::runtime_error {
public:
    JavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), m_javaClass(std::move(javaClass)) {}
    const std::string& JavaClass() const { return m_javaClass; }

private:
    std::string m_javaClass;  // e.g. "java.lang.NoSuchMethodError"
};

// Results come back as the asked type; a call that fails throws JavaException. Main thread only,
// except that RunOnUiThread's work runs on the activity's UI thread.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    virtual JavaValue CallStatic(std::string_view className, std::string_view method,
                                 std::span<const JavaValue> args, JavaType result) = 0;
    virtual JavaValue Call(const JavaObject& target, std::string_view method, std::span<const JavaValue> args,
                           JavaType result) = 0;
    virtual JavaValue GetStatic(std::string_view className, std::string_view field, JavaType type) = 0;
    // The engine player class's static "currentActivity".
    virtual JavaObject CurrentActivity() = 0;
    // Runs `work` on the activity's UI thread (later, in the order posted).
    virtual void RunOnUiThread(std::function<void()> work) = 0;

    // The process's bridge: the desktop one until another is installed.
    static JavaBridge& Current();
    // Installs a bridge (null puts the desktop one back); main thread only.
    static void Install(std::shared_ptr<JavaBridge> bridge);

protected:
    // The answer of a call nothing else answers: a new plain object when an object is asked for
    // (so chained calls go on), else the default of the result type.
    JavaValue FallbackAnswer(JavaType result);
    // The activity object of a bridge without a real one.
    static JavaObject MakeActivity();

private:
    uint64_t m_nextObjectId = 1;  // identity of the next object FallbackAnswer hands out
};

// The engine's player class, whose static "currentActivity" is the activity.
inline constexpr std::string_view kPlayerClass = "com.tarvix.player.TarvixPlayer";

}  // namespace tarvix::device
