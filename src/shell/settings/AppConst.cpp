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

const std::string& AppConst::realStreamingPath() {
    static const std::string path = Application::Platform() == RuntimePlatform::Android
                                        ? Application::DataPath() + "!/assets"
                                        : Application::StreamingAssetsPath();
    return path;
}

}  // namespace tarvix::shell
