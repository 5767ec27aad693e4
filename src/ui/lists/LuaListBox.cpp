/*
 * Fits a list's rows and columns to its scroll view, moves and snaps the content, and passes cell
 * events on to script functions. Item size, direction, centring and data given before
 * initialisation are kept in members, and OnInit applies them in a fixed order. The page, with
 * rows in x and columns in y, is derived from view, gap and item size, and the template's stretch
 * and the scroll limits depend on it. For a cell event the hook finds the LuaListItem on the
 * cell's object, tells it first and then calls the event handle.
 */
#include "ui/lists/LuaListBox.hpp"

#include <cmath>

#include "bridge/handles/LuaTable.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/pointer/EventTriggerListener.hpp"
#include "ui/lists/ListScriptCall.hpp"
#include "ui/lists/LuaListItem.hpp"
#include "ui/lists/ScrollRectTool.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(LuaListBox, "LuaListBox", ListBox)

LuaListItem* LuaListBox::ItemOf(engine::GameObject* item) {
    // The life check comes first, so a destroyed object gives null and the hooks return without
    // calling a script.
    return engine::EngineObject::IsAlive(item) ? item->GetComponent<LuaListItem>() : nullptr;
}

// The code is the first argument the script function receives. With no handle set, CallListScript
// returns at once and the event is dropped.
template <class... Args>
void LuaListBox::SendEvent(int32_t code, const Args&... args) {
    const Function handle = luaEventCallBack;  // the call may replace it
    CallListScript(handle.get(), code, args...);
}

const engine::RectTransform* LuaListBox::ViewportRect() const {
    if (m_ScrollRect && m_ScrollRect->Viewport()) return m_ScrollRect->Viewport();
    return m_ScrollRectRect.get();
}

// --- initialisation
// ------------------------------------------------------------------------------------------

void LuaListBox::OnInit() {
    // The direction is reset here, so an earlier SetHorizontalDire survives only through
    // bHorizontalDire, which applies it again below. It has to be settled before SetItemSize,
    // whose page and stretch calculations branch on it.
    direction = Direction::Vertical;
    ListBox::OnInit();
    if (m_nCenterState > 0) SetInCenter(m_nCenterState);
    if (bHorizontalDire) SetHorizontalDire();
    if (bSetItemWH) {
        SetItemSize(nInitItemW, nInitItemH);
        bSetItemWH = false;
    }
    // Assigning comes last, when direction, item size and page are known. The call is virtual, so
    // a derived list's own Data runs.
    if (bSetData) Data(core::Var(m_Datas));
}

void LuaListBox::Start() {
    bIsStart = true;
    // The search starts one level above the list's scroll rectangle, so a nested list finds the
    // outer scroll view and not its own. The tool then gets both, the inner as parentScrollSelf
    // and the outer as parentScroll.
    engine::Transform* outerLevel = m_ScrollRectRect ? m_ScrollRectRect->Parent() : nullptr;
    if (outerLevel && m_ScrollRect) {
        auto* outer = static_cast<uikit::ScrollRect*>(
            outerLevel->GetGameObject()->GetComponentInParent(uikit::ScrollRect::StaticType(), true));
        if (outer) {
            core::Ref<ScrollRectTool> tool = m_ScrollRect->GetGameObject()->AddComponent<ScrollRectTool>();
            tool->parentScrollSelf = m_ScrollRect;
            tool->parentScroll = core::Ref<uikit::ScrollRect>(outer);
        }
    }
    // Picks up a view size that differs from the one OnInit worked with.
    AdaptionRect();
}

void LuaListBox::Data(core::Var data) {
    ListBox::Data(std::move(data));
    if (!bAwakeInit) bSetData = true;
}

// Gives the scroll distance from the first line to the last full view. With 20 elements in 3
// columns there are 7 lines; if SetPage gave 4 rows and CellScale is 100, the result is (7 - 4) *
// 100 = 300. Without a given count the page's own is used. The result is negative when the lines
// do not fill the view.
float LuaListBox::MaxPrevPos() {
    const int32_t count = DataCount();
    const bool vertical = direction == Direction::Vertical;
    const int32_t needed = vertical ? LinesFor(count, static_cast<int32_t>(m_Page.y))
                                    : LinesFor(count, static_cast<int32_t>(m_Page.x));
    const int32_t given = vertical ? itemRowX : itemClowY;
    const float visible = given != 0 ? static_cast<float>(given) : (vertical ? m_Page.x : m_Page.y);
    return (static_cast<float>(needed) - visible) * CellScale();
}

