/*
 * Publishes the small UI components to the engine and to Lua. Each reg function describes one
 * script class, and RegisterComponents passes these functions on by name. It has no Lua state
 * itself, so the members are bound only when a reg function is called with one.
 */
#include "ui/components/UiComponents.hpp"

#include "bridge/binders/detail/ListMembers.hpp"
#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "script_api/export/GlobalExport.hpp"
#include "ui/components/FollowUIUpdate.hpp"
#include "ui/components/LuaAnimationCallBack.hpp"
#include "ui/components/NameBindTable.hpp"
#include "ui/components/ScrollCircle.hpp"
#include "ui/components/UINameBind.hpp"
#include "ui/components/UpdateUIPosition.hpp"

namespace tarvix::ui {

namespace {

using bridge::ClassBinder;

// Scripts reach the live list through both "list" and "GetListData"; "GetData" gives them a
// separate array, so replacing its elements leaves the list as it is.
void regUINameBind(lua_State* L) {
    ClassBinder<UINameBind>(L, "UINameBind")
        .field<"list", &UINameBind::list>()
        .method<"FindObj", &UINameBind::FindObj>()
        .method<"GetData", &UINameBind::GetData>()
        .method<"GetListData", &UINameBind::GetListData>()
        .end();
}

// The members come from the shared list template, instantiated here for the element type of
// UIDataList.
void regListUINameData(lua_State* L) {
    bridge::detail::ListMembers<core::Ref<UIData>>::reg(L, "ListUINameData");
}

void regLuaAnimationCallBack(lua_State* L) {
    ClassBinder<LuaAnimationCallBack>(L, "LuaAnimationCallBack")
        .method<"OnEnable", &LuaAnimationCallBack::OnEnable>()
        .method<"SetFinishCallBack", &LuaAnimationCallBack::SetFinishCallBack>()
        .method<"Update", &LuaAnimationCallBack::Update>()
        .method<"OnDestroy", &LuaAnimationCallBack::OnDestroy>()
        .end();
}

// StartUpdate can only switch placement on; because "mIsStart" is bound as a field, a script can
// switch it off by writing false. The script also has to call "ExUpdate" whenever the element
// should follow.
void regUpdateUIPosition(lua_State* L) {
    ClassBinder<UpdateUIPosition>(L, "UpdateUIPosition")
        .field<"mImage", &UpdateUIPosition::mImage>()
        .field<"mCamera", &UpdateUIPosition::mCamera>()
        .field<"mUICamera", &UpdateUIPosition::mUICamera>()
        .field<"mRect", &UpdateUIPosition::mRect>()
        .field<"mOffset", &UpdateUIPosition::mOffset>()
        .field<"mIsStart", &UpdateUIPosition::mIsStart>()
        .method<"StartUpdate", &UpdateUIPosition::StartUpdate>()
        .method<"ExUpdate", &UpdateUIPosition::ExUpdate>()
        .end();
}

// No methods are listed, so a script steers this component through its fields.
void regFollowUIUpdate(lua_State* L) {
    ClassBinder<FollowUIUpdate>(L, "FollowUIUpdate")
        .field<"mBaseHeight", &FollowUIUpdate::mBaseHeight>()
        .field<"mTarget", &FollowUIUpdate::mTarget>()
        .field<"mCanvas", &FollowUIUpdate::mCanvas>()
        .end();
}

}  // namespace

void RegisterComponents() {
    // ScrollCircle is registered as a component but gets no binder slot below. UINameBind is the
    // reverse: it gets a slot here, while its own source file registers the component.
    engine::ComponentRegistry::Register<LuaAnimationCallBack>();
    engine::ComponentRegistry::Register<UpdateUIPosition>();
    engine::ComponentRegistry::Register<FollowUIUpdate>();
    engine::ComponentRegistry::Register<ScrollCircle>();
    // Each key repeats the class name that the reg function gives its binder, so rename both
    // together.
    bridge::BindCustom::fill("LuaAnimationCallBack", &regLuaAnimationCallBack);
    bridge::BindCustom::fill("UpdateUIPosition", &regUpdateUIPosition);
    bridge::BindCustom::fill("FollowUIUpdate", &regFollowUIUpdate);
    bridge::BindCustom::fill("UINameBind", &regUINameBind);
    bridge::BindCustom::fill("ListUINameData", &regListUINameData);
    // This one is a free function and not a class, so it goes to the global exports instead of the
    // binder list.
    script_api::GlobalExport::fill("GetUINameBind", &GetUINameBind);
}

}  // namespace tarvix::ui
