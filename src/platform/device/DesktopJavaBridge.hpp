// DesktopJavaBridge: the Java side of a device without the SDK, answering every call by default.
#pragma once

#include "platform/device/JavaBridge.hpp"

namespace tarvix::device {

// Static and object calls answer the default of their result type (null, false, 0, the empty text),
// except that a text lookup with a default ("getString" whose last argument is a text) answers that
// default. The activity and the objects calls ask for exist (so chained calls go on); work for the UI
// thread runs at once.
class DesktopJavaBridge final : public JavaBridge {
public:
    JavaValue CallStatic(std::string_view className, std::string_view method, std::span<const JavaValue> args,
                         JavaType result) override;
    JavaValue Call(const JavaObject& target, std::string_view method, std::span<const JavaValue> args,
                   JavaType result) override;
    JavaValue GetStatic(std::string_view className, std::string_view field, JavaType type) override;
    JavaObject CurrentActivity() override;
    void RunOnUiThread(std::function<void()> work) override;

private:
    JavaValue Answer(std::string_view method, std::span<const JavaValue> args, JavaType result);

    JavaObject m_activity;  // made on first use
};

}  // namespace tarvix::device
