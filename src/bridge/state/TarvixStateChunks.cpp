// TarvixState: running chunks from text, files and buffers, and collecting their results.
#include <algorithm>
#include <array>
#include <exception>

#include "bridge/state/Logger.hpp"
#include "bridge/handles/LuaFunction.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/state/TarvixState.hpp"
#include "platform/core/Array.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Type.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"

namespace tarvix::bridge {

namespace {

constexpr std::array<uint8_t, 3> utf8_bom = {0xEF, 0xBB, 0xBF};

// The result borrows the string's memory, so the text must outlive it; doString's argument does,
// as doBuffer finishes before doString returns.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The engine's built-in text resource at the name with every '.' read as '/'.
std::optional<std::vector<uint8_t>> builtInText(const std::string& fileName) {
    // Every dot is replaced, an extension's too: "ui.main.lua" is looked up as "ui/main/lua".
    std::string path = fileName;
    std::replace(path.begin(), path.end(), '.', '/');
    core::Ref<engine::TextAsset> text = engine::Resources::Load<engine::TextAsset>(path);
    if (!text) return std::nullopt;
    std::span<const uint8_t> bytes = text->Bytes();
    // Copied out because the view belongs to the asset, and this function's reference to it ends
    // on return.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The object array of several chunk or call results, holding each as the untyped read gave it.
class ObjectArray final : public core::ArrayBase {
public:
    explicit ObjectArray(std::vector<core::Var> items) : m_items(std::move(items)) {}

    const core::Type& GetType() const override {
        static const core::Type& type = core::detail::ArrayType(core::Object::StaticType());
        return type;
    }
    int32_t Length() const override { return static_cast<int32_t>(m_items.size()); }
    const core::Type& ElementType() const override { return core::Object::StaticType(); }
    core::Var GetValue(int32_t index) const override {
        // Checked before the cast, since a negative index would turn into a huge size_t.
        CheckIndex(index);
        return m_items[static_cast<size_t>(index)];
    }
    void SetValue(int32_t index, const core::Var& value) override {
        CheckIndex(index);
        m_items[static_cast<size_t>(index)] = value;
    }

private:
    std::vector<core::Var> m_items;  // the elements, in order
};

}  // namespace

std::span<const uint8_t> TarvixState::CleanUTF8Bom(std::span<const uint8_t> bytes) {
    // The size test also keeps std::equal from reading past a short buffer. Five bytes that start
    // with the mark give the last two, while input of three bytes or fewer comes back unchanged.
    if (bytes.size() > utf8_bom.size() && std::equal(utf8_bom.begin(), utf8_bom.end(), bytes.begin()))
        return bytes.subspan(utf8_bom.size());
    return bytes;
}

bool TarvixState::doBuffer(std::span<const uint8_t> bytes, const std::string& chunkName, core::Var& result) {
    std::span<const uint8_t> chunk = CleanUTF8Bom(bytes);
    lua_State* L = this->L();
    // The handler has to sit below the chunk, because lua_pcall takes its stack index.
    int handler = pushTry();
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(chunk.data()), chunk.size(), chunkName.c_str()) !=
        0) {
        // The text is copied before the pop, which drops both the message and the handler beneath
        // it.
        std::string message = LuaDLL::lua_totext(L, -1);
        lua_pop(L, 2);
        throw core::Exception("LuaException", message);
    }
    if (lua_pcall(L, 0, LUA_MULTRET, handler) != 0) {
        // A failed call leaves one error value above the handler, so two pops restore the stack.
        lua_pop(L, 2);
        result = nullptr;
        return false;
    }
    // Taking the handler out shifts the results down one slot. With the handler at 5 and results
    // at 6 and 7, they move to 5 and 6, and topObjects(4) collects exactly those two.
    lua_remove(L, handler);
    result = topObjects(handler - 1);
    return true;
}

core::Var TarvixState::doString(const std::string& text, const std::string& chunkName) {
    core::Var result;
    // The returned flag is dropped: a chunk that fails while running gives null, just like one
    // that returns nothing. Compile errors still throw.
    doBuffer(bytesOf(text), chunkName, result);
    return result;
}

core::Var TarvixState::doFile(const std::string& fileName) {
    std::string absoluteName = fileName;
    std::optional<std::vector<uint8_t>> bytes = loadFile(fileName, absoluteName);
    if (!bytes) {
        // A missing file is logged and gives null, whereas a loader failure or a compile error
        // reaches the caller as an exception.
        Logger::LogError("Can't find " + fileName);
        return nullptr;
    }
    core::Var result;
    // The leading "@" tells Lua that the chunk name is a file name, which it then shows in error
    // positions.
    doBuffer(*bytes, "@" + fileName, result);
    return result;
}

std::optional<std::vector<uint8_t>> TarvixState::loadFile(const std::string& fileName,
                                                          std::string& absoluteName) {
    try {
        // An installed loader replaces the built-in lookup entirely; when it finds nothing, there
        // is no second try in the resources.
        if (loaderDelegate) return loaderDelegate(fileName, absoluteName);
        return builtInText(fileName);
    } catch (const core::Exception& failure) {
        // Only the message survives, so callers see the same exception kind whichever loader
        // failed.
        throw core::Exception("LuaException", failure.Message());
    } catch (const std::exception& failure) {
        throw core::Exception("LuaException", failure.what());
    }
}

core::Var TarvixState::topObjects(int from) {
    lua_State* L = this->L();
    int count = lua_gettop(L) - from;
    if (count <= 0) return nullptr;
    if (count == 1) {
        core::Var value = TarvixObject::checkVar(L, -1);
        lua_pop(L, 1);
        return value;
    }
    std::vector<core::Var> values;
    values.reserve(static_cast<size_t>(count));
    // Reading upwards from the lowest slot keeps the order in which the script returned the
    // values. The stack is cut back only after all are converted.
    for (int i = 1; i <= count; ++i) values.push_back(TarvixObject::checkVar(L, from + i));
    lua_settop(L, from);
    return core::MakeRef<ObjectArray>(std::move(values));
}

core::Var TarvixState::run(const std::string& entry) {
    core::Ref<LuaFunction> function = getFunction(entry);
    if (!function) return nullptr;
    // The destructor releases the handle whether the call returns or throws.
    struct DisposeOnExit {
        LuaFunction& function;
        ~DisposeOnExit() { function.Dispose(); }
    } disposeOnExit{*function};
    return function->call();
}

}  // namespace tarvix::bridge
