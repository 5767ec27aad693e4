/*
 * Forwards list events to the script functions held in the item's handles, through CallListScript.
 * Each event method first takes its own reference to the handle, so a script that sets another
 * handle or clears it cannot free the function that is still running. The scale methods work on
 * the transform alone and touch no handle.
 */
#include "ui/lists/LuaListItem.hpp"

#include <cmath>

#include "shell/util/Util.hpp"
#include "ui/lists/ListScriptCall.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(LuaListItem, "LuaListItem", ListItem)

bool LuaListItem::IsScaleZero() const {
    // fabs makes a negative component count by its size, so -1 is as far from zero as 1.
    const core::Vector3& scale = GetTransform()->LocalScale();
    const float tolerance = shell::Util::Epsilon;
    return std::fabs(scale.x) <= tolerance && std::fabs(scale.y) <= tolerance &&
           std::fabs(scale.z) <= tolerance;
}

void LuaListItem::SetLocalScaleOne() { GetTransform()->SetLocalScale({1, 1, 1}); }

void LuaListItem::SetLocalScaleZero() { GetTransform()->SetLocalScale({0, 0, 0}); }

void LuaListItem::OnUpdateItem(int32_t index, core::Var data, bool bNoUpdate, bool bSelecte) {
    const Function handle = luaUpdateHandle;  // the call may replace it
    CallListScript(handle.get(), core::Ref<LuaListItem>(this), index, data, bNoUpdate, bSelecte);
}

void LuaListItem::CallPointerHandle(const Function& handle, int32_t index, const core::Var& oldData,
                                    const core::Var& newData) {
    CallListScript(handle.get(), core::Ref<LuaListItem>(this), index, oldData, newData);
}

void LuaListItem::OnClickItem(int32_t index, core::Var oldData, core::Var newData) {
    // The temporary Function lives until CallPointerHandle returns, which keeps the click function
    // alive through the call.
    CallPointerHandle(Function(luaClickHandle), index, oldData, newData);
}

void LuaListItem::OnPointUpItem(int32_t index, core::Var oldData, core::Var newData) {
    CallPointerHandle(Function(luaPointUpHandle), index, oldData, newData);
}

void LuaListItem::OnPointDownItem(int32_t index, core::Var oldData, core::Var newData) {
    CallPointerHandle(Function(luaPointDownHandle), index, oldData, newData);
}

void LuaListItem::onSelectItem(bool bState) {
    const Function handle = luaSelectHandle;
    CallListScript(handle.get(), bState);
}

void LuaListItem::onDestroyItem() {
    const Function handle = luaDestroyHandle;
    CallListScript(handle.get(), core::Ref<LuaListItem>(this));
}

}  // namespace tarvix::ui
