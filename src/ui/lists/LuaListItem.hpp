// LuaListItem: the list cell that reports its events to script functions of its own.
#pragma once

#include "bridge/handles/LuaFunction.hpp"
#include "ui/lists/ListItem.hpp"

namespace tarvix::ui {

// Each event calls its handle (nothing while it is null) under a protected call; a replaced handle
// is overwritten, not disposed. Main thread only.
class LuaListItem final : public ListItem {
    TARVIX_OBJECT(LuaListItem)

public:
    using Function = core::Ref<bridge::LuaFunction>;

    LuaListItem() = default;

    void SetUpdateHandle(Function handle) { luaUpdateHandle = std::move(handle); }
    void SetClickHandle(Function handle) { luaClickHandle = std::move(handle); }
    void SetDestroyHandle(Function handle) { luaDestroyHandle = std::move(handle); }
    void SetSelectHandle(Function handle) { luaSelectHandle = std::move(handle); }
    void SetOnPointDownHandle(Function handle) { luaPointDownHandle = std::move(handle); }
    void SetOnPointUpHandle(Function handle) { luaPointUpHandle = std::move(handle); }

    // Every component of the local scale within the shell's tolerance of 0.
    bool IsScaleZero() const;
    void SetLocalScaleOne();
    void SetLocalScaleZero();

    // The update handle gets the item, the index, the data, bNoUpdate and the selection flag.
    void OnUpdateItem(int32_t index, core::Var data, bool bNoUpdate, bool bSelecte) override;
    // The click, press and release handles get the item, the index and both elements.
    void OnClickItem(int32_t index, core::Var oldData, core::Var newData) override;
    void OnPointUpItem(int32_t index, core::Var oldData, core::Var newData) override;
    void OnPointDownItem(int32_t index, core::Var oldData, core::Var newData) override;
    // The select handle gets the state alone.
    void onSelectItem(bool bState) override;
    // The destroy handle gets the item.
    void onDestroyItem() override;

    Function luaUpdateHandle;
    Function luaClickHandle;
    Function luaDestroyHandle;
    Function luaSelectHandle;
    Function luaPointUpHandle;
    Function luaPointDownHandle;

private:
    // Calls `handle` with this item and the three arguments of the pointer events.
    void CallPointerHandle(const Function& handle, int32_t index, const core::Var& oldData,
                           const core::Var& newData);
};

}  // namespace tarvix::ui
