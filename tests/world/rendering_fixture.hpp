// The real script host with the world layer registered and the boot manager (without its boot)
// whose shader look-up a script answers: every name gives the engine's shader of that name, except
// "Missing", which gives nil. `shaderCalls` counts the look-ups.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Time.hpp"
#include "script_api/helpers_fixture.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/boot/GameManager.hpp"
#include "world/WorldLayer.hpp"

namespace tarvix::world::testing {

class RenderingFixture : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        shell::Register();
        Register();
        HelperFixture::SetUp();
        game = engine::GameObject::Find("GameManager")->AddComponent<shell::GameManager>();
        game->runBoot = false;
        global("game", game);
        ASSERT_TRUE(script(R"(
            shaderCalls = 0
            game:SetShaderCallBack(function(name)
                shaderCalls = shaderCalls + 1
                if name == 'Missing' then return nil end
                return Engine.Shader.Find(name)
            end)
        )"));
    }
    void TearDown() override {
        game = nullptr;
        HelperFixture::TearDown();
        ResetForTests();
    }

    // A renderer on a new object (under `parent` when given) drawing one material of that shader.
    static core::Ref<engine::Material> addRenderer(const std::string& name, const std::string& shader,
                                                   engine::GameObject* parent = nullptr) {
        auto object = core::MakeRef<engine::GameObject>(name);
        if (parent) object->GetTransform()->SetParent(parent->GetTransform(), false);
        auto material = core::MakeRef<engine::Material>(engine::Shader::Find(shader));
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return material;
    }

    // The render log lines of the current frame that start with `prefix`.
    static std::vector<std::string> calls(const std::string& prefix) {
        std::vector<std::string> found;
        for (const engine::RenderCall& call : engine::RenderCalls::FrameCalls(engine::Time::FrameCount()))
            if (call.text.starts_with(prefix)) found.push_back(call.text);
        return found;
    }

    core::Ref<shell::GameManager> game;
};

}  // namespace tarvix::world::testing
