// LocalFiles: open writers by name, stored lines and their read-back.
#include "script_api/globals/LocalFiles.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "script_api/globals/LocalPath.hpp"
#include "script_api/globals/PlainCall.hpp"

namespace tarvix::script_api {

namespace {

namespace fs = std::filesystem;

// Open local files, by the name the script gave.
std::map<std::string, std::unique_ptr<std::ofstream>>& dicSw() {
    // Shared by the open, save and close functions and `CloseAll`. The key is the name as given,
    // not the resolved path, so later calls must spell it the same way. The map owns the streams:
    // removing an entry closes its file.
    static std::map<std::string, std::unique_ptr<std::ofstream>> writers;
    return writers;
}

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text argument, or the empty text for anything but a string or number.
std::string textAt(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER) return {};
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return {text, size};
}

int saveDataToLocal(lua_State* L) {
    const std::string name = textAt(L, 1);
    const std::string text = textAt(L, 2);
    if (name.empty() || text.empty()) return 0;
    auto open = dicSw().find(name);
    if (open == dicSw().end()) return 0;
    std::ofstream& out = *open->second;
    // "a", CR LF, "b" is stored as "a%0d%0ab" and a line feed, so the pair does not split the
    // stored line on reading.
    out << replaceAll(text, "\r\n", LocalFiles::line2charupdate) << '\n';
    // Flushed before the state is tested, so that a failed write is reported by this call and not
    // lost at closing.
    out.flush();
    if (!out) throw core::Exception("IOException", "writing the local file '" + name + "' failed");
    return 0;
}

int loadDataFromLocal(lua_State* L) {
    const std::string name = textAt(L, 1);
    if (name.empty()) return 0;
    const fs::path path = LocalPath::resolve(name);
    std::error_code error;
    // The `error_code` form does not throw: a path that cannot be examined counts as no file.
    if (!fs::is_regular_file(path, error)) return 0;
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) {
        engine::EngineLog::Log("the local file '" + name + "' cannot be read");
        return 0;
    }
    // The UTF-8 byte order mark has to go before the split, or it would become part of the first
    // line.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    const std::vector<std::string> lines = LocalFiles::splitLines(text);
    lua_createtable(L, static_cast<int>(lines.size()), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Restored only after the split; doing it earlier would break one stored line into two.
        const std::string line = replaceAll(lines[i], LocalFiles::line2charupdate, "\r\n");
        lua_pushlstring(L, line.data(), line.size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int openLocalFile(lua_State* L) {
    const std::string name = textAt(L, 1);
    // Opening a name that is already open changes nothing, so lines written so far are kept.
    if (name.empty() || dicSw().contains(name)) return 0;
    const fs::path path = LocalPath::resolve(name);
    std::error_code error;
    // `fs::remove` below would also delete an empty folder, so this test must come first.
    // `symlink_status` does not follow links, so a link to a folder is not taken for a folder.
    if (fs::is_directory(fs::symlink_status(path, error)))
        throw core::Exception("IOException",
                              "the local file '" + name + "' cannot be created: it is a folder");
    // Removing first makes the writer create a new file; a link of that name is itself removed,
    // instead of its target being emptied.
    fs::remove(path, error);
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*out) throw core::Exception("IOException", "the local file '" + name + "' cannot be created");
    dicSw().emplace(name, std::move(out));
    return 0;
}

int closeLocalFile(lua_State* L) {
    // Destroying the stream closes the file; a name that is not open is ignored.
    dicSw().erase(textAt(L, 1));
    return 0;
}

int deleteLocalFile(lua_State* L) {
    const std::string name = textAt(L, 1);
    if (name.empty()) return 0;
    const fs::path path = LocalPath::resolve(name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // This must precede the test of `error`, since looking up a missing file may set it as well.
    if (status.type() == fs::file_type::not_found) return 0;
    // For a link, the link goes and its target stays. A folder matches neither test and leaves
    // `error` clear, so the call ends quietly; a failed lookup keeps its error for the throw
    // below.
    if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(path, error);
    if (error)
        throw core::Exception("IOException",
                              "the local file '" + name + "' cannot be deleted: " + error.message());
    return 0;
}

}  // namespace

int LocalFiles::SaveDataToLocal(lua_State* L) { return plainCall<saveDataToLocal>(L); }
int LocalFiles::LoadDataFromLocal(lua_State* L) { return plainCall<loadDataFromLocal>(L); }
int LocalFiles::OpenLocalFile(lua_State* L) { return plainCall<openLocalFile>(L); }
int LocalFiles::CloseLocalFile(lua_State* L) { return plainCall<closeLocalFile>(L); }
int LocalFiles::DeleteLocalFile(lua_State* L) { return plainCall<deleteLocalFile>(L); }

void LocalFiles::CloseAll() { dicSw().clear(); }

// "a", CR LF, "b", LF gives "a" and "b": the break at the end adds no empty line. Two line feeds
// in a row do give an empty line between them, and an empty text gives no lines.
std::vector<std::string> LocalFiles::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF is skipped as one break, a lone CR or LF as one character. `compare` stops at the
        // end of the text, so a final CR is fine.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

}  // namespace tarvix::script_api
