/*
 * Looks shaders up by name, builds two UI materials on that lookup and drives a global brightness
 * colour. SetTargetBrightness mostly sets state, and Update steps the fade and publishes it; only
 * an immediate request publishes inside the call. Grass and GrasslNormalDir work apart from the
 * manager: one gives renderers their own material copies, the other keeps a direction for callers
 * to read.
 */
#include "world/lighting/ShaderManager.hpp"

#include <algorithm>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "world/lighting/ShaderNames.hpp"
#include "world/lighting/VirtualLight.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(ShaderManager, "ShaderManager", shell::Manager)
TARVIX_DEFINE_TYPE(Grass, "Grass", engine::ScriptBehaviour)
TARVIX_DEFINE_TYPE(GrasslNormalDir, "GrasslNormalDir", engine::ScriptBehaviour)

std::map<std::string, bool, std::less<>> ShaderManager::ShaderLowers;

void ShaderManager::WarmThread() { engine::Shader::WarmupAllShaders(); }

engine::Shader* ShaderManager::FindShader(std::string_view name) {
    if (auto cached = m_shaders.find(name); cached != m_shaders.end()) return cached->second.get();
    core::Ref<engine::Shader> found = engine::Shader::Find(name);
    if (!found) {
        engine::EngineLog::LogError("FindShader can not find " + std::string(name));
        return nullptr;
    }
    // Only successes are stored, so a name that failed is searched for, and logged, again on the
    // next call.
    m_shaders.emplace(std::string(name), found);
    return found.get();
}

engine::Material* ShaderManager::SharedMaterial(core::Ref<engine::Material>& slot,
                                                std::string_view shaderName) {
    // The slot is tested first, so the shader lookup runs only while the slot is empty.
    if (!slot) slot = core::MakeRef<engine::Material>(core::Ref<engine::Shader>(FindShader(shaderName)));
    return slot.get();
}

engine::Material* ShaderManager::GetMaterialUIGray() {
    return SharedMaterial(m_ui_gray, shader_names::ShaderUIImageGray);
}

engine::Material* ShaderManager::GetMaterialUIFocusMask() {
    return SharedMaterial(m_ui_mask, shader_names::ShaderUIFocusMask);
}

void ShaderManager::SetTargetBrightness(const core::Color& color, bool immediate) {
    m_brightness_target = color;
    if (immediate) {
        m_brightness = color;
        // Stops a running fade; otherwise the next Update would overwrite the colour just
        // published.
        m_brightness_t = -1;
        SetGlobalBrightness(color);
    } else {
        m_brightness_t = 0;
    }
}

void ShaderManager::SetGlobalBrightness(const core::Color& color) {
    engine::ShaderGlobals::SetColor("_Brightness", color);
}

// Tests only that the key is present; an entry mapped to false also counts.
bool ShaderManager::IsLowerShader(std::string_view sKey) { return ShaderLowers.contains(sKey); }

void ShaderManager::ResetForTests() { ShaderLowers.clear(); }

void ShaderManager::Update() {
    // A 0.5 s frame moves the position by 0.25. The cap at 1 makes a long frame land exactly on
    // the target.
    if (m_brightness_t >= 0) {
        // The stand-in clock has no smoothing: its frame time is the smoothed one.
        m_brightness_t = std::min(1.0f, m_brightness_t + engine::Time::DeltaTime() * 0.5f);
        SetGlobalBrightness(core::Color::Lerp(m_brightness, m_brightness_target, m_brightness_t));
        // The target colour has just been published at position 1, so it can now become the start
        // of the next fade.
        if (m_brightness_t >= 1) {
            m_brightness_t = -1;
            m_brightness = m_brightness_target;
        }
    }
    engine::ShaderGlobals::SetFloat("FrameTime", engine::Time::RealtimeSinceStartup());
}

void Grass::Start() {
    for (const core::Ref<engine::Component>& component :
         GetGameObject()->GetComponentsInChildren(engine::Renderer::StaticType(), false)) {
        auto* renderer = static_cast<engine::Renderer*>(component.get());
        // A renderer inactive at this moment keeps its shared materials, as nothing here visits it
        // later.
        if (!renderer->IsActiveAndEnabled()) continue;
        std::vector<core::Ref<engine::Material>> own;
        for (const core::Ref<engine::Material>& shared : renderer->SharedMaterials()) {
            own.push_back(shared ? core::MakeRef<engine::Material>(*shared) : shared);
            if (own.back()) own.back()->EnableKeyword("_FADEPHY_ON");
        }
        // The copies keep the keyword away from other users of the shared materials. Null entries
        // are carried over so that each material keeps its slot index.
        renderer->SetSharedMaterials(std::move(own));
    }
}

void GrasslNormalDir::Update() { m_direction = BackwardOf(angle); }

}  // namespace tarvix::world
