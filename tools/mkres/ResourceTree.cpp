// ResourceTree: source scan, manifest ordering and dependency resolution.
#include "mkres/ResourceTree.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "mkres/Hashes.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::mkres {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw core::Exception(core::ExceptionKind::Argument, message);
}

}  // namespace

std::string ReadWholeFile(const fs::path& path) {
    // Binary mode keeps line ends as they are on disk; the CRCs and sizes in the manifest are
    // taken from these bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const fs::path& path, std::string_view bytes) {
    // The error code is not looked at: when the directory cannot be made, opening the file fails
    // too and the check below reports it.
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) Fail("cannot write " + path.string());
}

// Gathers files and groups by path, fixes the manifest order, checks the names in the side file
// against it and only then builds the records. Dependencies are stored as positions, so each file
// needs its place before the first one is resolved.
ResourceTree LoadResourceTree(const fs::path& source, const SideFile& side, const std::string& sideFileName) {
    std::map<std::string, std::string> byPath;  // plain path -> bytes, sorted
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        // '/' separators make the path match the side file's spelling and give the same MD5 name
        // on each platform.
        std::string plain = fs::relative(entry.path(), source).generic_string();
        // A plain text comparison, so the caller must pass the name in this same relative form.
        if (plain == sideFileName) continue;
        byPath.emplace(plain, ReadWholeFile(entry.path()));
    }
    // A copy, because the groups add their members to it and the side file is const.
    std::map<std::string, std::vector<std::string>> deps = side.deps;
    for (const auto& [name, members] : side.groups) {
        std::string listing;
        for (const std::string& member : members) listing += member + "\n";
        // From here on a group is handled like a file, with a name, size and CRC of its own.
        // Members a.txt and b.txt give the bytes "a.txt\nb.txt\n".
        if (!byPath.emplace(name, listing).second)
            Fail(side.Where("group " + name) + "the group " + name + " has the name of a file");
        // A group may have "dep" lines as well; its members come after those.
        auto& groupDeps = deps[name];
        groupDeps.insert(groupDeps.end(), members.begin(), members.end());
    }

    ResourceTree tree;
    tree.version = side.version;
    std::map<std::string, std::uint32_t> position;
    // `list` is the statement that lists the file ("bytes", "first"), empty for the other files.
    auto add = [&](const std::string& plain, const std::string& list) {
        const std::string where = list.empty() ? std::string() : side.Where(list + " " + plain);
        auto it = byPath.find(plain);
        if (it == byPath.end())
            Fail(where + "the side file names " + plain + ", which the source folder lacks");
        // The position is the file count before the push below, so this must come first. A path
        // that is already placed is refused here.
        if (!position.emplace(plain, std::uint32_t(tree.files.size())).second)
            Fail(where + "the side file lists " + plain + " twice");
        tree.files.push_back({plain, Md5Name(plain), it->second, false});
    };
    // The call order is the manifest order. Two bytes files and three first files give bytesEnd 2
    // and firstEnd 5: records 0 to 1, then 2 to 4.
    for (const std::string& p : side.bytes) add(p, "bytes");
    tree.bytesEnd = std::uint32_t(tree.files.size());
    for (const std::string& p : side.first) add(p, "first");
    tree.firstEnd = std::uint32_t(tree.files.size());
    for (const auto& [plain, bytes] : byPath)
        if (!position.count(plain)) add(plain, "");

    // The set folds repeated "pack" lines into one, so unlike a repeated "bytes" or "first" line
    // they are no error.
    std::set<std::string> packed(side.pack.begin(), side.pack.end());
    for (const std::string& p : packed)
        if (!position.count(p))
            Fail(side.Where("pack " + p) + "the side file packs " + p + ", which the source folder lacks");
    // A dependency comes from a "dep" line or from a group's line.
    const auto dependencyLine = [&](const std::string& plain, const std::string& dependency) {
        // The merged lists no longer tell which statement a dependency came from, so the "dep"
        // line is tried first and the group's line second.
        const std::string where = side.Where("dep " + plain + " " + dependency);
        return where.empty() ? side.Where("group " + plain) : where;
    };
    // `needs.front()` is valid because each list has at least one entry: a "dep" line adds one and
    // the parser refuses a group without members.
    for (const auto& [plain, needs] : deps) {
        if (!position.count(plain))
            Fail(dependencyLine(plain, needs.front()) + "the side file gives dependencies of " + plain +
                 ", which the source folder lacks");
        for (const std::string& d : needs)
            if (!position.count(d))
                Fail(dependencyLine(plain, d) + plain + " depends on " + d +
                     ", which the source folder lacks");
    }

    for (SourceFile& file : tree.files) {
        file.packed = packed.count(file.plainPath) > 0;
        resources::ManifestRecord record{file.md5, Crc32(file.bytes), std::uint32_t(file.bytes.size()), {}};
        // `at` cannot throw here, since the loop above has checked each dependency.
        if (auto it = deps.find(file.plainPath); it != deps.end())
            for (const std::string& d : it->second) record.deps.push_back(position.at(d));
        tree.records.push_back(std::move(record));
    }
    // The first-load end is passed before the bytes-load end, although the bytes files come first
    // in the records. Both are plain integers, so a swap would compile unnoticed.
    tree.manifest =
        resources::WriteVersionInfo(tree.records, tree.firstEnd, tree.bytesEnd, Crc32(tree.version));
    return tree;
}

}  // namespace tarvix::mkres
