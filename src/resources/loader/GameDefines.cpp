#include "resources/loader/GameDefines.hpp"

#include "platform/engine/Application.hpp"

namespace tarvix::resources {

std::string GameDefines::GetPlatformForAssetBundles(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSX:
            return "OSX";
        case RuntimePlatform::Windows:
            return "Windows";
        case RuntimePlatform::IPhone:
            return "iOS";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::WebGL:
            return "WebGL";
        default:
            return {};
    }
}

std::string GameDefines::GetRealStreamingPath() { return engine::Application::StreamingAssetsPath(); }

}  // namespace tarvix::resources
