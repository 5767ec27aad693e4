// JavaBridge: the installed implementation.

#include "platform/device/JavaBridge.hpp"

#include "platform/device/DesktopJavaBridge.hpp"

namespace tarvix::device {
namespace {

std::shared_ptr<JavaBridge>& Installed() {
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<DesktopJavaBridge>();
    return bridge;
}

}  // namespace

JavaBridge& JavaBridge::Current() { return *Installed(); }

JavaValue JavaBridge::FallbackAnswer(JavaType result) {
    if (result == JavaType::Object) {
        return JavaObject(
            std::make_shared<JavaObjectHandle>(JavaObjectHandle{"java.lang.Object", m_nextObjectId++}));
    }
    return DefaultOf(result);
}

JavaObject JavaBridge::MakeActivity() {
    return std::make_shared<JavaObjectHandle>(JavaObjectHandle{"android.app.Activity", 0});
}

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<DesktopJavaBridge>();
}

}  // namespace tarvix::device
