// GameDefines: platform folder names, protocols and the package's resource root.
#pragma once

#include <string>

#include "platform/engine/Application.hpp"

namespace tarvix::resources {

// The engine reports Android on this host unless told otherwise: the tables, the server tree and
// the cache are all named after the mobile platform.
class GameDefines {
public:
    GameDefines() = delete;

    // "OSX", "Windows", "iOS", "Android", "WebGL", or empty for any other platform.
    static std::string GetPlatformForAssetBundles(engine::RuntimePlatform platform);
    static std::string GetPlatformName() {
        return GetPlatformForAssetBundles(engine::Application::Platform());
    }
    static std::string GetFileProtocol() { return "file://"; }
    // The package is a plain folder here, so package files are read like any other file.
    static std::string GetStreamingProtocol() { return GetFileProtocol(); }
    // The package's resource root (the streaming-assets folder), in both forms.
    static std::string GetRealStreamingPath() { return engine::Application::StreamingAssetsPath(); }
    static std::string GetRealStreamingPathWithoutSlash() { return GetRealStreamingPath(); }
};

}  // namespace tarvix::resources
