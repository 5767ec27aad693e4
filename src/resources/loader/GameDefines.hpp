// GameDefines: platform folder names, protocols and the package's resource root.
#pragma once

#include <string>

namespace tarvix::resources {

// The running platform as the resource tree names it. This host answers "Android": the tables, the
// server tree and the cache are all named after the mobile platform.
enum class RuntimePlatform { OSX, Windows, IPhone, Android, WebGL, Other };

class GameDefines {
public:
    GameDefines() = delete;

    static RuntimePlatform Platform() { return RuntimePlatform::Android; }
    // "OSX", "Windows", "iOS", "Android", "WebGL", or empty for any other platform.
    static std::string GetPlatformForAssetBundles(RuntimePlatform platform);
    static std::string GetPlatformName() { return GetPlatformForAssetBundles(Platform()); }
    static std::string GetFileProtocol() { return "file://"; }
    // The package is a plain folder here, so package files are read like any other file.
    static std::string GetStreamingProtocol() { return GetFileProtocol(); }
    // The package's resource root (the streaming-assets folder).
    static std::string GetRealStreamingPath();
    static std::string GetRealStreamingPathWithoutSlash() { return GetRealStreamingPath(); }
};

}  // namespace tarvix::resources
