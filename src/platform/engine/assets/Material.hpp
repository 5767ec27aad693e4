// Material: a shader with named colour, number and texture values.
#pragma once

#include <map>
#include <string>

#include "platform/core/Color.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// The main colour is the value "_Color", the main texture "_MainTex". Main thread only.
class Material final : public Asset {
    TARVIX_OBJECT(Material)

public:
    explicit Material(core::Ref<Shader> shader);
    // A copy of another material's shader and values.
    explicit Material(const Material& source);

    Shader* GetShader() const { return m_shader.get(); }
    void SetShader(core::Ref<Shader> shader) { m_shader = std::move(shader); }
    int32_t RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int32_t queue) { m_renderQueue = queue; }

    core::Color GetColor(std::string_view name) const;  // white when unset
    void SetColor(std::string_view name, const core::Color& color);
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetFloat(std::string_view name, float value);
    Texture* GetTexture(std::string_view name) const;  // null when unset
    void SetTexture(std::string_view name, core::Ref<Texture> texture);
    bool HasProperty(std::string_view name) const;

    core::Color Color() const { return GetColor("_Color"); }
    void SetColor(const core::Color& color) { SetColor("_Color", color); }
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(core::Ref<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    void ReleaseData() override;

    core::Ref<Shader> m_shader;                                         // may be null
    int32_t m_renderQueue = 2000;                                       // draw order, lowest first
    std::map<std::string, core::Color, std::less<>> m_colors;           // by property name
    std::map<std::string, float, std::less<>> m_floats;                 // by property name
    std::map<std::string, core::Ref<Texture>, std::less<>> m_textures;  // by property name
};

}  // namespace tarvix::engine
