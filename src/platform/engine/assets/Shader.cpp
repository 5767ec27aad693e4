/*
 * Keeps two tables that outlast their callers: one shader object for each name, and a two-way
 * mapping between property names and ids. Both fill on first use, so a lookup of an unseen name
 * adds it.
 */
#include "platform/engine/assets/Shader.hpp"

#include <map>
#include <string>
#include <vector>

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Shader, "Engine.Shader", EngineObject)

namespace {

struct PropertyNames {
    // The transparent comparator lets a string_view be looked up without building a string.
    std::map<std::string, int32_t, std::less<>> ids;  // by name
    std::vector<std::string> names;                   // by id - 1
};

PropertyNames& Properties() {
    static auto* properties = new PropertyNames();  // main thread only
    return *properties;
}

int32_t g_warmups = 0;  // WarmupAllShaders calls, main thread only

}  // namespace

core::Ref<Shader> Shader::Find(std::string_view name) {
    static auto* shaders = new std::map<std::string, core::Ref<Shader>, std::less<>>();  // main thread only
    if (name.empty()) return nullptr;
    auto found = shaders->find(name);
    // A destroyed shader is not handed out again; a new one takes its place in the map.
    if (found != shaders->end() && !found->second->IsDestroyed()) return found->second;
    core::Ref<Shader> shader = core::MakeRef<Shader>(std::string(name));
    (*shaders)[std::string(name)] = shader;
    return shader;
}

int32_t Shader::PropertyToID(std::string_view name) {
    PropertyNames& properties = Properties();
    auto found = properties.ids.find(name);
    if (found != properties.ids.end()) return found->second;
    // The name is appended first, so the new size is its id: the first name gets 1, the second 2,
    // and id n sits at names[n - 1].
    properties.names.emplace_back(name);
    int32_t id = static_cast<int32_t>(properties.names.size());
    properties.ids.emplace(std::string(name), id);
    return id;
}

std::string Shader::PropertyName(int32_t id) {
    const std::vector<std::string>& names = Properties().names;
    // Ids start at 1, so 0 and negative values name nothing.
    if (id < 1 || id > static_cast<int32_t>(names.size())) return {};
    return names[static_cast<size_t>(id - 1)];
}

void Shader::WarmupAllShaders() { ++g_warmups; }

int32_t Shader::WarmupCount() { return g_warmups; }

void Shader::ResetWarmups() { g_warmups = 0; }

}  // namespace tarvix::engine
