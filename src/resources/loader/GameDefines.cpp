/*
 * Maps engine platforms to folder names, with editor and player builds of one desktop system
 * sharing a folder.
 */
#include "resources/loader/GameDefines.hpp"

namespace tarvix::resources {

std::string GameDefines::GetPlatformForAssetBundles(engine::RuntimePlatform platform) {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::OSXEditor:
        case RuntimePlatform::OSXPlayer:
            return "OSX";
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
            return "Windows";
        case RuntimePlatform::IPhonePlayer:
            return "iOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::WebGLPlayer:
            return "WebGL";
        default:
            // Callers must handle the empty name, since joining it into a path would silently
            // leave out the platform folder.
            return {};
    }
}

}  // namespace tarvix::resources