// --- page and item size
// ----------------------------------------------------------------------------------------

std::optional<core::Vector2> LuaListBox::PageFromView() const {
    const core::Vector2 view = SizeOf(m_ScrollRectRect.get());
    const float across = nInitItemW + m_Gap.x, along = nInitItemH + m_Gap.y;
    // Keeps the divisions below from dividing by zero; callers keep their current page when there
    // is no result.
    if (across == 0 || along == 0) return std::nullopt;
    const float columns = std::max(std::floor(std::fabs(view.x - m_Gap.x) / across), 1.0f);
    const float lines = std::fabs(view.y - m_Gap.y) / along;
    const float rows =
        direction == Direction::Vertical ? std::ceil(lines) : std::max(std::floor(lines), 1.0f);
    return core::Vector2(rows, columns);
}

// m_InitPage follows the page, so a value from SetInitPage lasts until the page is next computed.
void LuaListBox::ApplyPage(const core::Vector2& page) {
    m_Page = page;
    m_InstantiateSize = {};
    m_InitPage = m_Page;
}

void LuaListBox::AdaptionRect() {
    const std::optional<core::Vector2> page = PageFromView();
    // An unchanged page returns here, which keeps the scroll state and the placed cells.
    if (!page || *page == m_Page) return;
    ApplyPage(*page);
    CalcBound();
    m_PrevPos = 0;
    m_CurrentIndex = 0;
    PlaceAllCells();
}

void LuaListBox::RefreshItemSize() {
    // Stays 0 x 0 when the template is created below, so the check at the end places cells again
    // only for an existing template whose size really changed.
    core::Vector2 oldSize;
    if (!engine::EngineObject::IsAlive(m_Cell.get())) {
        auto object = core::MakeRef<engine::GameObject>("item");
        auto rect = object->AddComponent<engine::RectTransform>();
        if (m_ScrollRectRect) rect->SetParent(m_ScrollRectRect.get(), false);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 0.5f});
        // The hooks look this component up on each cell; a cell without it gets no events.
        object->AddComponent<LuaListItem>();
        SetCellTransform(rect.get());
    } else {
        oldSize = TemplateSize();
    }
    m_Cell->SetSizeDelta({nInitItemW, nInitItemH});
    if (const std::optional<core::Vector2> page = PageFromView()) ApplyPage(*page);
    if (oldSize.x > 0 && oldSize.y > 0 && (oldSize.x != nInitItemW || oldSize.y != nInitItemH)) {
        m_PrevPos = 0;
        m_CurrentIndex = 0;
        PlaceAllCells();
    }
}

void LuaListBox::SetItemSize(float width, float height) {
    if (!bAwakeInit) {
        nInitItemW = width;
        nInitItemH = height;
        bSetItemWH = true;
        return;
    }
    // OnInit passes the stored size back in, which would look unchanged here. It therefore leaves
    // bSetItemWH set until the call has returned.
    if (!bSetItemWH && width == nInitItemW && height == nInitItemH) return;
    nInitItemW = width;
    nInitItemH = height;
    // The refresh must run first: it makes the template and the page from which SetLayOutSize
    // takes its column or row count.
    RefreshItemSize();
    SetLayOutSize();
}

void LuaListBox::SetGap(float x, float y) {
    if (x == m_Gap.x && y == m_Gap.y) return;
    m_Gap = {x, y};
    // Before initialisation storing the gap is enough, since the page calculation reads it when
    // the item size is applied.
    if (!bAwakeInit) return;
    RefreshItemSize();
    SetLayOutSize();
}

