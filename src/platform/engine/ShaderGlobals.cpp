#include "platform/engine/ShaderGlobals.hpp"

#include <map>
#include <set>
#include <variant>

#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Time.hpp"

namespace tarvix::engine {

namespace {

using GlobalValue = std::variant<float, core::Vector4, core::Color, core::Matrix4x4, core::Ref<Texture>,
                                 std::vector<core::Vector4>>;

struct GlobalsState {
    std::map<std::string, GlobalValue, std::less<>> values;  // by property name
    std::set<std::string, std::less<>> keywords;             // enabled global keywords
    std::vector<ShaderGlobalWrite> log;                      // this frame's and the previous one's
};

GlobalsState& State() {
    static auto* state = new GlobalsState();  // main thread only
    return *state;
}

std::string Number(float value) { return RenderCalls::Number(value); }

std::string Tuple(float a, float b, float c, float d) { return RenderCalls::Tuple(a, b, c, d); }

void Log(std::string_view name, std::string value) {
    std::vector<ShaderGlobalWrite>& log = State().log;
    int64_t frame = Time::FrameCount();
    std::erase_if(log, [frame](const ShaderGlobalWrite& write) { return write.frame < frame - 1; });
    log.push_back({frame, std::string(name), std::move(value)});
}

void Store(std::string_view name, GlobalValue value) {
    auto& values = State().values;
    auto found = values.find(name);
    if (found == values.end()) {
        values.emplace(std::string(name), std::move(value));
    } else {
        found->second = std::move(value);
    }
}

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
    Log(name, "float " + Number(value));
}

float ShaderGlobals::GetFloat(std::string_view name) { return Read<float>(name, 0); }

void ShaderGlobals::SetVector(std::string_view name, const core::Vector4& value) {
    Store(name, value);
    Log(name, "vector " + Tuple(value.x, value.y, value.z, value.w));
}

core::Vector4 ShaderGlobals::GetVector(std::string_view name) { return Read<core::Vector4>(name, {}); }

void ShaderGlobals::SetColor(std::string_view name, const core::Color& value) {
    Store(name, value);
    Log(name, "color " + Tuple(value.r, value.g, value.b, value.a));
}

void ShaderGlobals::SetVectorArray(std::string_view name, const std::vector<core::Vector4>& values) {
    std::string text = "vectors [";
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? ", " : "") + Tuple(values[i].x, values[i].y, values[i].z, values[i].w);
    Store(name, values);
    Log(name, text + "]");
}

std::vector<core::Vector4> ShaderGlobals::GetVectorArray(std::string_view name) {
    return Read<std::vector<core::Vector4>>(name, {});
}

core::Color ShaderGlobals::GetColor(std::string_view name) {
    return Read<core::Color>(name, core::Color(0, 0, 0, 0));
}

void ShaderGlobals::SetMatrix(std::string_view name, const core::Matrix4x4& value) {
    std::string text = "matrix (";
    for (int i = 0; i < 16; ++i) text += (i ? ", " : "") + Number(value[i]);
    Store(name, value);
    Log(name, text + ")");
}

core::Matrix4x4 ShaderGlobals::GetMatrix(std::string_view name) {
    return Read<core::Matrix4x4>(name, core::Matrix4x4::Identity());
}

void ShaderGlobals::SetTexture(std::string_view name, core::Ref<Texture> texture) {
    std::string text = texture ? "texture " + texture->Name() : "texture none";
    Store(name, std::move(texture));
    Log(name, std::move(text));
}

Texture* ShaderGlobals::GetTexture(std::string_view name) {
    return Read<core::Ref<Texture>>(name, nullptr).get();
}

bool ShaderGlobals::HasValue(std::string_view name) { return State().values.contains(name); }

void ShaderGlobals::EnableKeyword(std::string_view keyword) {
    State().keywords.emplace(keyword);
    Log(keyword, "keyword on");
}

void ShaderGlobals::DisableKeyword(std::string_view keyword) {
    auto& keywords = State().keywords;
    auto found = keywords.find(keyword);
    if (found != keywords.end()) keywords.erase(found);
    Log(keyword, "keyword off");
}

bool ShaderGlobals::IsKeywordEnabled(std::string_view keyword) { return State().keywords.contains(keyword); }

std::vector<std::string> ShaderGlobals::EnabledKeywords() {
    return {State().keywords.begin(), State().keywords.end()};
}

std::vector<ShaderGlobalWrite> ShaderGlobals::FrameWrites(int64_t frame) {
    std::vector<ShaderGlobalWrite> writes;
    for (const ShaderGlobalWrite& write : State().log)
        if (write.frame == frame) writes.push_back(write);
    return writes;
}

void ShaderGlobals::ResetForTests() { State() = GlobalsState(); }

}  // namespace tarvix::engine
