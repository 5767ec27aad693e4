// LocalFiles: the scripts' text files under the persistent data folder (global function table).
//
// A stored line is one SaveDataToLocal call, its CR LF pairs written as "%0d%0a" and a line feed
// after it; reading gives the lines back with every "%0d%0a" turned into CR LF. Open files are
// flushed after every line and closed by CloseAll (the script host calls it at quit). Names that
// leave the folder are refused with a script error (LocalPath).
#pragma once

#include <lua.hpp>
#include <string>
#include <vector>

namespace tarvix::script_api {

class LocalFiles {
public:
    // The text written in place of a CR LF pair inside stored lines.
    static constexpr const char* line2charupdate = "%0d%0a";

    LocalFiles() = delete;

    // SaveDataToLocal(name, text): one line into the open file; nothing when either is missing or
    // empty, or the file is not open.
    static int SaveDataToLocal(lua_State* L);
    // LoadDataFromLocal(name) -> array of lines; nothing when the file does not exist or cannot
    // be read (logged).
    static int LoadDataFromLocal(lua_State* L);
    // OpenLocalFile(name): a new empty file, kept open; nothing when it is open already. A folder
    // of that name is left as it is and the call fails.
    static int OpenLocalFile(lua_State* L);
    static int CloseLocalFile(lua_State* L);
    // DeleteLocalFile(name): removes the file; nothing when there is none (or it is a folder).
    static int DeleteLocalFile(lua_State* L);

    // Closes every open file.
    static void CloseAll();

    // The lines of a text as the file's reader splits them (at CR LF, LF or CR).
    static std::vector<std::string> splitLines(const std::string& text);
};

}  // namespace tarvix::script_api
