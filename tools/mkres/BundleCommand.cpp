/*
 * Builds one bundle file from asset descriptions of the form KIND:NAME[@PARENT]=FILE. Each text is
 * parsed, its parent is looked up among the assets already added, and its file is read whole into
 * the writer. The order of the list therefore matters: a parent must come before its children. The
 * output is written last, so a bad description or unreadable input stops the run before that.
 */
#include "mkres/BundleCommand.hpp"

#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/engine/bundles/BundleFormat.hpp"

namespace tarvix::mkres {

namespace {

struct AssetSpec {
    engine::AssetKind kind;
    std::string name;
    std::string parent;  // empty for a top-level asset
    std::filesystem::path file;
};

AssetSpec ParseAsset(const std::string& text) {
    size_t colon = text.find(':');
    // Searched from the colon on, so the first '=' after it ends the name and FILE may itself
    // contain ':' or '='.
    size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos || equals == colon + 1 ||
        equals + 1 == text.size()) {
        throw std::invalid_argument("asset '" + text + "' is not KIND:NAME=FILE");
    }
    auto kind = engine::AssetKindFromName(text.substr(0, colon));
    if (!kind) throw std::invalid_argument("asset '" + text + "' has an unknown kind");
    AssetSpec spec{*kind, text.substr(colon + 1, equals - colon - 1), {}, text.substr(equals + 1)};
    // "icon@atlas" becomes name "icon" with parent "atlas".
    if (size_t at = spec.name.find('@'); at != std::string::npos) {
        spec.parent = spec.name.substr(at + 1);
        spec.name.resize(at);
    }
    // Catches "@atlas", which passed the first check but has nothing before the '@'.
    if (spec.name.empty()) throw std::invalid_argument("asset '" + text + "' has no name");
    return spec;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

void WriteBundle(const std::filesystem::path& out, const std::vector<std::string>& assets) {
    engine::BundleWriter writer;
    std::map<std::string, uint32_t> indexByName;
    for (const std::string& text : assets) {
        AssetSpec spec = ParseAsset(text);
        uint32_t parent = engine::BundleEntry::kNoParent;
        if (!spec.parent.empty()) {
            auto found = indexByName.find(spec.parent);
            if (found == indexByName.end()) {
                throw std::invalid_argument("asset '" + text + "' names no earlier parent '" + spec.parent +
                                            "'");
            }
            parent = found->second;
        }
        std::vector<uint8_t> data = ReadFile(spec.file);
        // A repeated name takes over the map entry, so later children attach to the latest asset
        // of that name.
        indexByName[spec.name] = writer.Add(spec.name, spec.kind, data, parent);
    }
    try {
        writer.WriteFile(out);
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace tarvix::mkres