// Only the size across the scroll direction changes. A 600 wide view with 5 columns and no gap
// gives cells of 120; with a gap of -5 they become (600 + 20) / 5 = 124, and the overlaps bring
// the row back to 600. The lower bound of 1 prevents a division by zero while the page is still
// empty.
void LuaListBox::SetLayOutSize() {
    if (!engine::EngineObject::IsAlive(m_Cell.get()) || !m_ScrollRectRect || m_Gap.x > 0) return;
    const core::Vector2 view = SizeOf(m_ScrollRectRect.get());
    core::Vector2 size = m_Cell->SizeDelta();
    if (direction == Direction::Vertical) {
        const float columns = std::max(std::trunc(m_Page.y), 1.0f);
        size.x = (view.x - (columns - 1) * m_Gap.x) / columns;
    } else {
        const float rows = std::max(std::trunc(m_Page.x), 1.0f);
        size.y = (view.y - (rows - 1) * m_Gap.y) / rows;
    }
    m_Cell->SetSizeDelta(size);
}

void LuaListBox::SetInitPage(int32_t x, int32_t y) {
    if (x == 0 && y == 0) return;
    m_InitPage = {x != 0 ? static_cast<float>(x) : m_InitPage.x,
                  y != 0 ? static_cast<float>(y) : m_InitPage.y};
}

void LuaListBox::SetPage(int32_t x, int32_t y) {
    // Kept even when the page does not change, because MaxPrevPos prefers these counts to the
    // page's.
    itemRowX = x;
    itemClowY = y;
    // A complete page is not overwritten; the counts then go to m_InitPage only.
    if (m_Page.x > 0 && m_Page.y > 0) return SetInitPage(x, y);
    if (x == 0 && y == 0) return;
    core::Vector2 page = m_Page;
    // Along the scroll direction a given count can raise the page but not lower it. A vertical
    // list with page (6, 0) and a call with (4, 3) ends at 6 rows and 3 columns.
    if (x != 0) page.x = direction == Direction::Vertical ? std::max(static_cast<float>(x), m_Page.x) : x;
    if (y != 0) page.y = direction == Direction::Horizontal ? std::max(static_cast<float>(y), m_Page.y) : y;
    m_Page = page;
    SetLayOutSize();
}

// State 1 anchors the content at the top centre, 2 in the middle, and 0 at the top left with scale
// 1. Other values are stored without moving anything. Applying a state also sets the content
// position to 0, so the scroll position is lost.
void LuaListBox::SetInCenter(int32_t nCenterState) {
    m_nCenterState = nCenterState;
    if (!bAwakeInit || !m_Rect) return;
    if (nCenterState == 1 || nCenterState == 2) {
        SetAnchorsAndPivot(*m_Rect, nCenterState == 1 ? core::Vector2(0.5f, 1) : core::Vector2(0.5f, 0.5f));
    } else if (nCenterState == 0) {
        SetAnchorsAndPivot(*m_Rect, {0, 1});
        m_Rect->SetLocalScale({1, 1, 1});
    } else {
        return;
    }
    m_Rect->SetAnchoredPosition({0, 0});
}

void LuaListBox::SetHorizontalDire() {
    direction = Direction::Horizontal;
    bHorizontalDire = true;
    if (!m_ScrollRect) return;
    m_ScrollRect->SetHorizontal(true);
    m_ScrollRect->SetVertical(false);
}

// --- page snapping
// --------------------------------------------------------------------------------------------------

void LuaListBox::SetScrollPage() {
    if (!m_ScrollRect) return;
    // Without inertia the content rests where the drag left it, so the snapped position is not
    // carried on.
    m_ScrollRect->SetInertia(false);
    engine::GameObject* view = m_ScrollRect->GetGameObject();
    using Callback = shell::EventTriggerListener::Callback;
    // The listener sits on the scroll view and must not keep the list alive. The callback locks
    // the reference and also checks the engine object, which can be destroyed while a reference to
    // it still exists.
    const core::WeakRef<LuaListBox> self(this);
    const auto attach =
        [&](shell::PointerEventType type,
            void (LuaListBox::*handler)(core::Ref<engine::BaseEventData>, shell::PointerEventType)) {
            shell::EventTriggerListener* listener = shell::EventTriggerListener::Get(view, type, false);
            if (!listener) return;
            listener->AddEventListener(Callback::FromFunction(
                [self, handler](core::Ref<engine::BaseEventData> data, shell::PointerEventType code) {
                    const core::Ref<LuaListBox> list = self.Lock();
                    if (engine::EngineObject::IsAlive(list.get()))
                        (list.get()->*handler)(std::move(data), code);
                }));
        };
    attach(shell::PointerEventType::EndDrag, &LuaListBox::OnEndDrag);
    attach(shell::PointerEventType::BeginDrag, &LuaListBox::OnBeginDrag);
}

