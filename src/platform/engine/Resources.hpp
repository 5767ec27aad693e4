// Resources: the built-in resources below the application's resource folder, found by path.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

class AsyncOperation;

// A resource path names a file below Folder() without its extension, with '/' between folders:
// "a/b" is the first of "a/b.txt", "a/b.lua", "a/b.json" (text resources, loaded as TextAsset) and
// "a/b.tmpl" (an object template, loaded as ObjectTemplate), "a/b.png", "a/b.jpg" and "a/b.jpeg"
// (images, loaded as Texture2D) and "a/b.compute" (kernel names, loaded as ComputeShader) that exists. A path
// that would leave the folder (absolute, "..", "." or empty segments, a backslash, or a symbolic link that
// leads outside it) finds nothing and logs an error. Every Load reads the file again. Main thread only.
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

    // Frees a loaded asset at once; fails with an argument error for scene objects and components.
    static void UnloadAsset(EngineObject* asset);
    // Frees, in the next frame, every asset that nothing but the engine holds.
    static core::Ref<AsyncOperation> UnloadUnusedAssets();

    // The file a Load of this type would read, or nothing.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, const core::Type& type);
};

}  // namespace tarvix::engine
