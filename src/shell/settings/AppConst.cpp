// AppConst: the platform-dependent package paths.
#include "shell/settings/AppConst.hpp"

#include "platform/engine/Application.hpp"

namespace tarvix::shell {

using engine::Application;
using engine::RuntimePlatform;

std::string AppConst::GetStreamingProtocol() {
    switch (Application::Platform()) {
        case RuntimePlatform::Android:
            return "jar:file://";
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::WindowsEditor:
            return "file:///";
        default:
            return "file://";
    }
}

// Computed again only when the platform or the application root changed (tests change them).
const std::string& AppConst::realStreamingPath() {
    static struct {
        RuntimePlatform platform;  // what the path was computed for
        std::string dataPath;      // the data path it was computed for; empty before the first call
        std::string path;          // the package-assets path
    } cache;
    const RuntimePlatform platform = Application::Platform();
    const std::string& dataPath = Application::DataPath();
    if (cache.dataPath != dataPath || cache.platform != platform)
        cache = {platform, dataPath,
                 platform == RuntimePlatform::Android ? dataPath + "!/assets"
                                                      : Application::StreamingAssetsPath()};
    return cache.path;
}

}  // namespace tarvix::shell
