// The port a loopback tool listens on, written to a file for the process that started it.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace tarvix::tools {

// Writes "<port>\n" to `path` through "<path>.tmp" and a rename, so a reader that finds the file
// reads the whole port; false when it cannot be written.
inline bool WritePortFile(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary);
    out << port << "\n";
    out.close();
    if (out && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

}  // namespace tarvix::tools
