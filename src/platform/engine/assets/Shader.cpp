#include "platform/engine/assets/Shader.hpp"

#include <map>
#include <string>

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Shader, "Engine.Shader", EngineObject)

core::Ref<Shader> Shader::Find(std::string_view name) {
    static auto* shaders = new std::map<std::string, core::Ref<Shader>, std::less<>>();  // main thread only
    if (name.empty()) return nullptr;
    auto found = shaders->find(name);
    if (found != shaders->end() && !found->second->IsDestroyed()) return found->second;
    core::Ref<Shader> shader = core::MakeRef<Shader>(std::string(name));
    (*shaders)[std::string(name)] = shader;
    return shader;
}

}  // namespace tarvix::engine
