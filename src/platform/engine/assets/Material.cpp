#include "platform/engine/assets/Material.hpp"

#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Material, "Engine.Material", EngineObject)

Material::Material(core::Ref<Shader> shader)
    : Asset(shader ? shader->Name() : ""), m_shader(std::move(shader)) {}

Material::Material(const Material& source)
    : Asset(source.Name()),
      m_shader(source.m_shader),
      m_renderQueue(source.m_renderQueue),
      m_colors(source.m_colors),
      m_floats(source.m_floats),
      m_textures(source.m_textures) {}

core::Color Material::GetColor(std::string_view name) const {
    auto found = m_colors.find(name);
    return found == m_colors.end() ? core::Color(1, 1, 1, 1) : found->second;
}

void Material::SetColor(std::string_view name, const core::Color& color) {
    m_colors[std::string(name)] = color;
}

float Material::GetFloat(std::string_view name) const {
    auto found = m_floats.find(name);
    return found == m_floats.end() ? 0.0f : found->second;
}

void Material::SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }

Texture* Material::GetTexture(std::string_view name) const {
    auto found = m_textures.find(name);
    return found == m_textures.end() ? nullptr : found->second.get();
}

void Material::SetTexture(std::string_view name, core::Ref<Texture> texture) {
    m_textures[std::string(name)] = std::move(texture);
}

bool Material::HasProperty(std::string_view name) const {
    return m_colors.contains(name) || m_floats.contains(name) || m_textures.contains(name);
}

void Material::ReleaseData() {
    m_shader = nullptr;
    m_textures.clear();
}

}  // namespace tarvix::engine
