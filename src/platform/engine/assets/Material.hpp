// Material: a shader with named colour, number and texture values.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Vector4.hpp"
#include "platform/engine/ShaderWriteLog.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "platform/engine/assets/Texture.hpp"

namespace tarvix::engine {

// How a draw tests and writes the stencil buffer.
enum class StencilCompare : int32_t { Always = 0, Equal = 1, NotEqual = 2 };
enum class StencilOperation : int32_t { Keep = 0, Replace = 1, Zero = 2 };

// The stencil values of a material: a pixel draws when (buffer & readMask) compares true with
// (reference & readMask); the operation then writes (value & writeMask). Off: no stencil at all.
struct StencilState {
    bool enabled = false;                                 // the material tests the stencil
    int32_t reference = 0;                                // value compared and written
    StencilCompare compare = StencilCompare::Always;      // test against the buffer
    StencilOperation operation = StencilOperation::Keep;  // what a passing pixel writes
    int32_t readMask = 255;                               // bits compared
    int32_t writeMask = 255;                              // bits written
    bool writesColor = true;                              // false: only the stencil is written

    friend bool operator==(const StencilState&, const StencilState&) = default;
};

// The main colour is the value "_Color", the main texture "_MainTex". Every value and keyword write
// joins ShaderWriteLog as "<material name>.<property>". Main thread only.
class Material final : public Asset {
    TARVIX_OBJECT(Material)

public:
    explicit Material(core::Ref<Shader> shader);
    // A copy of another material's shader and values.
    explicit Material(const Material& source);

    Shader* GetShader() const { return m_shader.get(); }
    void SetShader(core::Ref<Shader> shader) { m_shader = std::move(shader); }
    // The shader's name; empty without a shader.
    std::string ShaderName() const { return m_shader ? m_shader->Name() : std::string(); }
    int32_t RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int32_t queue) { m_renderQueue = queue; }

    core::Color GetColor(std::string_view name) const;  // white when unset
    void SetColor(std::string_view name, const core::Color& color);
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetFloat(std::string_view name, float value);
    Texture* GetTexture(std::string_view name) const;  // null when unset
    void SetTexture(std::string_view name, core::Ref<Texture> texture);
    core::Vector4 GetVector(std::string_view name) const;  // zero when unset
    void SetVector(std::string_view name, const core::Vector4& value);
    bool HasProperty(std::string_view name) const;
    // The same by a property id of Shader::PropertyToID; an id it never gave reads as unset and
    // writes nothing.
    core::Color GetColor(int32_t id) const { return GetColor(Shader::PropertyName(id)); }
    void SetColor(int32_t id, const core::Color& color);
    float GetFloat(int32_t id) const { return GetFloat(Shader::PropertyName(id)); }
    void SetFloat(int32_t id, float value);
    Texture* GetTexture(int32_t id) const { return GetTexture(Shader::PropertyName(id)); }
    void SetTexture(int32_t id, core::Ref<Texture> texture);
    core::Vector4 GetVector(int32_t id) const { return GetVector(Shader::PropertyName(id)); }
    void SetVector(int32_t id, const core::Vector4& value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return m_keywords.contains(keyword); }
    // The enabled keywords in name order.
    std::vector<std::string> ShaderKeywords() const { return {m_keywords.begin(), m_keywords.end()}; }

    const StencilState& Stencil() const { return m_stencil; }
    void SetStencil(const StencilState& stencil) { m_stencil = stencil; }

    core::Color Color() const { return GetColor("_Color"); }
    void SetColor(const core::Color& color) { SetColor("_Color", color); }
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(core::Ref<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

private:
    void ReleaseData() override;
    ShaderWriteTarget Target(std::string_view property) const {
        return ShaderWriteTarget::OfMaterial(Name(), property);
    }

    core::Ref<Shader> m_shader;                                         // may be null
    int32_t m_renderQueue = 2000;                                       // draw order, lowest first
    std::map<std::string, core::Color, std::less<>> m_colors;           // by property name
    std::map<std::string, float, std::less<>> m_floats;                 // by property name
    std::map<std::string, core::Ref<Texture>, std::less<>> m_textures;  // by property name
    std::map<std::string, core::Vector4, std::less<>> m_vectors;        // by property name
    std::set<std::string, std::less<>> m_keywords;                      // enabled shader keywords
    StencilState m_stencil;                                             // stencil test and write
};

}  // namespace tarvix::engine
