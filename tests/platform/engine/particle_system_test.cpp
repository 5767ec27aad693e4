// The particle-system stand-in: its playing state and speed, and the renderer's shared material and
// per-object instance.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/ParticleSystemRenderer.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine {
namespace {

using ParticleSystemTest = test::SceneTest;

// Copying the object copies its component's speed along with it.
TEST_F(ParticleSystemTest, PlaysAndStopsAndKeepsItsSpeedThroughACopy) {
    auto object = core::MakeRef<GameObject>("sparks");
    auto system = object->AddComponent<ParticleSystem>();
    EXPECT_FALSE(system->IsPlaying());
    system->Play();
    EXPECT_TRUE(system->IsPlaying());
    system->SetSpeed(2.5f);
    auto copy = EngineObject::Instantiate(*object);
    EXPECT_FLOAT_EQ(copy->GetComponent<ParticleSystem>()->Speed(), 2.5f);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, TheInstanceIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    auto shared = core::MakeRef<Material>(Shader::Find("Particles/Additive"));
    shared->SetFloat("_Glow", 3);
    auto first = core::MakeRef<GameObject>("a")->AddComponent<ParticleSystemRenderer>();
    auto second = core::MakeRef<GameObject>("b")->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(first->GetMaterial(), nullptr);  // nothing to copy
    first->SetSharedMaterial(shared);
    second->SetSharedMaterial(shared);

    // The first GetMaterial copies the shared material and keeps the copy, so later calls return
    // the same pointer. From then on SharedMaterial of this renderer gives the instance as well,
    // while the second renderer still has the original.
    Material* instance = first->GetMaterial();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared.get());
    EXPECT_EQ(instance->Name(), "Particles/Additive (Instance)");
    EXPECT_FLOAT_EQ(instance->GetFloat("_Glow"), 3);
    EXPECT_EQ(first->GetMaterial(), instance);
    EXPECT_EQ(first->SharedMaterial(), instance);
    // Written to the instance only: the shared material keeps its 3, so other users of it are not
    // affected.
    instance->SetFloat("_Glow", 5);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 3);
    EXPECT_EQ(second->SharedMaterial(), shared.get());

    auto own = core::MakeRef<Material>(*shared);
    second->SetMaterial(own);
    EXPECT_EQ(second->GetMaterial(), own.get());  // set as its own: not copied again
    // Setting a shared material again ends the ownership, so the next GetMaterial makes a new copy
    // instead of handing out the shared object.
    second->SetSharedMaterial(shared);
    EXPECT_NE(second->GetMaterial(), shared.get());
}

TEST_F(ParticleSystemTest, ADestroyedMaterialCountsAsNone) {
    auto renderer = core::MakeRef<GameObject>("a")->AddComponent<ParticleSystemRenderer>();
    auto material = core::MakeRef<Material>(Shader::Find("Particles/Additive"));
    renderer->SetSharedMaterial(material);
    // The local reference still holds the memory, so the renderer's pointer is not null, merely
    // that of a destroyed object. The renderer has to test for that and must not make an instance
    // from it.
    EngineObject::DestroyImmediate(material.get());
    EXPECT_EQ(renderer->SharedMaterial(), nullptr);
    EXPECT_EQ(renderer->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace tarvix::engine
