/*
 * Reads level-global settings as an integer or as a pair of floats, turning missing or malformed
 * rows into zeros so that callers need no error path. Both readers fetch the row through one
 * helper, and a shared set of keys limits the logging.
 */
#include "world/field/LevelGlobalKeys.hpp"

#include <charconv>
#include <set>
#include <string_view>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "resources/tables/DataManager.hpp"

namespace tarvix::world {

namespace {

std::set<std::string>& reportedKeys() {
    static std::set<std::string> keys;
    return keys;
}

void reportOnce(const std::string& key, const std::string& problem) {
    // insert reports false for a key already present, so a key gets one message even if its
    // problem later differs.
    if (!reportedKeys().insert(key).second) return;
    engine::EngineLog::LogError("Level-global key \"" + key + "\" " + problem + "; it reads as 0");
}

const resources::GlobalInfo* row(const std::string& key) {
    const resources::GlobalInfo* info = resources::DataManager::globalDataProvider().GetLevelGlobalInfo(key);
    if (!info) reportOnce(key, "is missing");
    return info;
}

bool parseNumber(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole part must be consumed, so "3x" fails instead of reading as 3.
    return error == std::errc() && stop == end;
}

std::vector<std::string_view> parts(std::string_view text) {
    std::vector<std::string_view> found;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further "_" the cut falls at the end of the text, and the next start then ends
        // the loop. "3__5" gives "3" and "5".
        const size_t cut = std::min(text.find('_', start), text.size());
        if (cut > start) found.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return found;
}

}  // namespace

int32_t LevelGlobalKeys::Integer(const std::string& key) {
    const resources::GlobalInfo* info = row(key);
    return info ? info->IntegerValue : 0;
}

std::pair<float, float> LevelGlobalKeys::Pair(const std::string& key) {
    const resources::GlobalInfo* info = row(key);
    if (!info) return {0.0f, 0.0f};
    const std::vector<std::string_view> found = parts(info->StringValue);
    std::pair<float, float> pair{0.0f, 0.0f};
    if (found.size() < 2 || !parseNumber(found[0], pair.first) || !parseNumber(found[1], pair.second)) {
        reportOnce(key, "is not two numbers joined by \"_\" (\"" + info->StringValue + "\")");
        // Returns fresh zeros because pair.first may already hold a parsed number.
        return {0.0f, 0.0f};
    }
    return pair;
}

void LevelGlobalKeys::ResetForTests() { reportedKeys().clear(); }

}  // namespace tarvix::world
