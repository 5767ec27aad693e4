/*
 * Makes the field components usable by the engine and by Lua. Each binder function describes one
 * class to a Lua state, pairing a script-visible name with a member pointer, and
 * RegisterFieldScripting stores those functions by class name instead of running them, since it
 * has no Lua state itself. It also registers the concrete components by type and adds a Count
 * property to the shared type description of the actor lists. The quoted names are the contract
 * with the scripts: a C++ member can be renamed freely as long as its string stays the same.
 */
#include "world/field/FieldScripting.hpp"

#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "world/drop/DropItemObjEx.hpp"
#include "world/field/FieldLogicSceneEx.hpp"
#include "world/field/HeroActorEx.hpp"
#include "world/field/MonsterActorEx.hpp"

namespace tarvix::world {

namespace {

using bridge::ClassBinder;
using bridge::overload;

// FindFieldMonster answers its two out values after the (empty) result.
void regActorEx(lua_State* L) {
    // Odd spellings such as "SyncDestory" and "CheckFiledSpeed" are the names scripts must use.
    // SetFieldDestination has two C++ forms behind one script name, three floats or a vector, and
    // overload<> selects each because the bare member pointer would be ambiguous. CheckFiledSpeed,
    // SyncExplore and IsHero are virtual, so a call through these base-class pointers still runs
    // the hero's or monster's override. The state mCurState is not bound as a field; scripts
    // change it through SyncState.
    ClassBinder<ActorEx>(L, "ActorEx")
        .method<"Init", &ActorEx::Init>()
        .method<"SetCallBack", &ActorEx::SetCallBack>()
        .method<"SyncExplore", &ActorEx::SyncExplore>()
        .method<"SyncState", &ActorEx::SyncState>()
        .method<"SyncAttackCD", &ActorEx::SyncAttackCD>()
        .method<"SyncDie", &ActorEx::SyncDie>()
        .method<"SyncDestory", &ActorEx::SyncDestory>()
        .method<"SyncRadius", &ActorEx::SyncRadius>()
        .method<"SetNavMeshObstaclePriority", &ActorEx::SetNavMeshObstaclePriority>()
        .method<"SetFieldDestination", overload<void(float, float, float)>(&ActorEx::SetFieldDestination),
                overload<void(const core::Vector3&)>(&ActorEx::SetFieldDestination)>()
        .method<"StopFieldMove", &ActorEx::StopFieldMove>()
        .method<"OnFieldExploreStopMove", &ActorEx::OnFieldExploreStopMove>()
        .method<"StopFieldAttack", &ActorEx::StopFieldAttack>()
        .method<"PlayFieldAttack", &ActorEx::PlayFieldAttack>()
        .method<"DoFieldMoveAttack", &ActorEx::DoFieldMoveAttack>()
        .method<"DoFieldMonsterMoveAttack", &ActorEx::DoFieldMonsterMoveAttack>()
        .method<"CheckFiledSpeed", &ActorEx::CheckFiledSpeed>()
        .method<"CheckFieldPath", &ActorEx::CheckFieldPath>()
        .method<"CheckFieldMonster", &ActorEx::CheckFieldMonster>()
        .method<"GetFieldMonster", &ActorEx::GetFieldMonster>()
        .method<"FindFieldMonster", &ActorEx::FindFieldMonster>()
        .method<"LookRotation", &ActorEx::LookRotation>()
        .method<"SetFieldSelect", &ActorEx::SetFieldSelect>()
        .method<"IsFieldSelect", &ActorEx::IsFieldSelect>()
        .method<"IsExplore", &ActorEx::IsExplore>()
        .method<"IsDie", &ActorEx::IsDie>()
        .method<"IsDestory", &ActorEx::IsDestory>()
        .method<"IsHero", &ActorEx::IsHero>()
        .method<"IsMonster", &ActorEx::IsMonster>()
        .method<"GetObjId", &ActorEx::GetObjId>()
        .method<"IsStand", &ActorEx::IsStand>()
        .method<"IsMove", &ActorEx::IsMove>()
        .method<"IsAttack", &ActorEx::IsAttack>()
        .method<"IsDead", &ActorEx::IsDead>()
        .field<"mIsExplore", &ActorEx::mIsExplore>()
        .field<"mIsAttack", &ActorEx::mIsAttack>()
        .field<"mIsMoveAttack", &ActorEx::mIsMoveAttack>()
        .field<"mAttackCD", &ActorEx::mAttackCD>()
        .field<"mbModelActive", &ActorEx::mbModelActive>()
        .field<"mFieldEx", &ActorEx::mFieldEx>()
        .field<"mFieldMonsterTarget", &ActorEx::mFieldMonsterTarget>()
        .field<"mAgent", &ActorEx::mAgent>()
        .field<"mAttackDistance", &ActorEx::mAttackDistance>()
        .field<"mFieldDestination", &ActorEx::mFieldDestination>()
        .field<"mObjId", &ActorEx::mObjId>()
        .field<"checkDistance", &ActorEx::checkDistance>()
        .field<"min_attack_distance", &ActorEx::min_attack_distance>()
        .end();
}

void regHeroActorEx(lua_State* L) {
    // Binds only the hero's tuning values, not its overrides, whose virtual functions the ActorEx
    // binder already names. The hold timers mUpdateSpeedTime and mUpdateSpeedSpace are not bound
    // either. A changed cruising range therefore shows at the next draw, after the current hold
    // has run out, while a changed distance counts at the next speed check.
    ClassBinder<HeroActorEx>(L, "HeroActorEx")
        .field<"mHeroMoveForwardDistance", &HeroActorEx::mHeroMoveForwardDistance>()
        .field<"mHeroMoveBackDistance", &HeroActorEx::mHeroMoveBackDistance>()
        .field<"mHeroMoveTopMostSpeed", &HeroActorEx::mHeroMoveTopMostSpeed>()
        .field<"mHeroMoveBotMostSpeed", &HeroActorEx::mHeroMoveBotMostSpeed>()
        .field<"mHeroMoveSpeed", &HeroActorEx::mHeroMoveSpeed>()
        .field<"mHeroMoveSpeedDuration", &HeroActorEx::mHeroMoveSpeedDuration>()
        .end();
}

void regMonsterActorEx(lua_State* L) {
    // The two fields work as a pair: a new mMonsterMoveSpeed range has no effect on the agent
    // while bResetMoveSpeed is false, because the speed is drawn only when that flag is armed.
    ClassBinder<MonsterActorEx>(L, "MonsterActorEx")
        .field<"mMonsterMoveSpeed", &MonsterActorEx::mMonsterMoveSpeed>()
        .field<"bResetMoveSpeed", &MonsterActorEx::bResetMoveSpeed>()
        .end();
}

void regFieldLogicSceneEx(lua_State* L) {
    // GetHeroList and GetMonsterList hand scripts the very lists the scene walks, so a change to
    // them changes the scene, whereas GetActorList builds a separate one. The field
    // mCameraAttackDistance holds a square: a reading of 64 means a halt distance of 8.
    // CheckMoveAudio is not part of the scene's own update, so walking changes are reported only
    // when it is called from outside. The scroll reads mSceneLen, mInitCameraPos and
    // mCameraMoveSpeed afresh on each step, so new values count from the next one.
    ClassBinder<FieldLogicSceneEx>(L, "FieldLogicSceneEx")
        .method<"Init", &FieldLogicSceneEx::Init>()
        .method<"SetCallBack", &FieldLogicSceneEx::SetCallBack>()
        .method<"StartExplore", &FieldLogicSceneEx::StartExplore>()
        .method<"StopExplore", &FieldLogicSceneEx::StopExplore>()
        .method<"SyncIsCurScene", &FieldLogicSceneEx::SyncIsCurScene>()
        .method<"GetIsCurScene", &FieldLogicSceneEx::GetIsCurScene>()
        .method<"GetCameraSpeed", &FieldLogicSceneEx::GetCameraSpeed>()
        .method<"GetFieldPathCenter", &FieldLogicSceneEx::GetFieldPathCenter>()
        .method<"CreateActor", &FieldLogicSceneEx::CreateActor>()
        .method<"DestoryActor", &FieldLogicSceneEx::DestoryActor>()
        .method<"AddActor", &FieldLogicSceneEx::AddActor>()
        .method<"DelActor", &FieldLogicSceneEx::DelActor>()
        .method<"GetActorList", &FieldLogicSceneEx::GetActorList>()
        .method<"GetHeroList", &FieldLogicSceneEx::GetHeroList>()
        .method<"GetMonsterList", &FieldLogicSceneEx::GetMonsterList>()
        .method<"CheckMoveAudio", &FieldLogicSceneEx::CheckMoveAudio>()
        .method<"CreateMonster", &FieldLogicSceneEx::CreateMonster>()
        .method<"IsExitAnyMonsterAlive", &FieldLogicSceneEx::IsExitAnyMonsterAlive>()
        .field<"mIsExplore", &FieldLogicSceneEx::mIsExplore>()
        .field<"mCameraAttackDistance", &FieldLogicSceneEx::mCameraAttackDistance>()
        .field<"mbLasStopCameraMove", &FieldLogicSceneEx::mbLasStopCameraMove>()
        .field<"mCameraMoveSpeed", &FieldLogicSceneEx::mCameraMoveSpeed>()
        .field<"mInitCameraPos", &FieldLogicSceneEx::mInitCameraPos>()
        .field<"mSceneLen", &FieldLogicSceneEx::mSceneLen>()
        .field<"mIsCurScene", &FieldLogicSceneEx::mIsCurScene>()
        .field<"mIsCurHeroMoveAudio", &FieldLogicSceneEx::mIsCurHeroMoveAudio>()
        .end();
}

void regDropItemObjEx(lua_State* L) {
    using Item = DropItemObjEx;
    // PlayAnimation and SetDropItemCollectRoot each join two C++ forms under one script name,
    // differing in whether the first argument is a Transform or a GameObject. For Destroy,
    // overload<void()> picks the form without arguments.
    ClassBinder<Item>(L, "DropItemObjEx")
        .method<"Init", &Item::Init>()
        .method<"PlayAnimation",
                overload<void(engine::Transform*, const std::string&, const std::string&)>(
                    &Item::PlayAnimation),
                overload<void(engine::GameObject*, const std::string&, const std::string&)>(
                    &Item::PlayAnimation)>()
        .method<"SetDropItemCollectRoot", overload<void(engine::Transform*)>(&Item::SetDropItemCollectRoot),
                overload<void(engine::GameObject*)>(&Item::SetDropItemCollectRoot)>()
        .method<"DoPlayAnimCallback", &Item::DoPlayAnimCallback>()
        .method<"Destroy", overload<void()>(&Item::Destroy)>()
        .field<"m_bIsDestroy", &Item::m_bIsDestroy>()
        .field<"m_tDropItemCollectRoot", &Item::m_tDropItemCollectRoot>()
        .field<"m_nCurUpdateTime", &Item::m_nCurUpdateTime>()
        .field<"m_nFixedMoveTime", &Item::m_nFixedMoveTime>()
        .field<"m_bIsBezierMove", &Item::m_bIsBezierMove>()
        .field<"m_oAnimation", &Item::m_oAnimation>()
        .end();
}

// Scripts read the scene's actor lists through the object view: list[i] from 0, and Count.
void describeActorLists() {
    // StaticType gives a const description, hence the cast. The edit is made to the type, not to
    // one list, so it holds for each ActorList, including those created earlier.
    core::MemberTable& members = const_cast<core::Type&>(ActorList::StaticType()).EditMembers();
    // Lets registration run again without adding a second Count.
    if (!members.Find("Count").empty()) return;
    // Only a getter is supplied. It reads the size at each access, so scripts see additions and
    // removals at once, and its unchecked cast requires self to be an ActorList.
    members.Add(
        {.name = "Count",
         .kind = core::MemberKind::Property,
         .type = &core::TypeOf<int32_t>(),
         .get = [](core::Object* self) { return core::Var(static_cast<ActorList*>(self)->Count()); }});
}

}  // namespace

void RegisterFieldScripting() {
    describeActorLists();
    // ActorEx has a binder below but no entry here: actors are added to objects as HeroActorEx or
    // MonsterActorEx, and ActorEx serves as their shared base.
    engine::ComponentRegistry::Register<HeroActorEx>();
    engine::ComponentRegistry::Register<MonsterActorEx>();
    engine::ComponentRegistry::Register<FieldLogicSceneEx>();
    engine::ComponentRegistry::Register<DropItemObjEx>();
    // Stores function pointers only; the binders run later, when called with a Lua state. Each
    // name repeats the one its ClassBinder uses, and a new script-visible component needs both a
    // Register call and a fill.
    bridge::BindCustom::fill("ActorEx", &regActorEx);
    bridge::BindCustom::fill("HeroActorEx", &regHeroActorEx);
    bridge::BindCustom::fill("MonsterActorEx", &regMonsterActorEx);
    bridge::BindCustom::fill("FieldLogicSceneEx", &regFieldLogicSceneEx);
    bridge::BindCustom::fill("DropItemObjEx", &regDropItemObjEx);
}

}  // namespace tarvix::world
