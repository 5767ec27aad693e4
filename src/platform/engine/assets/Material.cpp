/*
 * Stores shader values by property name, in a separate map for each kind, and reports each value
 * and keyword write to ShaderWriteLog. The setters that take an id resolve it to a name and call
 * the named setter, so both routes store and log alike. Getters return a default when the name has
 * no entry.
 */
#include "platform/engine/assets/Material.hpp"

#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/StoreByName.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Material, "Engine.Material", EngineObject)

Material::Material(core::Ref<Shader> shader)
    : Asset(shader ? shader->Name() : ""), m_shader(std::move(shader)) {}

// Registers a new asset under the source's name. The value maps are copied, so later writes to one
// material don't reach the other, but the shader and textures are shared references. Copying logs
// no writes.
Material::Material(const Material& source)
    : Asset(source.Name()),
      m_shader(source.m_shader),
      m_renderQueue(source.m_renderQueue),
      m_colors(source.m_colors),
      m_floats(source.m_floats),
      m_textures(source.m_textures),
      m_vectors(source.m_vectors),
      m_keywords(source.m_keywords),
      m_stencil(source.m_stencil) {}

core::Color Material::GetColor(std::string_view name) const {
    auto found = m_colors.find(name);
    return found == m_colors.end() ? core::Color(1, 1, 1, 1) : found->second;
}

void Material::SetColor(std::string_view name, const core::Color& color) {
    detail::StoreByName(m_colors, name, color);
    ShaderWriteLog::Color(Target(name), color);
}

float Material::GetFloat(std::string_view name) const {
    auto found = m_floats.find(name);
    return found == m_floats.end() ? 0.0f : found->second;
}

void Material::SetFloat(std::string_view name, float value) {
    detail::StoreByName(m_floats, name, value);
    ShaderWriteLog::Float(Target(name), value);
}

Texture* Material::GetTexture(std::string_view name) const {
    auto found = m_textures.find(name);
    return found == m_textures.end() ? nullptr : found->second.get();
}

void Material::SetTexture(std::string_view name, core::Ref<Texture> texture) {
    // Logged before storing, because the move below leaves the reference empty.
    ShaderWriteLog::Texture(Target(name), texture.get());
    detail::StoreByName(m_textures, name, std::move(texture));
}

core::Vector4 Material::GetVector(std::string_view name) const {
    auto found = m_vectors.find(name);
    return found == m_vectors.end() ? core::Vector4() : found->second;
}

void Material::SetVector(std::string_view name, const core::Vector4& value) {
    detail::StoreByName(m_vectors, name, value);
    ShaderWriteLog::Vector(Target(name), value);
}

namespace {
// Runs `write` with the id's property name when the id names one.
template <class Write>
void WriteById(int32_t id, Write write) {
    // An id without a name is dropped here, so it neither creates an entry nor reaches the log.
    std::string name = Shader::PropertyName(id);
    if (!name.empty()) write(name);
}
}  // namespace

void Material::SetColor(int32_t id, const core::Color& color) {
    WriteById(id, [&](const std::string& name) { SetColor(name, color); });
}

void Material::SetFloat(int32_t id, float value) {
    WriteById(id, [&](const std::string& name) { SetFloat(name, value); });
}

void Material::SetTexture(int32_t id, core::Ref<Texture> texture) {
    // Moving out of the captured texture works because WriteById runs the function at most once.
    WriteById(id, [&](const std::string& name) { SetTexture(name, std::move(texture)); });
}

void Material::SetVector(int32_t id, const core::Vector4& value) {
    WriteById(id, [&](const std::string& name) { SetVector(name, value); });
}

bool Material::HasProperty(std::string_view name) const {
    // Looks only at values stored on this material; the shader isn't consulted, so a property read
    // through its default counts as absent.
    return m_colors.contains(name) || m_floats.contains(name) || m_textures.contains(name) ||
           m_vectors.contains(name);
}

void Material::EnableKeyword(std::string_view keyword) {
    // The test avoids building a string when the keyword is already on. The write is logged either
    // way, so enabling twice gives two log calls.
    if (!m_keywords.contains(keyword)) m_keywords.emplace(keyword);
    ShaderWriteLog::Keyword(Target(keyword), true);
}

void Material::DisableKeyword(std::string_view keyword) {
    // Found first and erased by iterator, so no string is built from the view. Disabling a keyword
    // that is off is still logged.
    auto found = m_keywords.find(keyword);
    if (found != m_keywords.end()) m_keywords.erase(found);
    ShaderWriteLog::Keyword(Target(keyword), false);
}

void Material::ReleaseData() {
    // Drops the references to other assets, so ShaderName() turns empty and textures read as null.
    // Colours, floats, vectors and keywords stay readable.
    m_shader = nullptr;
    m_textures.clear();
}

}  // namespace tarvix::engine
