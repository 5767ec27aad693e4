// Resources: the built-in resources below the application's resource folder, found by path.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

// A resource path names a file below Folder() without its extension, with '/' between folders:
// "a/b" is the first of "a/b.txt", "a/b.lua", "a/b.json" (text resources, loaded as TextAsset) and
// "a/b.tmpl" (an object template, loaded as ObjectTemplate) that exists. A path that would leave the
// folder (absolute, "..", "." or empty segments, a backslash) finds nothing and logs an error. Every
// Load reads the file again. Main thread only.
class Resources {
public:
    Resources() = delete;

    // Application::DataPath() followed by "/Resources".
    static std::filesystem::path Folder();

    // The first resource at the path of any kind; null when there is none.
    static core::Ref<EngineObject> Load(std::string_view path);
    // The first resource at the path whose loaded type is `type` or derives from it; null when none.
    // A template that does not parse logs its error (file, line and column) and gives null.
    static core::Ref<EngineObject> Load(std::string_view path, const core::Type& type);
    template <class T>
    static core::Ref<T> Load(std::string_view path) {
        core::Ref<EngineObject> loaded = Load(path, T::StaticType());
        return core::Ref<T>(static_cast<T*>(loaded.get()));
    }

    // The file a Load of this type would read, or nothing.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, const core::Type& type);
};

}  // namespace tarvix::engine
