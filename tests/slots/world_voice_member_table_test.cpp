// Every script member that the world presentation (field actors and scene, dropped items, swing
// bones, attachment points, sorting order) and the voice messages offer to scripts, with the engine
// types their scripts use, called once from a script with valid arguments.
#include <gtest/gtest.h>

#include <vector>

#include "member_calls.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/UiLayer.hpp"
#include "world_voice_layers_fixture.hpp"

namespace tarvix::testing {
namespace {

// Objects the calls need, kept in the global table `fx`: a field scene with a hero and a monster, a
// dropped item, an effect root with two renderers, and the voice-message manager.
constexpr const char* kPrepare = R"(
fx = {}
local function at(name, x, z)
    local go = Engine.GameObject(name)
    go.transform.position = Engine.Vector3(x, 0, z)
    return go
end
fx.cameraRoot = Engine.GameObject('members camera root')
fx.pointRoot = Engine.GameObject('members point root')
fx.pointRoot.transform:SetParent(fx.cameraRoot.transform, false)
fx.scene = Engine.GameObject('members field'):AddComponent(FieldLogicSceneEx)
fx.scene:Init(fx.pointRoot.transform, nil, fx.cameraRoot.transform, nil, 240)
fx.heroGo = at('members hero', 0, 0)
fx.scene:CreateActor(1, fx.heroGo)
fx.hero = fx.heroGo:GetComponent(HeroActorEx)
fx.hero:Init(1, fx.scene, 2)
fx.monsterGo = at('members monster', 0, 10)
fx.scene:CreateActor(2, fx.monsterGo)
fx.monster = fx.monsterGo:GetComponent(MonsterActorEx)
fx.monster:Init(101, fx.scene, 2)
fx.collect = Engine.GameObject('members collect')
fx.dropGo = Engine.GameObject('members drop')
fx.drop = fx.dropGo:AddComponent(DropItemObjEx)
fx.clip = Engine.AnimationClip()
fx.dropGo:AddComponent(Engine.Animation):AddClip(fx.clip, 'fall')
fx.animation = Engine.GameObject('members animation'):AddComponent(Engine.Animation)
fx.effect = Engine.GameObject('members effect')
fx.part = Engine.GameObject('members part')
fx.part.transform:SetParent(fx.effect.transform, false)
fx.part:AddComponent(Engine.SpriteRenderer).sortingOrder = 3
fx.order = fx.effect:AddComponent(RenderSortingOrder)
fx.swing = Engine.GameObject('members swing'):AddComponent(SwingBone)
fx.attach = Engine.GameObject('members attach'):AddComponent(ActorAttachment)
fx.agent = Engine.GameObject('members agent'):AddComponent(Engine.NavAgent)
fx.speech = LogicManager.SpeechManager
)";

// The rows are one sequence over the shared `fx` objects, not independent checks: a row may rely
// on what an earlier row left behind, so the table must be run from top to bottom and a new row
// belongs after the one that sets up its state. `DropItemObjEx:m_bIsDestroy` passes because the
// `Destroy` row just before it ran, and `m_nFixedMoveTime` reads the 0.5 that the `Init` row
// passed. The `IsDead` row puts the hero in state 3 and then back to 2, so that the later hero
// rows don't start from a dead actor.
const std::vector<MemberCall>& memberCalls() {
    // Expected numbers follow from earlier steps. The sprite under `fx.effect` starts at sorting
    // order 3; setting `SortingOrder` to 100 keeps that 3 in `RenderOrders[1]` and leaves the
    // renderer at 100 + 3 = 103, which the `Engine.Renderer:sortingOrder` row reads. Arrays count
    // from 1 here, while the list from `GetHeroList` counts from 0. The agent stands at the
    // origin, so a destination of (0, 0, 3) gives `remainingDistance` 3, and `ResetPath` has to
    // come after the rows that read the path. `GetActorList` expects 2, the hero and the monster:
    // `CreateActor(3, ...)` adds no entry, and the `DelActor` row puts the monster back.
    static const std::vector<MemberCall> rows = {
        // Field actors.
        {"ActorEx:Init", "fx.hero:Init(1, fx.scene, 2)"},
        {"ActorEx:SetCallBack", "fx.hero:SetCallBack(function(code, value) end)"},
        {"ActorEx:SyncExplore", "fx.hero:SyncExplore(true) assert(fx.hero:IsExplore())"},
        {"ActorEx:SyncState", "fx.hero:SyncState(SceneObjStateEx.Move) assert(fx.hero:IsMove())"},
        {"ActorEx:SyncAttackCD", "fx.hero:SyncAttackCD(0.5) assert(fx.hero.mAttackCD == 0.5)"},
        {"ActorEx:SyncDie", "fx.monster:SyncDie() assert(fx.monster:IsDie())"},
        {"ActorEx:SyncDestory", "fx.monster:SyncDestory() assert(fx.monster:IsDestory())"},
        {"ActorEx:SyncRadius", "fx.hero:SyncRadius(0.75) assert(fx.hero.mAgent.radius == 0.75)"},
        {"ActorEx:SetNavMeshObstaclePriority",
         "fx.hero:SetNavMeshObstaclePriority(20) assert(fx.hero.mAgent.avoidancePriority == 20)"},
        {"ActorEx:SetFieldDestination",
         "fx.hero:SetFieldDestination(0, 0, 4) fx.hero:SetFieldDestination(Engine.Vector3(0, 0, 5))"},
        {"ActorEx:StopFieldMove", "fx.hero:StopFieldMove()"},
        {"ActorEx:OnFieldExploreStopMove", "fx.hero:OnFieldExploreStopMove()"},
        {"ActorEx:StopFieldAttack", "fx.hero:StopFieldAttack() assert(not fx.hero.mIsAttack)"},
        {"ActorEx:PlayFieldAttack", "fx.hero:PlayFieldAttack()"},
        {"ActorEx:DoFieldMoveAttack", "fx.hero:DoFieldMoveAttack()"},
        {"ActorEx:DoFieldMonsterMoveAttack", "fx.monster:DoFieldMonsterMoveAttack()"},
        {"ActorEx:CheckFiledSpeed", "fx.hero:CheckFiledSpeed() fx.monster:CheckFiledSpeed()"},
        {"ActorEx:CheckFieldPath", "fx.hero:CheckFieldPath(true)"},
        {"ActorEx:CheckFieldMonster", "fx.hero:CheckFieldMonster()"},
        {"ActorEx:GetFieldMonster", "fx.hero:GetFieldMonster()"},
        {"ActorEx:FindFieldMonster",
         "local found, distance = fx.hero:FindFieldMonster() "
         "assert(type(found) == 'boolean' and type(distance) == 'number')"},
        {"ActorEx:LookRotation", "fx.hero:LookRotation(Engine.Vector3(0, 0, 10))"},
        {"ActorEx:SetFieldSelect", "fx.monster:SetFieldSelect() assert(fx.monster:IsFieldSelect())"},
        {"ActorEx:IsFieldSelect", "assert(type(fx.hero:IsFieldSelect()) == 'boolean')"},
        {"ActorEx:IsExplore", "assert(type(fx.monster:IsExplore()) == 'boolean')"},
        {"ActorEx:IsDie", "assert(fx.hero:IsDie() == false)"},
        {"ActorEx:IsDestory", "assert(fx.hero:IsDestory() == false)"},
        {"ActorEx:IsHero", "assert(fx.hero:IsHero() and not fx.monster:IsHero())"},
        {"ActorEx:IsMonster", "assert(fx.monster:IsMonster() and not fx.hero:IsMonster())"},
        {"ActorEx:GetObjId", "assert(fx.monster:GetObjId() == 101)"},
        {"ActorEx:IsStand", "fx.hero:SyncState(1) assert(fx.hero:IsStand())"},
        {"ActorEx:IsMove", "fx.hero:SyncState(2) assert(fx.hero:IsMove())"},
        {"ActorEx:IsAttack", "fx.hero:SyncState(4) assert(fx.hero:IsAttack())"},
        {"ActorEx:IsDead", "fx.hero:SyncState(3) assert(fx.hero:IsDead()) fx.hero:SyncState(2)"},
        {"ActorEx:mIsExplore", "assert(type(fx.hero.mIsExplore) == 'boolean')"},
        {"ActorEx:mIsAttack", "fx.hero.mIsAttack = false"},
        {"ActorEx:mIsMoveAttack", "fx.hero.mIsMoveAttack = false"},
        {"ActorEx:mAttackCD", "fx.hero.mAttackCD = 0"},
        {"ActorEx:mbModelActive", "assert(type(fx.hero.mbModelActive) == 'boolean')"},
        {"ActorEx:mFieldEx", "assert(fx.hero.mFieldEx == fx.scene)"},
        {"ActorEx:mFieldMonsterTarget", "local target = fx.hero.mFieldMonsterTarget"},
        {"ActorEx:mAgent", "fx.hero.mAgent.isStopped = false"},
        {"ActorEx:mAttackDistance", "assert(fx.hero.mAttackDistance == 2)"},
        {"ActorEx:mFieldDestination", "local d = fx.hero.mFieldDestination assert(d.z ~= nil)"},
        {"ActorEx:mObjId", "assert(fx.hero.mObjId == 1)"},
        {"ActorEx:checkDistance", "local d = fx.hero.checkDistance"},
        {"ActorEx:min_attack_distance", "local d = fx.hero.min_attack_distance"},
        {"HeroActorEx:mHeroMoveForwardDistance", "assert(fx.hero.mHeroMoveForwardDistance == 6)"},
        {"HeroActorEx:mHeroMoveBackDistance", "assert(fx.hero.mHeroMoveBackDistance == 6)"},
        {"HeroActorEx:mHeroMoveTopMostSpeed", "local v = fx.hero.mHeroMoveTopMostSpeed"},
        {"HeroActorEx:mHeroMoveBotMostSpeed", "local v = fx.hero.mHeroMoveBotMostSpeed"},
        {"HeroActorEx:mHeroMoveSpeed", "local v = fx.hero.mHeroMoveSpeed"},
        {"HeroActorEx:mHeroMoveSpeedDuration", "local v = fx.hero.mHeroMoveSpeedDuration"},
        {"MonsterActorEx:mMonsterMoveSpeed", "local v = fx.monster.mMonsterMoveSpeed"},
        {"MonsterActorEx:bResetMoveSpeed", "fx.monster.bResetMoveSpeed = true"},
        {"SceneObjStateEx.Hurt", "assert(SceneObjStateEx.None == 0 and SceneObjStateEx.Hurt == 5)"},
        // Field scene.
        {"FieldLogicSceneEx:Init",
         "fx.scene:Init(fx.pointRoot.transform, nil, fx.cameraRoot.transform, nil, 240)"},
        {"FieldLogicSceneEx:SetCallBack", "fx.scene:SetCallBack(function(code, value) end)"},
        {"FieldLogicSceneEx:StartExplore", "fx.scene:StartExplore() assert(fx.scene.mIsExplore)"},
        {"FieldLogicSceneEx:StopExplore", "fx.scene:StopExplore() assert(not fx.scene.mIsExplore)"},
        {"FieldLogicSceneEx:SyncIsCurScene", "fx.scene:SyncIsCurScene(true)"},
        {"FieldLogicSceneEx:GetIsCurScene", "assert(fx.scene:GetIsCurScene() == true)"},
        {"FieldLogicSceneEx:GetCameraSpeed", "assert(fx.scene:GetCameraSpeed() == 5)"},
        {"FieldLogicSceneEx:GetFieldPathCenter", "assert(fx.scene:GetFieldPathCenter().z == 0)"},
        {"FieldLogicSceneEx:CreateActor", "fx.scene:CreateActor(3, Engine.GameObject('members nobody'))"},
        {"FieldLogicSceneEx:DestoryActor",
         "fx.scene:DestoryActor(Engine.GameObject('members none').transform)"},
        {"FieldLogicSceneEx:AddActor", "fx.scene:AddActor(fx.hero)"},
        {"FieldLogicSceneEx:DelActor", "fx.scene:DelActor(fx.monster) fx.scene:AddActor(fx.monster)"},
        {"FieldLogicSceneEx:GetActorList", "assert(fx.scene:GetActorList().Count == 2)"},
        {"FieldLogicSceneEx:GetHeroList", "assert(fx.scene:GetHeroList()[0] == fx.hero)"},
        {"FieldLogicSceneEx:GetMonsterList", "assert(fx.scene:GetMonsterList().Count == 1)"},
        {"FieldLogicSceneEx:CheckMoveAudio", "fx.scene:CheckMoveAudio()"},
        {"FieldLogicSceneEx:CreateMonster", "fx.scene:CreateMonster()"},
        {"FieldLogicSceneEx:IsExitAnyMonsterAlive",
         "assert(type(fx.scene:IsExitAnyMonsterAlive()) == 'boolean')"},
        {"FieldLogicSceneEx:mIsExplore", "assert(type(fx.scene.mIsExplore) == 'boolean')"},
        {"FieldLogicSceneEx:mCameraAttackDistance", "assert(fx.scene.mCameraAttackDistance == 64)"},
        {"FieldLogicSceneEx:mbLasStopCameraMove", "local v = fx.scene.mbLasStopCameraMove"},
        {"FieldLogicSceneEx:mCameraMoveSpeed", "assert(fx.scene.mCameraMoveSpeed == 5)"},
        {"FieldLogicSceneEx:mInitCameraPos", "assert(fx.scene.mInitCameraPos.z == 0)"},
        {"FieldLogicSceneEx:mSceneLen", "assert(fx.scene.mSceneLen == 240)"},
        {"FieldLogicSceneEx:mIsCurScene", "fx.scene.mIsCurScene = true"},
        {"FieldLogicSceneEx:mIsCurHeroMoveAudio", "local v = fx.scene.mIsCurHeroMoveAudio"},
        // Dropped items.
        {"DropItemObjEx:Init", "fx.drop:Init(function(code) end, 0.5)"},
        {"DropItemObjEx:SetDropItemCollectRoot",
         "fx.drop:SetDropItemCollectRoot(fx.collect) fx.drop:SetDropItemCollectRoot(fx.collect.transform)"},
        {"DropItemObjEx:PlayAnimation",
         "fx.drop:PlayAnimation(fx.dropGo, 'anim/drop', 'fall') "
         "fx.drop:PlayAnimation(fx.dropGo.transform, 'anim/drop', 'fall')"},
        {"DropItemObjEx:DoPlayAnimCallback", "fx.drop:DoPlayAnimCallback()"},
        {"DropItemObjEx:m_tDropItemCollectRoot", "assert(fx.drop.m_tDropItemCollectRoot ~= nil)"},
        {"DropItemObjEx:m_nCurUpdateTime", "local v = fx.drop.m_nCurUpdateTime"},
        {"DropItemObjEx:m_nFixedMoveTime", "assert(fx.drop.m_nFixedMoveTime == 0.5)"},
        {"DropItemObjEx:m_bIsBezierMove", "local v = fx.drop.m_bIsBezierMove"},
        {"DropItemObjEx:m_oAnimation", "assert(fx.drop.m_oAnimation ~= nil)"},
        {"DropItemObjEx:Destroy", "fx.drop:Destroy() assert(fx.drop.m_bIsDestroy)"},
        {"DropItemObjEx:m_bIsDestroy", "assert(fx.drop.m_bIsDestroy == true)"},
        // Swing bones and attachment points.
        {"SwingBone:drag", "fx.swing.drag = 0.2"},
        {"SwingBone:angelDrag", "fx.swing.angelDrag = 0.3"},
        {"SwingBone:affectChild", "fx.swing.affectChild = true"},
        {"ActorAttachment:attachPoints", "assert(fx.attach.attachPoints == nil)"},
        {"ActorAttachment:GetAttachPoint", "assert(fx.attach:GetAttachPoint(0) == fx.attach.transform)"},
        // Sorting order.
        {"RenderSortingOrder:init", "fx.order:init() assert(fx.order.bIsInit)"},
        {"RenderSortingOrder:SortingOrder",
         "fx.order.SortingOrder = 100 assert(fx.order.RenderOrders[1] == 3)"},
        {"RenderSortingOrder:ChangeSorder", "fx.order:ChangeSorder()"},
        {"RenderSortingOrder:GameObjectLayer", "fx.order.GameObjectLayer = 5"},
        {"RenderSortingOrder:ChangeLayer", "fx.order:ChangeLayer()"},
        {"RenderSortingOrder:RenderOrders", "assert(fx.order.RenderOrders.Length == 1)"},
        {"RenderSortingOrder:_sortingOrder", "assert(fx.order._sortingOrder == 100)"},
        {"RenderSortingOrder:_gameobjectLayer", "fx.order._gameobjectLayer = 5"},
        {"RenderSortingOrder:bIsInit", "assert(fx.order.bIsInit == true)"},
        {"Engine.Renderer:sortingOrder",
         "assert(fx.part:GetComponent(Engine.SpriteRenderer).sortingOrder == 103)"},
        {"Engine.GameObject:layer", "assert(fx.part.layer == 5)"},
        // The engine types the field scripts use: the navigation agent, the legacy animation.
        {"Engine.NavAgent:speed", "fx.agent.speed = 4 assert(fx.agent.speed == 4)"},
        {"Engine.NavAgent:angularSpeed", "fx.agent.angularSpeed = 360"},
        {"Engine.NavAgent:acceleration", "fx.agent.acceleration = 10"},
        {"Engine.NavAgent:radius", "fx.agent.radius = 0.4"},
        {"Engine.NavAgent:avoidancePriority", "fx.agent.avoidancePriority = 30"},
        {"Engine.NavAgent:isStopped", "fx.agent.isStopped = true fx.agent.isStopped = false"},
        {"Engine.NavAgent:isOnRegion", "assert(fx.agent.isOnRegion == true)"},
        {"Engine.NavAgent:SetDestination", "assert(fx.agent:SetDestination(Engine.Vector3(0, 0, 3)))"},
        {"Engine.NavAgent:hasPath", "assert(fx.agent.hasPath == true)"},
        {"Engine.NavAgent:remainingDistance", "assert(fx.agent.remainingDistance == 3)"},
        {"Engine.NavAgent:destination", "assert(fx.agent.destination.z == 3)"},
        {"Engine.NavAgent:ResetPath", "fx.agent:ResetPath() assert(not fx.agent.hasPath)"},
        {"Engine.Animation:AddClip", "fx.animation:AddClip(fx.clip, 'land')"},
        {"Engine.Animation:Play", "fx.animation:Play('land')"},
        {"Engine.Animation:Stop", "fx.animation:Stop()"},
        // Voice messages: the manager through the object view, and the facade's forwards.
        {"LogicManager.SpeechManager", "assert(LogicManager.SpeechManager == fx.speech)"},
        {"LogicManager.SpeechManager.LaunchRecord",
         "assert(fx.speech:LaunchRecord(2) == true) assert(fx.speech:LaunchRecord(2) == false)"},
        {"LogicManager.SpeechManager.StopRecord", "fx.speech:StopRecord(true)"},
        {"LogicManager.SpeechManager.QueueVoicePlay", "fx.speech:QueueVoicePlay('')"},
        {"LogicManager.SpeechManager.DequeueVoicePlay", "fx.speech:DequeueVoicePlay('members')"},
        {"LogicManager.SpeechManager.GetVoiceState", "assert(fx.speech:GetVoiceState('members') == 0)"},
        {"LogicManager.SpeechManager.Update", "fx.speech:Update()"},
        {"LogicManager.SpeechManager.ServerID", "fx.speech.ServerID = '7' assert(fx.speech.ServerID == '7')"},
        {"LogicManager.SpeechManager.VoiceUploadURL", "fx.speech.VoiceUploadURL = 'http://127.0.0.1:1/up'"},
        {"LogicManager.SpeechManager.VoiceDownloadURL",
         "fx.speech.VoiceDownloadURL = 'http://127.0.0.1:1/down/'"},
        {"LogicManager.SpeechManager.VoiceRecognitionAPIId", "fx.speech.VoiceRecognitionAPIId = 'id'"},
        {"LogicManager.SpeechManager.VoiceRecognitionAPIKey", "fx.speech.VoiceRecognitionAPIKey = 'key'"},
        {"LogicManager.SpeechManager.VoiceRecognitionAPISecretKey",
         "fx.speech.VoiceRecognitionAPISecretKey = 'secret'"},
        {"LogicManager.SpeechManager.VoiceRecognitonAPIId",
         "fx.speech.VoiceRecognitonAPIId = 'id 2' assert(fx.speech.VoiceRecognitionAPIId == 'id 2')"},
        {"LogicManager.SpeechManager.VoiceRecognitonAPIKey",
         "fx.speech.VoiceRecognitonAPIKey = 'key 2' assert(fx.speech.VoiceRecognitionAPIKey == 'key 2')"},
        {"LogicManager.SpeechManager.VoiceRecognitonAPI_secret_key",
         "fx.speech.VoiceRecognitonAPI_secret_key = 'secret 2' "
         "assert(fx.speech.VoiceRecognitionAPISecretKey == 'secret 2')"},
        {"LogicManager.SpeechManager.AudioSource",
         "local source = fx.speech.AudioSource assert(source ~= nil) fx.speech.AudioSource = source"},
        {"Engine.AudioSource:Stop", "fx.speech.AudioSource:Stop()"},
        {"LogicManager.SpeechManager.Dispose", ""},  // ends the recorder's worker: the voice tests call it
        {"Export2Lua.LaunchRecord",
         "assert(Export2Lua.LaunchRecord(2) == 1) assert(Export2Lua.LaunchRecord(2) == 0)"},
        {"Export2Lua.StopRecord", "Export2Lua.StopRecord(true)"},
        {"Export2Lua.QueueVoicePlay", "Export2Lua.QueueVoicePlay('')"},
        {"Export2Lua.DequeueVoicePlay", "Export2Lua.DequeueVoicePlay('members')"},
        {"Export2Lua.SetVoiceUploadURL", "Export2Lua.SetVoiceUploadURL('http://127.0.0.1:1/up')"},
        {"Export2Lua.SetVoiceDownloadURL", "Export2Lua.SetVoiceDownloadURL('http://127.0.0.1:1/down/')"},
        {"Export2Lua.SetVoiceServerId", "Export2Lua.SetVoiceServerId('8') assert(fx.speech.ServerID == '8')"},
        {"Export2Lua.SetVoiceRecognitionAPIId", "Export2Lua.SetVoiceRecognitionAPIId('id')"},
        {"Export2Lua.SetVoiceRecognitionAPIKey", "Export2Lua.SetVoiceRecognitionAPIKey('key')"},
        {"Export2Lua.SetVoiceRecognitionSecretKey", "Export2Lua.SetVoiceRecognitionSecretKey('secret')"},
        {"Export2Lua.RegisteVoiceRecordBegin", "Export2Lua.RegisteVoiceRecordBegin(function() end)"},
        {"Export2Lua.RegisteVoiceRecordEnd",
         "Export2Lua.RegisteVoiceRecordEnd(function(id, seconds) return false end)"},
        {"Export2Lua.RegisteVoiceStateChanged",
         "Export2Lua.RegisteVoiceStateChanged(function(id, state) end)"},
        {"Export2Lua.RegisteVoiceRecognitonEnd",
         "Export2Lua.RegisteVoiceRecognitonEnd(function(text, id) end)"},
    };
    // The table is a function-local static, built on the first call, so the returned reference
    // stays valid until the program ends. Its voice rows depend on recording state: the first
    // `LaunchRecord(2)` answers true and the second false because a recording is already running,
    // and the `StopRecord` row must follow so that the facade's `LaunchRecord` can start again.
    // The facade answers 1 and 0 where the manager answers true and false. Both reach the same
    // manager: '8' set through `SetVoiceServerId` is read back from `fx.speech.ServerID`. The two
    // spellings of the recognition properties likewise share one value, as writing one and reading
    // the other shows.
    return rows;
}

using WorldVoiceMemberTable = WorldVoiceLayersFixture;

// The alias gives the fixture a suite name of its own without adding behaviour. The fixture
// registers the world and voice layers before the base `SetUp`, then adds the walkable strip and
// the sample field rows, so both exist before the first script line runs. The strip reaches from
// -50 to 50 and from -1000 to 1000, which covers the origin where `fx.agent` stands; without it
// `isOnRegion` could not be true and the `SetDestination` row would have no ground for its path.
// All rows share one test and one script state, which is what lets them build on each other.
TEST_F(WorldVoiceMemberTable, EveryMemberExistsAndAnswersACallWithValidArguments) {
    // A failed preparation must stop the test here, since nearly all rows index `fx` and would
    // otherwise fail with errors that hide the real cause. The objects sit in a global table
    // because locals such as `at` end with the chunk that declares them. The order inside the
    // chunk matters: the scene is initialised before it creates actors, `CreateActor` comes before
    // the `GetComponent` that fetches the actor, and the sprite gets its order 3 before the
    // sorting component is added. Kind 1 yields the hero and kind 2 the monster; their `Init`
    // calls pass the ids 1 and 101 and the attack distance 2 that later rows assert.
    ASSERT_TRUE(script(kPrepare));
    // The helper gets the same state that ran the preparation, because `fx` lives in that state's
    // globals. A snippet reports a wrong value through Lua's `assert`, which raises an error, so a
    // row can check a result as well as the mere presence of a member. Rows whose value depends on
    // the course of the scene check just the type, as with `IsExplore` on the monster, or read the
    // value without comparing it. When a member is added to a script class, add its row next to
    // the rows of that class, with arguments that are valid for the state reached at that point.
    expectEveryMemberAnswers(*state, memberCalls());
}

// Scene data places the looping scene sound by its type name; this binary names no world class in
// C++, so only the layer's registration can make it known.
// Scene data places these components by type name, and no script slot names them, so only their
// layer's registration makes them known: a registration left to a static initialiser in a file
// nothing else references is dropped by the linker.
TEST(LayerRegistration, SceneComponentsAreFoundByTheirTypeNames) {
    // This test uses no fixture, so it has to register the layers itself before the first lookup.
    // Both are needed because the list below mixes components of the user interface with
    // components of the world. No script state is created: the lookup goes straight to the
    // component registry, so a failure points at registration and not at the script bindings.
    ui::Register();
    // These explicit calls also tie the binary to the two layers' registration code, which is what
    // keeps that code linked in when nothing here mentions a component class.
    world::Register();
    // The names are plain strings on purpose: naming a class in C++ here would make the linker
    // keep its file and could hide a missing registration. `FindType` answers null for an unknown
    // name. `EXPECT_NE` lets the loop go on after a miss, so one run reports all the missing
    // names, and the streamed `name` tells which lookup failed, since the expression in the
    // message is the same for each. The text must match the registered type name exactly,
    // including unusual spellings such as `GrasslNormalDir`. A component that scene data places by
    // name and no script slot mentions belongs in this list.
    for (const char* name :
         {"TextSpacing", "UIBlock", "NoDrawingRayCast", "Hole", "UIParticleScale", "Vesk_RadarChartHandler",
          "ScrollCircle", "SceneSound", "OskimAttachCamera", "RotationRole", "LookAtTarget",
          "ParticleSystemReplay", "EffectAnimaControl", "LightningChain", "LineLinker", "AutoMove",
          "MeshScaleVisible", "TulvoRadialBlur", "TulvoRadialBlurControl", "FogCtrl", "ShaderManager", "Grass",
          "GrasslNormalDir", "SceneLightingParam", "WeatherPreview", "BoxProjectReflectMaker",
          "BoxProjectReflect", "SetBoxProjectReflectData", "RenderCubeMap", "SetLightDataCartoonForDevelop"})
        EXPECT_NE(engine::ComponentRegistry::FindType(name), nullptr) << name;
    // The registry is reached through a static function and so is shared by the tests of one
    // process; the resets keep this test's registrations from carrying over into the next one.
    // They run even after a missing name, because `EXPECT_NE` does not leave the function. An
    // `ASSERT_NE` in the loop would return early and skip them.
    world::ResetForTests();
    // The layers are reset in the reverse order of their registration, the user interface last.
    ui::ResetForTests();
}

}  // namespace
}  // namespace tarvix::testing
