// ListItem: the base of the list boxes' cell components, holding the data index a cell shows.
#pragma once

#include <cstdint>

#include "platform/core/Var.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::ui {

// The list sets IndexInData on every refill and calls the operations for the cell's events; here
// they do nothing. Main thread only.
class ListItem : public engine::ScriptBehaviour {
    TARVIX_OBJECT(ListItem)

public:
    ListItem() = default;

    virtual void OnCreateItem() {}
    virtual void OnUpdateItem(int32_t index, core::Var data, bool bNoUpdate, bool bSelecte);
    virtual void OnClickItem(int32_t index, core::Var oldData, core::Var newData);
    virtual void OnPointUpItem(int32_t index, core::Var oldData, core::Var newData);
    virtual void OnPointDownItem(int32_t index, core::Var oldData, core::Var newData);
    virtual void onSelectItem(bool bState);
    virtual void onDestroyItem() {}

    int32_t IndexInData = 0;  // the data index the cell shows
};

}  // namespace tarvix::ui
