#include "ui/components/UiComponents.hpp"

#include "bridge/binders/detail/ListMembers.hpp"
#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "script_api/export/GlobalExport.hpp"
#include "ui/components/NameBindTable.hpp"
#include "ui/components/UINameBind.hpp"

namespace tarvix::ui {

namespace {

using bridge::ClassBinder;

void regUINameBind(lua_State* L) {
    ClassBinder<UINameBind>(L, "UINameBind")
        .field<"list", &UINameBind::list>()
        .method<"FindObj", &UINameBind::FindObj>()
        .method<"GetData", &UINameBind::GetData>()
        .method<"GetListData", &UINameBind::GetListData>()
        .end();
}

void regListUINameData(lua_State* L) {
    bridge::detail::ListMembers<core::Ref<UIData>>::reg(L, "ListUINameData");
}

}  // namespace

void RegisterComponents() {
    bridge::BindCustom::fill("UINameBind", &regUINameBind);
    bridge::BindCustom::fill("ListUINameData", &regListUINameData);
    script_api::GlobalExport::fill("GetUINameBind", &GetUINameBind);
}

}  // namespace tarvix::ui
