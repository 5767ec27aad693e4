// LuaListBox: the list box of view scripts: page from the view and an item size, centring, page
// snapping, and every cell event sent to one script function with an event code first.
#pragma once

#include <optional>

#include "bridge/handles/LuaFunction.hpp"
#include "platform/engine/BaseEventData.hpp"
#include "shell/pointer/PointerEventType.hpp"
#include "ui/lists/ListBox.hpp"
#include "ui/lists/ListItem.hpp"

namespace tarvix::ui {

// Event codes of the event handle: 999 a cell was created, 8888 a cell went to the pool, 9999 a cell
// was refilled, 4 click, 2 press, 3 release, 5 an assignment finished. Every call is protected, so a
// failing script function is reported and the list goes on; replaced handles are overwritten, not
// disposed. Main thread only.
class LuaListBox : public ListBox {
    TARVIX_OBJECT(LuaListBox)

public:
    using Function = core::Ref<bridge::LuaFunction>;

    static constexpr int32_t kCreated = 999, kPooled = 8888, kRefilled = 9999, kClicked = 4, kPressed = 2,
                             kReleased = 3, kAssigned = 5;

    LuaListBox() = default;

    void OnInit() override;
    void Data(core::Var data) override;
    float MaxPrevPos() override;
    void onCreateItem(engine::GameObject* item) override;
    void onDestroyItem(engine::GameObject* item) override;
    void onUpdateItem(int32_t index, engine::GameObject* item, core::Var data, bool bNoUpdate) override;
    void onClickItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) override;
    void onDownItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) override;
    void onUpItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) override;
    void onSetSelectItem(engine::GameObject* item, bool bState) override;
    void OnCreateDone() override;
    virtual void SetItemSize(float width, float height);
    virtual void SetShowIndex(int32_t nIndex);
    virtual void CalCurrentIndex();

    void SetGap(float x, float y);
    void SetPage(int32_t x, int32_t y);
    // Stretches the template across the view when there is no gap between columns (rows).
    void SetLayOutSize();
    // Recomputes the page from the scroll view's size.
    void AdaptionRect();
    void SetInCenter(int32_t nCenterState);
    void SetHorizontalDire();
    void SetItemCreateHandle(Function handle) { luaCreateHandle = std::move(handle); }
    void SetEventHandle(Function handle) { luaEventCallBack = std::move(handle); }
    // Snaps the content to whole cells after each drag.
    void SetScrollPage();
    void MoveToPageIndex(bool isBack);
    bool IsEnd() const;
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }
    void SetInitSelectItemIndex(int32_t nSelectIndex) { nOldSelectIndex = nSelectIndex; }
    void ResetSelectIndex() { nOldSelectIndex = 0; }
    // Destroys the template and every cell and empties the caller's data list.
    void ClearList();
    // Called by no part of the list; a 0 argument keeps that component.
    void SetInitPage(int32_t x, int32_t y);

    Function luaEventCallBack;
    Function luaCreateHandle;
    core::Vector2 begDragPos;  // content position when the last drag began
    int32_t itemRowX = 0;      // rows given by SetPage
    int32_t itemClowY = 0;     // columns given by SetPage; name kept for compatibility with the scripts
    bool bHorizontalDire = false;
    float nInitItemW = 0;
    float nInitItemH = 0;
    bool bSetItemWH = false;  // an item size was given before initialisation
    bool bSetData = false;    // data was given before initialisation
    bool bIsStart = false;    // read by nothing

protected:
    void Start() override;
    // Makes the template of the variable-height lists when there is none.
    void CreateBaseCell();
    // Sends `code` and `args` to the event handle.
    template <class... Args>
    void SendEvent(int32_t code, const Args&... args);
    // The scroll view's viewport rectangle (its own rectangle without one).
    const engine::RectTransform* ViewportRect() const;

private:
    // The page (rows, columns) from the view size, the gap and the item size; none while the item size
    // and the gap are both 0.
    std::optional<core::Vector2> PageFromView() const;
    void ApplyPage(const core::Vector2& page);
    void RefreshItemSize();
    void OnBeginDrag(core::Ref<engine::BaseEventData> data, shell::PointerEventType type);
    void OnEndDrag(core::Ref<engine::BaseEventData> data, shell::PointerEventType type);
    // Gives a pointer event to the cell's item through `report`, then sends `code`.
    void ReportPointer(int32_t code, void (ListItem::*report)(int32_t, core::Var, core::Var), int32_t index,
                       engine::GameObject* item, const core::Var& oldData, const core::Var& newData);
    // The cell's item for the hooks, or null.
    static LuaListItem* ItemOf(engine::GameObject* item);
};

}  // namespace tarvix::ui