void LuaListBox::OnBeginDrag(core::Ref<engine::BaseEventData>, shell::PointerEventType) {
    if (m_Rect) begDragPos = m_Rect->AnchoredPosition();
}

void LuaListBox::OnEndDrag(core::Ref<engine::BaseEventData>, shell::PointerEventType) {
    if (!m_Rect) return;
    const core::Vector2 position = m_Rect->AnchoredPosition();
    // A move to the right counts as going back. Otherwise the vertical change decides: content
    // that moved down goes back, and a drag to the left at equal height goes forward.
    if (begDragPos.x < position.x)
        MoveToPageIndex(true);
    else
        MoveToPageIndex(begDragPos.y > position.y);
}

void LuaListBox::MoveToPageIndex(bool isBack) {
    if (!m_Rect) return;
    const core::Vector2 cell = CellRect();
    core::Vector2 position = m_Rect->AnchoredPosition();
    if (direction == Direction::Vertical) {
        const float lines = position.y / cell.y;
        // Position grows as the list scrolls down. With cells of 100, a content at 230 snaps to
        // 200 going back and to 300 going forward.
        position.y = cell.y * (isBack ? std::floor(lines) : std::ceil(lines));
    } else if (isBack) {
        // Horizontal positions run from 0 into the negative. The shift by 1 makes a content
        // already on a boundary move a whole cell: from -200 it goes to ceil(-1.99) = -1, so -100,
        // while -230 goes to -200.
        const float n = position.x >= 0 ? 0 : std::ceil((position.x + 1) / cell.x);
        position.x = cell.x * n;
    } else {
        // Going forward mirrors this, -200 and -230 both ending at -300. Past the last full view
        // the end position is used in place of the current one.
        const float end = -MaxPrevPos();
        const float x = position.x <= end ? end : position.x - 1;
        position.x = cell.x * std::floor(x / cell.x);
    }
    m_Rect->SetAnchoredPosition(position);
}

bool LuaListBox::IsEnd() const {
    if (!m_Rect) return false;
    const core::Vector2 view = SizeOf(ViewportRect()), size = SizeOf(m_Rect.get());
    const core::Vector2 position = m_Rect->AnchoredPosition();
    // One unit of tolerance absorbs rounding. Content of 1000 in a view of 400 is at its end from
    // 599 on, or from -599 down when horizontal. Content shorter than the view is at its end
    // already at position 0.
    if (direction == Direction::Vertical) return position.y >= size.y - view.y - 1;
    return position.x <= view.x - size.x + 1;
}

// --- jumps
// ----------------------------------------------------------------------------------------------------------------

void LuaListBox::SetShowIndex(int32_t nIndex) {
    if (!m_Rect) return;
    const core::Vector2 target = getPosByIndex(nIndex), cell = CellRect();
    const bool limited = m_ScrollRectRect && m_Datas;
    // The content holds ⌈C ÷ k⌉ lines.
    const float lines = static_cast<float>(LinesFor(DataCount(), std::max(GetPageScale(), 1)));
    const core::Vector2 view = SizeOf(m_ScrollRectRect.get());
    if (direction == Direction::Vertical) {
        float y = -target.y;
        // Stops the last line at the view's lower edge, leaving out the gap after it. With steps
        // of 110, 20 lines, a gap of 10 and a view of 500 the limit is 1690, so a target at 1980
        // is pulled back to 1690. A limit of 0 or less is not applied.
        const float limit = cell.y * lines - m_Gap.y - view.y;
        if (limited && limit > 0 && limit < y) y = limit;
        SetContentAxisPosition(y);
    } else {
        // The content moves left to show later columns, so the limit is compared with the positive
        // target and then negated.
        float x = -target.x;
        const float limit = cell.x * lines - m_Gap.x - view.x;
        if (limited && target.x > limit && limit > 0) x = -limit;
        SetContentAxisPosition(x);
    }
}

void LuaListBox::CalCurrentIndex() {
    m_PrevPos = 0;
    const float step = CellScaleWithGap();
    // The 0.1 keeps the earlier line when the position is exactly on a boundary: at 330 with steps
    // of 110 the result is 2, not 3, and m_PrevPos becomes -220. Positions before the start give
    // 0.
    const int32_t n =
        step > 0 ? std::max(0, static_cast<int32_t>(std::floor((DirectionPos() - 0.1f) / step))) : 0;
    m_CurrentIndex = n;
    m_PrevPos = -static_cast<float>(n) * step;
    PlaceAllCells();
}

