// ListScripting: the members of the list classes, in declaration order.
#include "ui/lists/ListScripting.hpp"

#include "bridge/binders/detail/ListMembers.hpp"
#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "ui/lists/ListBox.hpp"
#include "ui/lists/ListBoxUnequalHeight.hpp"
#include "ui/lists/ListBoxUpdate.hpp"
#include "ui/lists/ListBoxVHeight.hpp"
#include "ui/lists/LuaListBox.hpp"
#include "ui/lists/LuaListItem.hpp"
#include "ui/lists/ScrollRectTool.hpp"

namespace tarvix::ui {

namespace {

using bridge::ClassBinder;

// The quoted names are what scripts use, so changing one breaks scripts, while a C++ member can be
// renamed by changing its pointer alone. Pointers to virtual members dispatch on the object: a
// call through the "Data" or "UpdateShow" entry on a ListBoxVHeight runs that class's override,
// which is why the derived binders below do not list their overrides again.
void regListBox(lua_State* L) {
    // Three kinds of entry are used. A method entry is a call, a property entry goes through a
    // getter, and a field entry names the variable itself with no function in between.
    // InstantiateSize is the one property given a setter too. Because m_nCenterState is a field,
    // writing it runs none of the anchor changes that LuaListBox::SetInCenter makes; on an
    // initialised list those need the method.
    ClassBinder<ListBox>(L, "ListBox")
        .method<"OnPointerClick", &ListBox::OnPointerClick>()
        .method<"OnPointerDown", &ListBox::OnPointerDown>()
        .method<"OnPointerUp", &ListBox::OnPointerUp>()
        .method<"OnInit", &ListBox::OnInit>()
        .method<"GetPageScale", &ListBox::GetPageScale>()
        .method<"Data", &ListBox::Data>()
        .method<"InitItemPos", &ListBox::InitItemPos>()
        .method<"clearCache", &ListBox::clearCache>()
        .method<"UpdateShow", &ListBox::UpdateShow>()
        .method<"updateItem", &ListBox::updateItem>()
        .method<"onCreateItem", &ListBox::onCreateItem>()
        .method<"onDestroyItem", &ListBox::onDestroyItem>()
        .method<"onUpdateItem", &ListBox::onUpdateItem>()
        .method<"onClickItem", &ListBox::onClickItem>()
        .method<"onDownItem", &ListBox::onDownItem>()
        .method<"onUpItem", &ListBox::onUpItem>()
        .method<"OnCreateDone", &ListBox::OnCreateDone>()
        .method<"SetCellTransform", &ListBox::SetCellTransform>()
        .method<"UpdateList", &ListBox::UpdateList>()
        .method<"CalcBound", &ListBox::CalcBound>()
        .method<"SetToBegin", &ListBox::SetToBegin>()
        .method<"SetToBeginScroll", &ListBox::SetToBeginScroll>()
        .method<"setFirstRowIndex", &ListBox::setFirstRowIndex>()
        .method<"setFirstItemIndex", &ListBox::setFirstItemIndex>()
        .method<"FreshData", &ListBox::FreshData>()
        .method<"FreshFixCountData", &ListBox::FreshFixCountData>()
        .method<"GetLuaListItemByIndex", &ListBox::GetLuaListItemByIndex>()
        .method<"GetLuaListItems", &ListBox::GetLuaListItems>()
        .method<"SetSelfShowOnCreate", &ListBox::SetSelfShowOnCreate>()
        .method<"SetStepCountCreateLimit", &ListBox::SetStepCountCreateLimit>()
        .method<"createItem", &ListBox::createItem>()
        .method<"Update", &ListBox::Update>()
        .method<"OnDestroy", &ListBox::OnDestroy>()
        .property<"CellRect", &ListBox::CellRect>()
        .property<"CellScale", &ListBox::CellScale>()
        .property<"CellScaleWithGap", &ListBox::CellScaleWithGap>()
        .property<"DirectionPos", &ListBox::DirectionPos>()
        .property<"scale", &ListBox::scale>()
        .property<"InstantiateSize", &ListBox::InstantiateSize, &ListBox::SetInstantiateSize>()
        .property<"InstantiateCount", &ListBox::InstantiateCount>()
        .property<"PageCount", &ListBox::PageCount>()
        .property<"MaxPrevPos", &ListBox::MaxPrevPos>()
        .field<"IsImmeUpdate", &ListBox::IsImmeUpdate>()
        .field<"m_nCenterState", &ListBox::m_nCenterState>()
        .field<"bIsRight2Left", &ListBox::bIsRight2Left>()
        .field<"nDelayBreakTime", &ListBox::nDelayBreakTime>()
        .field<"nStepCreateCount", &ListBox::nStepCreateCount>()
        .field<"nListBoxStaticBreakTime", &ListBox::nListBoxStaticBreakTime>()
        .field<"bShowListOnCreate", &ListBox::bShowListOnCreate>()
        .end();
}

// These are the hooks a list calls on its cells. They are virtual, so an entry used on a
// LuaListItem reaches whatever that class overrides. IndexInData is a plain field that the list
// rewrites on each refill, so a value stored there by a script lasts until the next one.
void regListItem(lua_State* L) {
    ClassBinder<ListItem>(L, "ListItem")
        .method<"OnCreateItem", &ListItem::OnCreateItem>()
        .method<"OnUpdateItem", &ListItem::OnUpdateItem>()
        .method<"OnClickItem", &ListItem::OnClickItem>()
        .method<"OnPointUpItem", &ListItem::OnPointUpItem>()
        .method<"OnPointDownItem", &ListItem::OnPointDownItem>()
        .method<"onSelectItem", &ListItem::onSelectItem>()
        .method<"onDestroyItem", &ListItem::onDestroyItem>()
        .field<"IndexInData", &ListItem::IndexInData>()
        .end();
}

// Lists what LuaListBox adds to ListBox. SetItemSize, SetShowIndex and CalCurrentIndex are
// virtual, so lists with their own heights can replace them behind the same script name;
// ListBoxVHeight does so for SetShowIndex. SetInitPage has no entry, and scripts reach it through
// SetPage once the page is known.
void regLuaListBox(lua_State* L) {
    ClassBinder<LuaListBox>(L, "LuaListBox")
        .method<"SetItemSize", &LuaListBox::SetItemSize>()
        .method<"SetShowIndex", &LuaListBox::SetShowIndex>()
        .method<"CalCurrentIndex", &LuaListBox::CalCurrentIndex>()
        .method<"SetGap", &LuaListBox::SetGap>()
        .method<"SetPage", &LuaListBox::SetPage>()
        .method<"SetLayOutSize", &LuaListBox::SetLayOutSize>()
        .method<"AdaptionRect", &LuaListBox::AdaptionRect>()
        .method<"SetInCenter", &LuaListBox::SetInCenter>()
        .method<"SetHorizontalDire", &LuaListBox::SetHorizontalDire>()
        .method<"SetItemCreateHandle", &LuaListBox::SetItemCreateHandle>()
        .method<"SetEventHandle", &LuaListBox::SetEventHandle>()
        .method<"SetScrollPage", &LuaListBox::SetScrollPage>()
        .method<"MoveToPageIndex", &LuaListBox::MoveToPageIndex>()
        .method<"IsEnd", &LuaListBox::IsEnd>()
        .method<"GetCurrentIndex", &LuaListBox::GetCurrentIndex>()
        .method<"SetInitSelectItemIndex", &LuaListBox::SetInitSelectItemIndex>()
        .method<"ResetSelectIndex", &LuaListBox::ResetSelectIndex>()
        .method<"ClearList", &LuaListBox::ClearList>()
        .end();
}

// The setters take one script function per cell event, next to the single event handle of the
// whole list. The second registration in this function belongs to the return value of
// GetLuaListItems, so it has to stay together with that method's entry in regListBox.
void regLuaListItem(lua_State* L) {
    ClassBinder<LuaListItem>(L, "LuaListItem")
        .method<"SetUpdateHandle", &LuaListItem::SetUpdateHandle>()
        .method<"SetClickHandle", &LuaListItem::SetClickHandle>()
        .method<"SetDestroyHandle", &LuaListItem::SetDestroyHandle>()
        .method<"SetSelectHandle", &LuaListItem::SetSelectHandle>()
        .method<"SetOnPointDownHandle", &LuaListItem::SetOnPointDownHandle>()
        .method<"SetOnPointUpHandle", &LuaListItem::SetOnPointUpHandle>()
        .method<"IsScaleZero", &LuaListItem::IsScaleZero>()
        .method<"SetLocalScaleOne", &LuaListItem::SetLocalScaleOne>()
        .method<"SetLocalScaleZero", &LuaListItem::SetLocalScaleZero>()
        .end();
    // What GetLuaListItems answers: the generic list's members over items.
    bridge::detail::ListMembers<core::Ref<LuaListItem>>::reg(L, "ListLuaListItem");
}

// Binds the two calls specific to this list, for its data and for its index.
void regListBoxUnequalHeight(lua_State* L) {
    ClassBinder<ListBoxUnequalHeight>(L, "ListBoxUnequalHeight")
        .method<"RandomHeightData", &ListBoxUnequalHeight::RandomHeightData>()
        .method<"SetIndex", &ListBoxUnequalHeight::SetIndex>()
        .end();
}

// Two plain fields are enough here, since Data and SetShowIndex are overrides reached through the
// base entries. A script clears bUpdateOnSet before it assigns data if the live cells should not
// be filled and measured during that assignment.
void regListBoxVHeight(lua_State* L) {
    ClassBinder<ListBoxVHeight>(L, "ListBoxVHeight")
        .field<"bUpdateOnSet", &ListBoxVHeight::bUpdateOnSet>()
        .field<"nLastCount", &ListBoxVHeight::nLastCount>()
        .end();
}

}  // namespace

// Eight component types are registered but six script slots are filled: ListBoxUpdate and
// ScrollRectTool are components without a binder here. LuaListBox::Start adds a ScrollRectTool by
// itself when a list sits inside another scroll view.
void RegisterLists() {
    engine::ComponentRegistry::Register<ListBox>();
    engine::ComponentRegistry::Register<ListItem>();
    engine::ComponentRegistry::Register<LuaListBox>();
    engine::ComponentRegistry::Register<LuaListItem>();
    engine::ComponentRegistry::Register<ListBoxUnequalHeight>();
    engine::ComponentRegistry::Register<ListBoxVHeight>();
    engine::ComponentRegistry::Register<ListBoxUpdate>();
    engine::ComponentRegistry::Register<ScrollRectTool>();
    // Each slot name is the same string its function hands to ClassBinder, so the two must be
    // changed together. The functions are passed by address and do not run at this point.
    bridge::BindCustom::fill("ListBox", &regListBox);
    bridge::BindCustom::fill("ListItem", &regListItem);
    bridge::BindCustom::fill("LuaListBox", &regLuaListBox);
    bridge::BindCustom::fill("LuaListItem", &regLuaListItem);
    bridge::BindCustom::fill("ListBoxUnequalHeight", &regListBoxUnequalHeight);
    bridge::BindCustom::fill("ListBoxVHeight", &regListBoxVHeight);
}

// Both values are static and open to scripts through regListBox, so a change made for one list
// holds for all lists and outlives the list it was made for, until this runs.
void ResetListStatics() {
    ListBox::nListBoxStaticBreakTime = 5;
    ListBox::bShowListOnCreate = true;
}

}  // namespace tarvix::ui
