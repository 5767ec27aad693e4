/*
 * Answers whether image effects run and which render texture formats can be used, from one shared
 * state that the setters change. Only lacking formats are stored, so a format that was never
 * marked counts as supported. The two settings are independent: switching effects off leaves the
 * format answers as they were.
 */
#include "platform/engine/ImageEffects.hpp"

#include <set>

namespace tarvix::engine {

namespace {
struct Support {
    bool effects = true;                    // image effects run at all
    std::set<RenderTextureFormat> missing;  // formats the device lacks
};

Support& State() {
    static auto* support = new Support();  // main thread only
    return *support;
}
}  // namespace

bool ImageEffects::Supported() { return State().effects; }

bool ImageEffects::SupportsRenderTextureFormat(RenderTextureFormat format) {
    return !State().missing.contains(format);
}

void ImageEffects::SetSupported(bool supported) { State().effects = supported; }

void ImageEffects::SetFormatSupported(RenderTextureFormat format, bool supported) {
    if (supported) {
        State().missing.erase(format);
    } else {
        State().missing.insert(format);
    }
}

void ImageEffects::ResetForTests() { State() = Support(); }

}  // namespace tarvix::engine
