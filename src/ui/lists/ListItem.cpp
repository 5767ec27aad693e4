/*
 * Gives the cell events empty default bodies, so a cell component overrides just the ones it
 * reacts to, and defines the type.
 */
#include "ui/lists/ListItem.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ListItem, "ListItem", engine::ScriptBehaviour)

void ListItem::OnUpdateItem(int32_t, core::Var, bool, bool) {}
void ListItem::OnClickItem(int32_t, core::Var, core::Var) {}
void ListItem::OnPointUpItem(int32_t, core::Var, core::Var) {}
void ListItem::OnPointDownItem(int32_t, core::Var, core::Var) {}
void ListItem::onSelectItem(bool) {}

}  // namespace tarvix::ui
