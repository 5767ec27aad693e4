/*
 * Keeps the last value of each global shader name in one map and the enabled keywords in a
 * separate set, and passes every write on to ShaderWriteLog. Each setter both stores and logs,
 * even when nothing changes. Getters read only the stored state, so a value stays readable long
 * after the log has dropped the frame that wrote it. Keywords and values do not mix: HasValue
 * knows nothing of keywords.
 */
#include "platform/engine/ShaderGlobals.hpp"

#include <map>
#include <set>
#include <variant>

#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/StoreByName.hpp"

namespace tarvix::engine {

namespace {

using GlobalValue = std::variant<float, core::Vector4, core::Color, core::Matrix4x4, core::Ref<Texture>,
                                 std::vector<core::Vector4>>;

// The transparent comparator std::less<> lets both containers be searched with a string_view
// without building a std::string for each lookup.
struct GlobalsState {
    std::map<std::string, GlobalValue, std::less<>> values;  // by property name
    std::set<std::string, std::less<>> keywords;             // enabled global keywords
};

GlobalsState& State() {
    // Allocated once and never deleted, so the state is still usable while other static objects
    // are destroyed at exit.
    static auto* state = new GlobalsState();  // main thread only
    return *state;
}

void Store(std::string_view name, GlobalValue value) {
    detail::StoreByName(State().values, name, std::move(value));
}

// V must be exactly the stored alternative, as nothing is converted: after SetColor on a name,
// GetVector on it gives the zero vector, just as if the name were unset. The result is a copy,
// whole arrays included.
template <class V>
V Read(std::string_view name, V fallback) {
    auto& values = State().values;
    auto found = values.find(name);
    if (found == values.end()) return fallback;
    const V* value = std::get_if<V>(&found->second);
    return value ? *value : fallback;
}

}  // namespace

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    Store(name, value);
    ShaderWriteLog::Float(ShaderWriteTarget::Global(name), value);
}

float ShaderGlobals::GetFloat(std::string_view name) { return Read<float>(name, 0); }

void ShaderGlobals::SetVector(std::string_view name, const core::Vector4& value) {
    Store(name, value);
    ShaderWriteLog::Vector(ShaderWriteTarget::Global(name), value);
}

core::Vector4 ShaderGlobals::GetVector(std::string_view name) { return Read<core::Vector4>(name, {}); }

void ShaderGlobals::SetColor(std::string_view name, const core::Color& value) {
    Store(name, value);
    ShaderWriteLog::Color(ShaderWriteTarget::Global(name), value);
}

void ShaderGlobals::SetVectorArray(std::string_view name, const std::vector<core::Vector4>& values) {
    Store(name, values);
    ShaderWriteLog::Vectors(ShaderWriteTarget::Global(name), values);
}

std::vector<core::Vector4> ShaderGlobals::GetVectorArray(std::string_view name) {
    return Read<std::vector<core::Vector4>>(name, {});
}

core::Color ShaderGlobals::GetColor(std::string_view name) {
    return Read<core::Color>(name, core::Color(0, 0, 0, 0));
}

void ShaderGlobals::SetMatrix(std::string_view name, const core::Matrix4x4& value) {
    Store(name, value);
    ShaderWriteLog::Matrix(ShaderWriteTarget::Global(name), value);
}

core::Matrix4x4 ShaderGlobals::GetMatrix(std::string_view name) {
    return Read<core::Matrix4x4>(name, core::Matrix4x4::Identity());
}

void ShaderGlobals::SetTexture(std::string_view name, core::Ref<Texture> texture) {
    // Logged before the store, unlike in the other setters, because the next line moves the
    // reference away and the log still needs its pointer.
    ShaderWriteLog::Texture(ShaderWriteTarget::Global(name), texture.get());
    Store(name, std::move(texture));
}

Texture* ShaderGlobals::GetTexture(std::string_view name) {
    // The Ref copied by Read ends with this statement, so the caller gets a plain pointer that
    // holds no reference of its own.
    return Read<core::Ref<Texture>>(name, nullptr).get();
}

bool ShaderGlobals::HasValue(std::string_view name) { return State().values.contains(name); }

void ShaderGlobals::EnableKeyword(std::string_view keyword) {
    // The check avoids building a std::string for a keyword that is already on; the write is
    // logged either way.
    if (!State().keywords.contains(keyword)) State().keywords.emplace(keyword);
    ShaderWriteLog::Keyword(ShaderWriteTarget::Global(keyword), true);
}

void ShaderGlobals::DisableKeyword(std::string_view keyword) {
    auto& keywords = State().keywords;
    auto found = keywords.find(keyword);
    if (found != keywords.end()) keywords.erase(found);
    ShaderWriteLog::Keyword(ShaderWriteTarget::Global(keyword), false);
}

bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) { return State().keywords.contains(keyword); }

std::vector<std::string> ShaderGlobals::EnabledKeywords() {
    return {State().keywords.begin(), State().keywords.end()};
}

void ShaderGlobals::ResetForTests() {
    State() = GlobalsState();
    ShaderWriteLog::ResetForTests();
}

}  // namespace tarvix::engine
