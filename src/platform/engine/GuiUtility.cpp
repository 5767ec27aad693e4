#include "platform/engine/GuiUtility.hpp"

namespace tarvix::engine {
namespace {
std::string& Buffer() {
    static auto* buffer = new std::string();  // main thread only; immortal like the other engine state
    return *buffer;
}
}  // namespace

const std::string& GuiUtility::SystemCopyBuffer() { return Buffer(); }
void GuiUtility::SetSystemCopyBuffer(std::string text) { Buffer() = std::move(text); }

}  // namespace tarvix::engine
