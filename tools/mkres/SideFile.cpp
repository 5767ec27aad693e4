// SideFile: line-by-line statement parser.
#include "mkres/SideFile.hpp"

#include <sstream>

#include "platform/core/Exception.hpp"

namespace tarvix::mkres {

SideFile ParseSideFile(const std::string& text) {
    SideFile side;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines count too, so the number matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // A '#' anywhere starts the comment, even inside a word, so a path cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto bad = [&] {
            return core::Exception(core::ExceptionKind::Format, "side file line " + std::to_string(number) +
                                                                    ": cannot read '" + line + "'");
        };
        // The key joins the words with single spaces, however the line was spaced; a group is
        // keyed by its name alone, without members. `emplace` keeps the first line of a repeated
        // statement.
        std::string statement = w[0] == "group" && w.size() >= 2 ? w[0] + " " + w[1] : w[0];
        for (std::size_t i = 1; w[0] != "group" && i < w.size(); ++i) statement += " " + w[i];
        side.lines.emplace(statement, number);
        // A later "version" replaces the earlier one and repeated lists grow, while a second group
        // of the same name is refused as a bad statement.
        if (w[0] == "version" && w.size() == 2)
            side.version = w[1];
        else if (w[0] == "bytes" && w.size() == 2)
            side.bytes.push_back(w[1]);
        else if (w[0] == "first" && w.size() == 2)
            side.first.push_back(w[1]);
        else if (w[0] == "pack" && w.size() == 2)
            side.pack.push_back(w[1]);
        else if (w[0] == "dep" && w.size() == 3)
            side.deps[w[1]].push_back(w[2]);
        else if (w[0] == "group" && w.size() >= 3 && !side.groups.count(w[1]))
            side.groups[w[1]].assign(w.begin() + 2, w.end());
        else
            throw bad();
    }
    return side;
}

// Finds a statement only in the form the parser stores, such as "dep a b" with single spaces.
std::string SideFile::Where(const std::string& statement) const {
    const auto found = lines.find(statement);
    return found == lines.end() ? std::string() : "side file line " + std::to_string(found->second) + ": ";
}

}  // namespace tarvix::mkres
