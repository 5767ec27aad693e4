// SideFile: the build description beside a resource source folder.
//
// One statement per line, '#' starts a comment, paths are plain paths relative to the source
// folder with '/' separators:
//   version <text>            the resource version (names the server manifest "VersionInfo_<text>")
//   bytes <path>              in the bytes-load list (listed first in the manifest)
//   first <path>              in the first-load list (after the bytes-load list)
//   pack <path>               packaged into the package's Pkg/ folder
//   dep <path> <dependency>   <path> needs <dependency>
//   group <name> <member>...  a resource <name> that no file holds: its bytes list the members, one
//                             path a line, and it depends on each, so a preload of <name> fetches them
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tarvix::mkres {

struct SideFile {
    std::string version = "0";
    std::vector<std::string> bytes;                          // bytes-load list, in order
    std::vector<std::string> first;                          // first-load list, in order
    std::vector<std::string> pack;                           // packaged subset
    std::map<std::string, std::vector<std::string>> deps;    // path -> dependencies, in order
    std::map<std::string, std::vector<std::string>> groups;  // group name -> members, in order
    std::map<std::string, int> lines;  // a statement's words ("dep a b", "group g") -> its first line

    // "side file line N: " for the statement of these words, empty when no line states it.
    std::string Where(const std::string& statement) const;
};

// Parses the text; throws core::Exception naming the line of a bad statement.
SideFile ParseSideFile(const std::string& text);

}  // namespace tarvix::mkres
