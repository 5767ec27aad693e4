// LocalPath: paths below the persistent data folder for the scripts' local files and folders.
#pragma once

#include <filesystem>
#include <string>

namespace tarvix::script_api {

class LocalPath {
public:
    LocalPath() = delete;

    // The persistent data folder, "//" and `name`, as the scripts' file functions build it. A name
    // that would leave the folder fails with an argument failure before anything is touched: a NUL,
    // a rooted or drive path, a ".." part (either separator), or a path that a symbolic link leads
    // out of the folder. The empty name is the folder itself.
    static std::filesystem::path resolve(const std::string& name);
};

}  // namespace tarvix::script_api