void LuaListBox::ClearList() {
    BumpGeneration();
    if (engine::EngineObject::IsAlive(m_Cell.get())) engine::EngineObject::Destroy(m_Cell->GetGameObject());
    m_Cell = nullptr;
    DestroyChildren(*GetTransform());
    // Scripts hand their data in as a ListData.
    if (auto* tables = dynamic_cast<core::List<core::Ref<bridge::LuaTable>>*>(m_Datas.get())) tables->Clear();
    m_InstantiateItems.clear();
    CacheDownItemIndex.clear();
    DestroyIdleCells();
    // With size and gap at 0 the next SetItemSize or SetGap with the former values is not skipped
    // as unchanged.
    nInitItemW = nInitItemH = 0;
    m_Gap = {};
}

void LuaListBox::CreateBaseCell() {
    if (engine::EngineObject::IsAlive(m_Cell.get())) return;
    auto object = core::MakeRef<engine::GameObject>("item");
    auto rect = object->AddComponent<engine::RectTransform>();
    if (m_ScrollRectRect) rect->SetParent(m_ScrollRectRect.get(), false);
    rect->SetLocalScale({1, 1, 1});
    SetAnchorsAndPivot(*rect, {0, 1});
    object->SetActive(false);
    object->AddComponent<LuaListItem>();
    SetCellTransform(rect.get());
    // The template itself is announced like a cell, so the create handle can build its content.
    onCreateItem(object.get());
}

// --- hooks
// ----------------------------------------------------------------------------------------------------------------

void LuaListBox::onCreateItem(engine::GameObject* item) {
    const core::Ref<LuaListItem> cell(ItemOf(item));
    if (!cell) return;
    const Function create = luaCreateHandle;
    // The create handle runs before the event. Each call is protected separately, so a failure in
    // the first does not stop the second.
    CallListScript(create.get(), cell);
    SendEvent(kCreated, cell);
}

void LuaListBox::onDestroyItem(engine::GameObject* item) {
    const core::Ref<LuaListItem> cell(ItemOf(item));
    if (!cell) return;
    cell->onDestroyItem();
    SendEvent(kPooled, cell);
}

void LuaListBox::onUpdateItem(int32_t index, engine::GameObject* item, core::Var data, bool bNoUpdate) {
    const core::Ref<LuaListItem> cell(ItemOf(item));
    if (!cell) return;
    const bool selected = index == nOldSelectIndex;
    cell->OnUpdateItem(index, data, bNoUpdate, selected);
    // Written before the event goes out, so the event handle can already read the new index from
    // the cell.
    cell->IndexInData = index;
    SendEvent(kRefilled, cell, index, data, bNoUpdate, selected);
}

// The member pointer names a virtual function, so the cell's own override runs, and the event
// follows with the same index and data.
void LuaListBox::ReportPointer(int32_t code, void (ListItem::*report)(int32_t, core::Var, core::Var),
                               int32_t index, engine::GameObject* item, const core::Var& oldData,
                               const core::Var& newData) {
    const core::Ref<LuaListItem> cell(ItemOf(item));
    if (!cell) return;
    ((*cell).*report)(index, oldData, newData);
    SendEvent(code, cell, index, oldData, newData);
}

void LuaListBox::onClickItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) {
    ReportPointer(kClicked, &ListItem::OnClickItem, index, item, oldData, newData);
}

void LuaListBox::onDownItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) {
    ReportPointer(kPressed, &ListItem::OnPointDownItem, index, item, oldData, newData);
}

void LuaListBox::onUpItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData) {
    ReportPointer(kReleased, &ListItem::OnPointUpItem, index, item, oldData, newData);
}

// Selection goes to the cell's item alone; no event code is sent for it.
void LuaListBox::onSetSelectItem(engine::GameObject* item, bool bState) {
    if (LuaListItem* cell = ItemOf(item)) cell->onSelectItem(bState);
}

void LuaListBox::OnCreateDone() { SendEvent(kAssigned); }

}  // namespace tarvix::ui
