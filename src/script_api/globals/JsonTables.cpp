// JsonTables: a SAX handler that builds the script tables as the reader walks the text.
#include "script_api/globals/JsonTables.hpp"

#include <rapidjson/reader.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exception.hpp"
#include "platform/engine/EngineLog.hpp"
#include "script_api/globals/PlainCall.hpp"

namespace tarvix::script_api {

namespace {

// A number without a point or exponent is an integer (0 when it does not fit in 64 bits).
bool integerText(std::string_view text, int64_t& value) {
    if (text.find_first_of(".eE") != std::string_view::npos) return false;
    value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) value = 0;
    return true;
}

class TableBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TableBuilder> {
public:
    TableBuilder(lua_State* L, bool nested) : m_L(L), m_nested(nested) {}

    bool notAnObject() const { return m_notAnObject; }
    bool tooDeep() const { return m_tooDeep; }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        m_key.assign(text, length);
        return true;
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!scalarAllowed()) return false;
        if (keeping()) {
            lua_pushlstring(m_L, text, length);
            store(m_key);
        }
        return true;
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        if (!scalarAllowed()) return false;
        int64_t value = 0;
        if (m_nested && keeping() && integerText({text, length}, value)) {
            lua_pushnumber(m_L, static_cast<lua_Number>(value));
            store(m_key);
        }
        return true;
    }
    bool Bool(bool value) {
        if (!scalarAllowed()) return false;
        if (m_nested && keeping()) {
            lua_pushboolean(m_L, value);
            store(m_key);
        }
        return true;
    }
    bool Null() { return scalarAllowed(); }

    bool StartObject() {
        const bool keep = m_frames.empty() || (m_nested && keeping());
        if (keep) {
            if (++m_keptDepth > JsonTables::kMaxDepth || !lua_checkstack(m_L, 4)) {
                m_tooDeep = true;
                return false;
            }
            lua_newtable(m_L);
        }
        m_frames.push_back({keep, m_key});
        return true;
    }
    bool EndObject(rapidjson::SizeType) {
        const Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        if (frame.kept) {
            --m_keptDepth;
            if (!m_frames.empty()) store(frame.key);
        }
        return true;
    }
    bool StartArray() {
        if (m_frames.empty()) return refuse();
        m_frames.push_back({false, {}});
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        m_frames.pop_back();
        return true;
    }

private:
    struct Frame {
        bool kept;        // a table on the script stack, filled with the members
        std::string key;  // the key under which it goes into the enclosing table
    };

    bool keeping() const { return !m_frames.empty() && m_frames.back().kept; }
    bool scalarAllowed() { return m_frames.empty() ? refuse() : true; }
    bool refuse() {
        m_notAnObject = true;
        return false;
    }
    // Sets the value on top into the table below it under `key`.
    void store(const std::string& key) {
        lua_pushlstring(m_L, key.data(), key.size());
        lua_insert(m_L, -2);
        lua_rawset(m_L, -3);
    }

    lua_State* m_L;
    bool m_nested;                // members of every kept kind, objects nested; else strings only
    std::vector<Frame> m_frames;  // open objects and arrays, outermost first
    std::string m_key;            // the last key read
    int m_keptDepth = 0;          // kept tables open on the script stack
    bool m_notAnObject = false;   // the text's value is no object
    bool m_tooDeep = false;       // kMaxDepth reached
};

// Reads the text into a table left on top; false, with the stack as it was, when it is no JSON
// object. Nesting beyond kMaxDepth kept objects fails with an argument failure.
bool readObject(lua_State* L, bool nested, std::string_view text) {
    const int top = lua_gettop(L);
    TableBuilder builder(L, nested);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const bool parsed = !reader.Parse<kFlags>(stream, builder).IsError();
    if (builder.tooDeep()) {
        lua_settop(L, top);
        throw core::Exception(
            core::ExceptionKind::Argument,
            "JSON nested deeper than " + std::to_string(JsonTables::kMaxDepth) + " objects");
    }
    if (parsed) return true;
    lua_settop(L, top);
    return false;
}

bool textArgument(lua_State* L, std::string_view& text) {
    if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) return false;
    size_t size = 0;
    const char* bytes = lua_tolstring(L, 1, &size);
    text = {bytes, size};
    return size > 0;
}

int jsonToLua(lua_State* L) {
    std::string_view text;
    if (!textArgument(L, text)) return 0;
    if (readObject(L, false, text)) return 1;
    engine::EngineLog::LogError("JsonToLua: is not json data=" + std::string(text));
    return 0;
}

int jsonToLuaRec(lua_State* L) {
    std::string_view text;
    if (!textArgument(L, text)) return 0;
    if (!readObject(L, true, text)) lua_newtable(L);
    return 1;
}

}  // namespace

int JsonTables::JsonToLua(lua_State* L) { return plainCall<jsonToLua>(L); }
int JsonTables::JsonToLuaRec(lua_State* L) { return plainCall<jsonToLuaRec>(L); }

}  // namespace tarvix::script_api
