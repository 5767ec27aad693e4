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

void JavaBridge::Install(std::shared_ptr<JavaBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<DesktopJavaBridge>();
}

}  // namespace tarvix::device
