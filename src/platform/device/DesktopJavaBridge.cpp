// DesktopJavaBridge: default answers.

#include "platform/device/DesktopJavaBridge.hpp"

namespace tarvix::device {

JavaValue DesktopJavaBridge::Answer(std::string_view method, std::span<const JavaValue> args,
                                    JavaType result) {
    if (result == JavaType::String && method == "getString" && !args.empty() &&
        std::holds_alternative<std::string>(args.back())) {
        return args.back();
    }
    return FallbackAnswer(result);
}

JavaValue DesktopJavaBridge::CallStatic(std::string_view, std::string_view method,
                                        std::span<const JavaValue> args, JavaType result) {
    return Answer(method, args, result);
}

JavaValue DesktopJavaBridge::Call(const JavaObject&, std::string_view method, std::span<const JavaValue> args,
                                  JavaType result) {
    return Answer(method, args, result);
}

JavaValue DesktopJavaBridge::GetStatic(std::string_view className, std::string_view field, JavaType type) {
    if (className == kPlayerClass && field == "currentActivity") return CurrentActivity();
    return DefaultOf(type);
}

JavaObject DesktopJavaBridge::CurrentActivity() {
    if (!m_activity) m_activity = MakeActivity();
    return m_activity;
}

void DesktopJavaBridge::RunOnUiThread(std::function<void()> work) {
    if (work) work();
}

}  // namespace tarvix::device
