// The real script host with the world layer registered, a level-global table set row by row, a
// walkable strip and a field scene whose events, and its actors' events, land in the script's `log`.
#pragma once

#include <string>
#include <type_traits>

#include "field_rows.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/WalkableRegion.hpp"
#include "resources/ResourcesLayer.hpp"
#include "script_api/helpers_fixture.hpp"
#include "world/WorldLayer.hpp"
#include "world/field/FieldLogicSceneEx.hpp"
#include "world/field/HeroActorEx.hpp"
#include "world/field/MonsterActorEx.hpp"

namespace tarvix::world::testing {

class FieldFixture : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        Register();
        HelperFixture::SetUp();
        engine::Random::InitState(7);
        engine::WalkableRegion::Add({-50, -1000, 50, 1000});
        setSampleFieldRows();
        ASSERT_TRUE(script(R"(
            log = {}
            function note(...)
                local parts = {}
                for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
                log[#log + 1] = table.concat(parts, ' ')
            end
            function reporter(name) return function(...) note(name, ...) end end
            function events() local text = table.concat(log, ', ') log = {} return text end
        )"));
    }
    void TearDown() override {
        HelperFixture::TearDown();
        resources::ResetForTests();
        ResetForTests();
    }

    static void dropRow(const std::string& name) {
        resources::DataManager::globalDataProvider().dicLevelGlobalInfo.erase(name);
    }

    // The scene on its own object, started, with its point root at x 0 under a camera root at z 0.
    core::Ref<FieldLogicSceneEx> makeScene(float length = 240) {
        auto cameraRoot = core::MakeRef<engine::GameObject>("cameraRoot");
        auto pointRoot = core::MakeRef<engine::GameObject>("fieldPointRoot");
        pointRoot->GetTransform()->SetParent(cameraRoot->GetTransform(), false);
        auto scene = core::MakeRef<engine::GameObject>("field")->AddComponent<FieldLogicSceneEx>();
        scene->Init(pointRoot->GetTransform(), nullptr, cameraRoot->GetTransform(), nullptr, length);
        scene->SyncIsCurScene(true);
        scene->StartExplore();
        global("scene", scene);
        script("scene:SetCallBack(reporter('scene'))");
        return scene;
    }

    // An actor of `type` (1 hero, 2 monster) at (x, 0, z), initialised and exploring, its events in
    // the log under "{name}".
    template <class T>
    core::Ref<T> makeActor(FieldLogicSceneEx& scene, const std::string& name, float x, float z,
                           float attackDistance, int32_t id) {
        auto object = core::MakeRef<engine::GameObject>(name);
        object->GetTransform()->SetPosition({x, 0, z});
        scene.CreateActor(std::is_same_v<T, HeroActorEx> ? 1 : 2, object.get());
        core::Ref<T> actor(object->template GetComponent<T>());
        actor->Init(id, &scene, attackDistance);
        global(name, actor);
        script(name + ":SetCallBack(reporter('" + name + "'))");
        actor->SyncExplore(true);
        return actor;
    }

    // One frame of `seconds` on the stepped clock.
    void step(double seconds) {
        stepped.clock->Advance(seconds);
        engine::FrameLoop::Step();
    }
    std::string events() { return run("return events()"); }
};

}  // namespace tarvix::world::testing
