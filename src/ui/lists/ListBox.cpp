/*
 * Shows a long data list through a small set of cells that are moved and refilled as the content
 * scrolls. Data stores the list and starts an assignment; calls to UpdateList then create and fill
 * cells in steps until FinishAssignment, after which they go to UpdateShow for recycling.
 * m_CurrentIndex is the first line held by the cells and m_PrevPos the scroll position belonging
 * to it, so the two must change together. Hooks may assign new data in the middle of a loop: Data
 * and OnDestroy bump the generation, and loops that run hooks compare it and stop.
 */
#include "ui/lists/ListBox.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Camera.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "ui/lists/ListBoxUpdate.hpp"
#include "ui/lists/LuaListItem.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ListBox, "ListBox", engine::ScriptBehaviour)

namespace {

constexpr int32_t kDown = 2, kUp = 3, kClick = 4;  // the pointer event types of the hit test

int32_t Truncated(float value) { return static_cast<int32_t>(value); }

// Null for a dead cell or one without a LuaListItem, so callers need just one check.
LuaListItem* ItemOf(const engine::RectTransform* cell) {
    if (!engine::EngineObject::IsAlive(cell) || !cell->GetGameObject()) return nullptr;
    return cell->GetGameObject()->GetComponent<LuaListItem>();
}

}  // namespace

// --- derived values ----------------------------------------------------------------------------------

core::Vector2 ListBox::TemplateSize() const {
    return engine::EngineObject::IsAlive(m_Cell.get()) ? m_Cell->SizeDelta() : core::Vector2();
}

// One cell's pitch, gap included: a 200 × 80 template with a gap of 0 × 10 gives 200 × 90. Without
// a live template it falls back to 100 × 100, which keeps the layout arithmetic away from zero
// sizes.
core::Vector2 ListBox::CellRect() const {
    if (!engine::EngineObject::IsAlive(m_Cell.get())) return {100, 100};
    return TemplateSize() + m_Gap;
}

float ListBox::CellScale() const {
    const core::Vector2 cell = CellRect();
    return direction == Direction::Vertical ? cell.y : cell.x;
}

float ListBox::CellScaleWithGap() const {
    const core::Vector2 size = TemplateSize();
    return direction == Direction::Vertical ? size.y + m_Gap.y : size.x + m_Gap.x;
}

float ListBox::DirectionPos() const {
    if (!m_Rect) return 0;
    const core::Vector2 position = m_Rect->AnchoredPosition();
    return direction == Direction::Vertical ? position.y : position.x;
}

// Computed on first use and kept; a zero vector means not computed yet. The buffer lines are added
// along the scroll direction: a vertical page of 5 rows × 2 columns with a buffer of 2 gives 7 ×
// 2, so InstantiateCount returns 14.
core::Vector2 ListBox::InstantiateSize() {
    if (m_InstantiateSize.SqrMagnitude() < 1e-10f) {
        const float buffer = static_cast<float>(m_BufferNo);
        m_InstantiateSize = direction == Direction::Vertical ? core::Vector2(m_Page.x + buffer, m_Page.y)
                                                             : core::Vector2(m_Page.x, m_Page.y + buffer);
    }
    return m_InstantiateSize;
}

int32_t ListBox::InstantiateCount() {
    const core::Vector2 size = InstantiateSize();
    return Truncated(size.x) * Truncated(size.y);
}

int32_t ListBox::PageCount() const { return Truncated(m_Page.x) * Truncated(m_Page.y); }

// How far the content can scroll before its last page is reached. With 10 lines of data, 5 rows to
// a page and a pitch of 90, that is (10 − 5) × 90 = 450. It is negative when the data needs fewer
// lines than a page.
float ListBox::MaxPrevPos() {
    const int32_t count = DataCount();
    const core::Vector2 cell = CellRect();
    if (direction == Direction::Vertical)
        return (static_cast<float>(LinesFor(count, Truncated(m_Page.y))) - m_Page.x) * cell.y;
    return (static_cast<float>(LinesFor(count, Truncated(m_Page.x))) - m_Page.y) * cell.x;
}

// The number of cells in one line across the scroll direction: columns when vertical, rows when
// horizontal. It turns a line index into a data index.
int32_t ListBox::GetPageScale() { return Truncated(direction == Direction::Vertical ? m_Page.y : m_Page.x); }

// An index outside the data gives an empty value, so callers may pass a selection that no longer
// exists.
core::Var ListBox::DataAt(int32_t index) const {
    if (!m_Datas || index < 0 || index >= m_Datas->Count()) return {};
    return m_Datas->GetValue(index);
}

void ListBox::DestroyChildren(engine::Transform& transform) {
    while (transform.ChildCount() > 0) {
        engine::Transform* child = transform.GetChild(0);
        engine::GameObject* object = child->GetGameObject();
        // The loop runs on ChildCount, so the child is detached first; the count then falls
        // whenever the destruction itself takes place.
        child->SetParent(nullptr);
        engine::EngineObject::Destroy(object);
    }
}

void ListBox::DestroyIdleCells() {
    while (pool.Count() > 0)
        if (core::Ref<engine::RectTransform> idle = pool.Get(); idle && idle->GetGameObject())
            engine::EngineObject::Destroy(idle->GetGameObject());
}

float ListBox::CellHeight(const engine::RectTransform* cell) {
    return engine::EngineObject::IsAlive(cell) ? cell->SizeDelta().y : 0;
}

void ListBox::SetAnchorsAndPivot(engine::RectTransform& rect, const core::Vector2& point) {
    rect.SetAnchorMin(point);
    rect.SetAnchorMax(point);
    rect.SetPivot(point);
}

core::Vector2 ListBox::SizeOf(const engine::RectTransform* rect) {
    if (!engine::EngineObject::IsAlive(rect)) return {};
    const core::Rect area = rect->GetRect();
    return {area.width, area.height};
}

// --- life ----------------------------------------------------------------------------------------------

void ListBox::Awake() {
    OnInit();
    if (listUpdate) return;
    engine::Transform* parent = GetTransform()->Parent();
    if (!parent) {
        engine::EngineLog::LogError("ListBox " + GetGameObject()->Name() + " has no parent for its driver");
        return;
    }
    // The driver sits on the parent because StartAssignment may deactivate this list's own object
    // while cells still have to be created. It gets a weak reference, so it does not keep the list
    // alive.
    listUpdate = parent->GetGameObject()->AddComponent<ListBoxUpdate>();
    listUpdate->listBox = core::WeakRef<ListBox>(this);
}

void ListBox::OnInit() {
    bAwakeInit = true;
    m_Rect = core::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(GetTransform()));
    m_ScrollRect = core::Ref<uikit::ScrollRect>(
        static_cast<uikit::ScrollRect*>(GetComponentInParent(uikit::ScrollRect::StaticType(), true)));
    if (m_ScrollRect) {
        m_ScrollRect->SetHorizontal(direction == Direction::Horizontal);
        m_ScrollRect->SetVertical(direction == Direction::Vertical);
        m_ScrollRectRect = core::Ref<engine::RectTransform>(
            dynamic_cast<engine::RectTransform*>(m_ScrollRect->GetTransform()));
    }
    // Right to left is recognised by the content's layout alone: both anchors and the pivot must
    // be exactly at the top right corner.
    const core::Vector2 corner{1, 1};
    bIsRight2Left =
        m_Rect && m_Rect->AnchorMin() == corner && m_Rect->AnchorMax() == corner && m_Rect->Pivot() == corner;
    // The time budget is in milliseconds and never below 2 after initialisation.
    nDelayBreakTime = std::max(nDelayBreakTime, 2.0f);
}

void ListBox::OnDestroy() {
    // Stops a loop that is still running when a hook brings about the destruction.
    BumpGeneration();
    DestroyIdleCells();
    swTime.reset();
    m_ScrollRectRect = nullptr;
}

void ListBox::UpdateList() {
    // A hook may drop the last outside reference; this one keeps the list alive until the call
    // returns.
    const core::Ref<ListBox> keep(this);
    if (!bAwakeInit)
        OnInit();
    else if (bStartItem)
        CreationStep();
    else
        UpdateShow(true);
}

// --- data assignment -------------------------------------------------------------------------------------

void ListBox::Data(core::Var data) {
    m_Datas = core::Ref<core::ListBase>(dynamic_cast<core::ListBase*>(data.AsObject()));
    // Bumped before the early return, so loops working on the former data stop even when no
    // assignment can start yet.
    BumpGeneration();
    if (!bAwakeInit || !m_Rect) return;
    StartAssignment();
    CalcBound();
}

void ListBox::StartAssignment() {
    nStartSetDataIndex = 0;
    bStartItem = true;
    if (engine::EngineObject::IsAlive(m_Cell.get()) && !m_Cell->GetGameObject()->ActiveSelf())
        m_Cell->GetGameObject()->SetActive(true);
    // Just the first assignment goes past this point, so later data never hides a list that is
    // already showing.
    if (bCreateIng || !bFirstInit) return;
    bCreateIng = true;
    bFirstInit = false;
    if (m_ScrollRectRect) {
        const core::Vector2 position = m_ScrollRectRect->AnchoredPosition();
        tInitPos = {position.x, position.y, 0};
    }
    const bool show = bUseSelfShowListFiled ? bSelfShowListOnCreate : bShowListOnCreate;
    if (!show) {
        // Remembered so that FinishAssignment shows the object again only if it was hidden here.
        m_hiddenOnCreate = true;
        GetGameObject()->SetActive(false);
    }
}

// Checked after a cell has been made, so a step creates at least one cell when it can. In time
// mode the elapsed milliseconds are rounded down: with a limit of 2, 1.9 ms counts as 1 and
// creation goes on, while 2.0 ms ends the step.
bool ListBox::CreationBudgetSpent(uint32_t created) const {
    if (bUseStepCreateCount) return created >= nStepCreateCount;
    const double elapsedMs = (engine::Time::RealtimeExact() - swTime.value_or(0)) * 1000;
    return std::floor(elapsedMs) >= nDelayBreakTime;
}

// One step of an assignment: drop surplus cells, create missing ones within the budget, then fill
// some. With a step count of 2 and 5 cells wanted from none, the first call creates and fills 0
// and 1, the second 2 and 3, the third creates and fills 4, and the fourth finds nothing left and
// finishes.
void ListBox::CreationStep() {
    const uint64_t generation = Generation();
    swTime = engine::Time::RealtimeExact();
    const int32_t count = DataCount();
    const int32_t instantiate = InstantiateCount();
    const int32_t wanted = std::min(instantiate, count);
    if (instantiate >= count)
        while (LiveCount() > count && Generation() == generation) removeItem(LiveCount() - 1);
    uint32_t created = 0;
    bool budgetStopped = false;
    while (LiveCount() < wanted && Generation() == generation) {
        // createItem fails when there is neither an idle cell nor a live template; without the
        // break the loop would never end.
        if (!createItem(LiveCount())) break;
        ++created;
        if (CreationBudgetSpent(created)) {
            budgetStopped = true;
            break;
        }
    }
    swTime.reset();
    // A hook changed the generation, so the counts above are stale; an assignment started by Data
    // goes on at the next UpdateList.
    if (Generation() != generation) return;
    const int32_t k = GetPageScale();
    const auto fillSome = [&](int32_t cells) {
        for (int32_t n = 0; n < cells && nStartSetDataIndex < LiveCount() && Generation() == generation;
             ++n) {
            // Advanced before the hook runs, so a hook that assigns new data can reset it to 0
            // without having that overwritten afterwards.
            const int32_t position = nStartSetDataIndex++;
            // A cell's data index is its position plus the cells of the lines scrolled past: with
            // 2 columns and m_CurrentIndex 3, position 1 shows item 7.
            updateItem(position + k * m_CurrentIndex, m_InstantiateItems[position].get(), false);
        }
    };
    if (budgetStopped) return fillSome(static_cast<int32_t>(created));
    if (!bUseStepCreateCount || nStartSetDataIndex >= LiveCount()) return FinishAssignment();
    fillSome(static_cast<int32_t>(nStepCreateCount));
}

void ListBox::FinishAssignment() {
    const uint64_t generation = Generation();
    // Cleared before the hooks run: if one of them assigns new data, StartAssignment sets it again
    // and that must survive.
    bStartItem = false;
    FillFrom(nStartSetDataIndex);
    if (Generation() != generation) return;
    const int32_t count = DataCount();
    // True when the data would still fit with one row fewer. For a page of 5 × 2, 8 items pass
    // because (5 − 1) × 2 = 8, while 9 items do not.
    if (count < PageCount() && (m_Page.x < 1 || (Truncated(m_Page.x) - 1) * Truncated(m_Page.y) >= count))
        SetToBeginScroll();
    if (engine::EngineObject::IsAlive(m_Cell.get()) && m_Cell->GetGameObject()->ActiveSelf())
        m_Cell->GetGameObject()->SetActive(false);
    if (bCreateIng) {
        bCreateIng = false;
        // The object is shown only once its cells are filled, so a hidden creation never appears
        // half done.
        if (m_hiddenOnCreate) {
            m_hiddenOnCreate = false;
            GetGameObject()->SetActive(true);
        }
    }
    OnCreateDone();
}

void ListBox::FillFrom(int32_t from) {
    const uint64_t generation = Generation();
    const int32_t k = GetPageScale();
    for (int32_t i = from; i < LiveCount() && Generation() == generation; ++i) {
        // A counted copy, not a reference into the vector: the hook may remove the cell or change
        // the vector while it is in use.
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems[i];
        updateItem(i + k * m_CurrentIndex, cell.get(), false);
    }
}

void ListBox::FreshData() { FillFrom(nStartSetDataIndex); }

void ListBox::FreshFixCountData() { FillFrom(0); }

// --- cells
// ----------------------------------------------------------------------------------------------------

void ListBox::SetCellTransform(engine::RectTransform* rect) {
    m_Cell = core::Ref<engine::RectTransform>(rect);
    if (rect && rect->GetGameObject()) rect->GetGameObject()->SetActive(false);
}

// Reuses an idle cell before cloning the template. Returns false if neither is possible, which
// callers take as the sign to stop. The new cell is always appended, so index should equal
// LiveCount for its position to match its place in the vector.
bool ListBox::createItem(int32_t index) {
    core::Ref<engine::RectTransform> cell = pool.Get();
    if (!engine::EngineObject::IsAlive(cell.get()) || !cell->GetGameObject()) {
        if (!engine::EngineObject::IsAlive(m_Cell.get())) return false;
        cell = engine::EngineObject::Instantiate(*m_Cell);
        if (!cell) return false;
    }
    DestroyChildren(*cell);
    cell->SetParent(GetTransform(), false);
    cell->SetLocalScale({1, 1, 1});
    // Anchors and pivot share the top corner where the list starts. Positions then run downwards
    // as negative y, and leftwards as negative x for right to left.
    SetAnchorsAndPivot(*cell, bIsRight2Left ? core::Vector2(1, 1) : core::Vector2(0, 1));
    cell->GetGameObject()->SetName("item" + std::to_string(index));
    InitItemPos(cell.get(), index);
    // Added before onCreateItem, so the hook already finds the cell among the live ones.
    m_InstantiateItems.push_back(cell);
    if (!cell->GetGameObject()->ActiveSelf()) cell->GetGameObject()->SetActive(true);
    onCreateItem(cell->GetGameObject());
    return true;
}

void ListBox::CreateCellsUpTo(int32_t count) {
    while (LiveCount() < count)
        if (!createItem(LiveCount())) break;
}

// The cell leaves the vector before onDestroyItem runs, and the local reference keeps it valid
// until it is in the pool. Indices outside the live range are ignored.
void ListBox::removeItem(int32_t index) {
    if (index < 0 || index >= LiveCount()) return;
    const core::Ref<engine::RectTransform> cell = m_InstantiateItems[index];
    m_InstantiateItems.erase(m_InstantiateItems.begin() + index);
    if (engine::EngineObject::IsAlive(cell.get())) onDestroyItem(cell->GetGameObject());
    pool.Put(cell);
    if (engine::EngineObject::IsAlive(cell.get()) && cell->GetGameObject())
        cell->GetGameObject()->SetActive(false);
}

// Places a cell by its position in the vector, offset by the lines scrolled past. With 2 columns,
// a 100 × 90 pitch and m_CurrentIndex 3, position 5 is column 1, row 2 + 3 = 5, at (100, −450).
void ListBox::InitItemPos(engine::RectTransform* cell, int32_t index) {
    if (!cell) return;
    const core::Vector2 size = InstantiateSize();
    int32_t row = 0, column = 0;
    if (direction == Direction::Vertical) {
        const int32_t columns = std::max(Truncated(size.y), 1);
        column = index % columns;
        row = index / columns + m_CurrentIndex;
    } else {
        const int32_t rows = std::max(Truncated(size.x), 1);
        row = index % rows;
        column = index / rows + m_CurrentIndex;
    }
    const core::Vector2 cellRect = CellRect();
    const float x = static_cast<float>(column) * cellRect.x;
    cell->SetAnchoredPosition({bIsRight2Left ? -x : x, -static_cast<float>(row) * cellRect.y});
}

// Works from the data index, so m_CurrentIndex plays no part: item 11 in 2 columns is row 5,
// column 1, at (100, −450) for a 100 × 90 pitch. That is where InitItemPos puts position 5 when
// m_CurrentIndex is 3.
core::Vector2 ListBox::getPosByIndex(int32_t index) const {
    const int32_t rows = Truncated(m_Page.x), columns = Truncated(m_Page.y);
    if (rows == 0 && columns == 0 && !bIsRight2Left) return {};
    int32_t row = 0, column = 0;
    if (direction == Direction::Vertical) {
        row = columns > 0 ? index / columns : 0;
        column = columns > 0 ? index % columns : 0;
    } else {
        row = rows > 0 ? index % rows : 0;
        column = rows > 0 ? index / rows : 0;
    }
    const core::Vector2 cell = CellRect();
    const float x = static_cast<float>(column) * cell.x;
    return {bIsRight2Left ? -x : x, -static_cast<float>(row) * cell.y};
}

void ListBox::updateItem(int32_t index, engine::RectTransform* itemRect, bool bMove) {
    if (!engine::EngineObject::IsAlive(itemRect) || !itemRect->GetGameObject()) return;
    if (bMove) itemRect->SetAnchoredPosition(getPosByIndex(index));
    engine::GameObject* object = itemRect->GetGameObject();
    // Cells past the end of the data are hidden and get no update hook, which leaves an incomplete
    // last line correct.
    const bool active = index < DataCount();
    if (object->ActiveSelf() != active) object->SetActive(active);
    if (active) onUpdateItem(index, object, DataAt(index), false);
}

void ListBox::PlaceAllCells() {
    for (int32_t i = 0; i < LiveCount(); ++i) InitItemPos(m_InstantiateItems[i].get(), i);
}

// Scroll position, first line and content position go back together, since UpdateShow works on
// their difference. The cells themselves are not moved; PlaceAllCells does that.
void ListBox::clearCache() {
    m_PrevPos = 0;
    m_CurrentIndex = 0;
    if (m_Rect) m_Rect->SetAnchoredPosition({0, 0});
}

// --- recycling
// -------------------------------------------------------------------------------------------------

void ListBox::RotateCells(int32_t count, bool toEnd) {
    auto& cells = m_InstantiateItems;
    // The clamp keeps the iterators inside the vector. For A B C D, a count of 2 to the end gives
    // C D A B; a count of 1 to the front gives D A B C.
    count = std::clamp(count, 0, LiveCount());
    if (toEnd)
        std::rotate(cells.begin(), cells.begin() + count, cells.end());
    else
        std::rotate(cells.begin(), cells.end() - count, cells.end());
}

// Recycles whole lines until the cells match the scroll position. With a pitch of 90, m_PrevPos 0
// and p at −200, left to right, two lines move forward: m_PrevPos goes to −90, then −180, and the
// remaining −20 is less than a line. Going back to p = −100 returns one line, giving −90 and
// m_CurrentIndex 1.
void ListBox::UpdateShow(bool) {
    if (!m_Datas || !m_Rect) return;
    const core::Ref<ListBox> keep(this);
    const uint64_t generation = Generation();
    const int32_t k = std::max(GetPageScale(), 1);
    const float line = CellScale(), step = CellScaleWithGap();
    const float p = DirectionPos() * scale();
    const float mirror = bIsRight2Left ? -1.0f : 1.0f;  // forward is the other way for right to left
    std::optional<float> maxPrev;
    // Forward: the first line left the view; it moves to the end.
    while ((p - m_PrevPos) * mirror < -line && Generation() == generation) {
        if (!maxPrev) maxPrev = MaxPrevPos();
        // The last page is already reached, so no further line may be moved to the end.
        if (bIsRight2Left ? *maxPrev <= m_PrevPos : m_PrevPos <= -*maxPrev) return;
        const int32_t live = LiveCount();
        if (live == 0) return;
        const int32_t moved = std::min(k, live);
        m_PrevPos -= step * mirror;
        RotateCells(moved, true);
        for (int32_t j = 0; j < moved && Generation() == generation; ++j) {
            const int32_t position = LiveCount() - moved + j;
            if (position < 0 || position >= LiveCount()) break;
            const core::Ref<engine::RectTransform> cell = m_InstantiateItems[position];
            // The moved cells take the line after the last one held: with 14 cells, 2 columns and
            // m_CurrentIndex 0 they show items 14 and 15. The formula needs the old
            // m_CurrentIndex, hence the increment after the loop.
            updateItem(live + k * m_CurrentIndex + j, cell.get(), true);
        }
        ++m_CurrentIndex;
    }
    // Backward: the view went back past the first line; the last line moves to the front.
    while ((p - m_PrevPos) * mirror > 0 && Generation() == generation) {
        // Rounding absorbs the float error of repeated steps, so a remainder such as −0.3 counts
        // as the start, left to right.
        if (bIsRight2Left ? std::round(m_PrevPos) < 1 : std::round(m_PrevPos) >= 0) return;
        m_PrevPos += step * mirror;
        if (--m_CurrentIndex < 0) {
            m_CurrentIndex = 0;
            return;
        }
        const int32_t live = LiveCount();
        if (live == 0) return;
        const int32_t moved = std::min(k, live);
        RotateCells(moved, false);
        for (int32_t j = 0; j < moved && Generation() == generation && j < LiveCount(); ++j) {
            const core::Ref<engine::RectTransform> cell = m_InstantiateItems[j];
            // m_CurrentIndex has already been lowered here, so the moved cells show the line
            // before the former first one.
            updateItem(k * m_CurrentIndex + j, cell.get(), true);
        }
    }
}

// --- content size and position
// -------------------------------------------------------------------------------------

void ListBox::SetBound(float rows, float columns) {
    if (!m_Rect) return;
    const core::Vector2 cell = CellRect();
    m_Rect->SetSizeDelta({columns * cell.x, rows * cell.y});
}

void ListBox::SetMinimumBound() {
    if (!m_ScrollRectRect || !m_Rect) return;
    const int32_t count = DataCount();
    const core::Vector2 cell = CellRect(), view = SizeOf(m_ScrollRectRect.get());
    float width = m_Page.y * cell.x, height = m_Page.x * cell.y;
    if (direction == Direction::Vertical) {
        // A page longer than the view is cut to just over the view's length, unless the data needs
        // exactly the initial number of lines. With 5 rows of 90, a view of 400 and 3 lines of
        // data, the height becomes 400.1 instead of 450.
        if (view.y > 0 && height > view.y &&
            Truncated(m_InitPage.x) != LinesFor(count, Truncated(m_InitPage.y)))
            height = view.y + 0.1f;
    } else if (view.x > 0 && width > view.x &&
               Truncated(m_InitPage.y) != LinesFor(count, Truncated(m_InitPage.x))) {
        width = view.x + 0.1f;
    }
    m_Rect->SetSizeDelta({width, height});
}

void ListBox::CalcBound() {
    const int32_t count = DataCount();
    // Empty data leaves the former size in place.
    if (count == 0 || !m_Rect) return;
    const int32_t rows = Truncated(m_Page.x), columns = Truncated(m_Page.y);
    const float n = static_cast<float>(count);
    // At least one initial page of data: the size follows the number of lines. Smaller amounts
    // depend on m_nCenterState. In state 2, an initial page of 5 × 2 shrinks to 1 × 2 for 2 items
    // and to 4 × 1 for 4, but stays 5 × 2 for 7.
    if (count >= Truncated(m_InitPage.x) * Truncated(m_InitPage.y)) {
        if (direction == Direction::Vertical)
            SetBound(static_cast<float>(LinesFor(count, columns)), static_cast<float>(columns));
        else
            SetBound(static_cast<float>(rows), static_cast<float>(LinesFor(count, rows)));
    } else if (m_nCenterState == 2) {
        if (m_InitPage.y >= n)
            SetBound(1, n);
        else if (m_InitPage.x >= n)
            SetBound(n, 1);
        else
            SetBound(m_InitPage.x, m_InitPage.y);
    } else if (m_nCenterState == 1) {
        if (m_InitPage.y >= n)
            SetBound(1, n);
        else
            SetBound(m_InitPage.x, m_InitPage.y);
    } else {
        SetMinimumBound();
    }
    // The pitch counts a gap after every line, the last included. Five rows of 90 with a gap of 10
    // make 450, less 10 is 440.
    m_Rect->SetSizeDelta(m_Rect->SizeDelta() - m_Gap);
}

void ListBox::SetToBegin() {
    if (m_ScrollRect) m_ScrollRect->SetNormalizedPosition({1, 1});
}

void ListBox::SetToBeginScroll() {
    if (!m_ScrollRect) return;
    if (direction == Direction::Vertical)
        m_ScrollRect->SetVerticalNormalizedPosition(1);
    else
        m_ScrollRect->SetHorizontalNormalizedPosition(1);
}

// Changes the scroll axis only; the other coordinate keeps its value.
void ListBox::SetContentAxisPosition(float value) {
    if (!m_Rect) return;
    core::Vector2 position = m_Rect->AnchoredPosition();
    (direction == Direction::Vertical ? position.y : position.x) = value;
    m_Rect->SetAnchoredPosition(position);
}

void ListBox::setFirstRowIndex(int32_t index) {
    const core::Vector2 cell = CellRect();
    const float line = static_cast<float>(index);
    SetContentAxisPosition(direction == Direction::Vertical ? cell.y * line : -cell.x * line);
}

void ListBox::setFirstItemIndex(int32_t index) {
    if (!m_Rect) return;
    const engine::RectTransform* viewport =
        m_ScrollRect && m_ScrollRect->Viewport() ? m_ScrollRect->Viewport() : m_ScrollRectRect.get();
    const core::Vector2 view = SizeOf(viewport), size = SizeOf(m_Rect.get()), cell = CellRect();
    if (direction == Direction::Vertical) {
        const int32_t columns = std::max(Truncated(m_Page.y), 1);
        float y = cell.y * static_cast<float>(index / columns);
        // Stops one unit short of the end. Item 11 in 2 columns asks for 5 × 90 = 450, but content
        // of 890 in a view of 440 allows 449.
        if (y >= size.y - view.y - 1) y = size.y - view.y - 1;
        // Content shorter than the view makes the limit negative; it then stays at 0.
        SetContentAxisPosition(std::max(y, 0.0f));
    } else {
        const int32_t rows = std::max(Truncated(m_Page.x), 1);
        float x = -cell.x * static_cast<float>(index / rows);
        if (x <= view.x - size.x + 1) x = view.x - size.x + 1;
        SetContentAxisPosition(x);
    }
}

// --- queries and settings
// ---------------------------------------------------------------------------------------------

LuaListItem* ListBox::GetLuaListItemByIndex(int32_t index) const {
    // Searches the live cells only, so an item scrolled out of their range gives null.
    for (const core::Ref<engine::RectTransform>& cell : m_InstantiateItems)
        if (LuaListItem* item = ItemOf(cell.get()); item && item->IndexInData == index) return item;
    return nullptr;
}

core::Ref<core::List<core::Ref<LuaListItem>>> ListBox::GetLuaListItems() const {
    auto items = core::MakeRef<core::List<core::Ref<LuaListItem>>>();
    // A cell without an item adds a null entry, which keeps the result's positions equal to those
    // of the cells.
    for (const core::Ref<engine::RectTransform>& cell : m_InstantiateItems)
        items->Add(core::Ref<LuaListItem>(ItemOf(cell.get())));
    return items;
}

void ListBox::SetSelfShowOnCreate(bool bUseSelf, bool b) {
    bUseSelfShowListFiled = bUseSelf;
    bSelfShowListOnCreate = b;
}

void ListBox::SetStepCountCreateLimit(bool bUse, uint32_t num) {
    bUseStepCreateCount = bUse;
    // Turning the limit off ignores num and puts the count back to 2.
    nStepCreateCount = bUse ? num : 2;
}

// --- hooks
// ------------------------------------------------------------------------------------------------------------

void ListBox::onCreateItem(engine::GameObject*) {}
void ListBox::onDestroyItem(engine::GameObject*) {}
void ListBox::onUpdateItem(int32_t, engine::GameObject*, core::Var, bool) {}
void ListBox::onClickItem(int32_t, engine::GameObject*, core::Var, core::Var) {}
void ListBox::onDownItem(int32_t, engine::GameObject*, core::Var, core::Var) {}
void ListBox::onUpItem(int32_t, engine::GameObject*, core::Var, core::Var) {}
void ListBox::onSetSelectItem(engine::GameObject*, bool) {}
void ListBox::OnCreateDone() {}

// --- pointer events
// -------------------------------------------------------------------------------------------------------

bool ListBox::HandlesPointer(uikit::PointerEventKind kind) const {
    return kind == uikit::PointerEventKind::Down || kind == uikit::PointerEventKind::Up ||
           kind == uikit::PointerEventKind::Click;
}

void ListBox::OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) {
    // Holds the event data for the whole call, whatever the hooks release.
    const core::Ref<uikit::PointerEventData> held(&data);
    if (kind == uikit::PointerEventKind::Down) OnPointerDown(held);
    if (kind == uikit::PointerEventKind::Up) OnPointerUp(held);
    if (kind == uikit::PointerEventKind::Click) OnPointerClick(held);
}

void ListBox::OnPointerClick(core::Ref<uikit::PointerEventData> eventData) {
    HitTest(eventData.get(), kClick);
}

void ListBox::OnPointerDown(core::Ref<uikit::PointerEventData> eventData) { HitTest(eventData.get(), kDown); }

void ListBox::OnPointerUp(core::Ref<uikit::PointerEventData> eventData) {
    // Cells recorded on the press get the release wherever the pointer is now; a hit test is made
    // only when none were recorded.
    if (CacheDownItemIndex.empty()) return HitTest(eventData.get(), kUp);
    ReleasePressedCells();
}

void ListBox::ReleasePressedCells() {
    const core::Ref<ListBox> keep(this);
    const uint64_t generation = Generation();
    std::vector<int32_t> pressed;
    pressed.swap(CacheDownItemIndex);  // cleared whatever the hooks do
    for (int32_t position : pressed) {
        if (Generation() != generation) return;
        if (position < 0 || position >= LiveCount()) continue;
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems[position];
        const LuaListItem* item = ItemOf(cell.get());
        if (!item || item->IndexInData >= DataCount()) continue;
        // Copied before the hook, which may change the item's index; the selection below must be
        // the one reported.
        const int32_t shown = item->IndexInData;
        if (nOldSelectIndex >= DataCount()) nOldSelectIndex = 0;
        onUpItem(shown, cell->GetGameObject(), DataAt(nOldSelectIndex), DataAt(shown));
        nOldSelectIndex = shown;
    }
}

// Finds the cell under the pointer, reports it to the hook for this kind of event and makes it the
// selection. The cell selected before is told that it no longer is. At most two cells are
// therefore reported, and the loop ends early once both are found.
void ListBox::HitTest(uikit::PointerEventData* eventData, int32_t kind) {
    if (!eventData || !m_Rect) return;
    engine::GameObject* cameraObject = engine::GameObject::Find("UICamera");
    const auto* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return;
    core::Vector2 point;
    if (!uikit::RectTransformUtility::ScreenPointToLocalPointInRectangle(*m_Rect, eventData->position, camera,
                                                                         point))
        return;
    const core::Ref<ListBox> keep(this);
    const uint64_t generation = Generation();
    // Kept apart because nOldSelectIndex changes as soon as the hit cell is found, perhaps before
    // the former selection is reached.
    const int32_t selected = nOldSelectIndex;
    int32_t reported = 0;
    for (int32_t i = 0; i < LiveCount() && reported < 2 && Generation() == generation; ++i) {
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems[i];
        const LuaListItem* item = ItemOf(cell.get());
        if (!item) continue;
        const core::Vector3 local = cell->LocalPosition();
        const core::Vector2 size = cell->SizeDelta();
        // The pivot is the cell's top corner, so the area extends down from it, and to the left
        // for right to left. A 100 × 80 cell at (100, −450) covers x from 100 to 200 and y from
        // −530 to −450; a point in the gap hits nothing.
        const core::Rect area{bIsRight2Left ? local.x - size.x : local.x, local.y - size.y, size.x, size.y};
        engine::GameObject* object = cell->GetGameObject();
        if (area.Contains(point)) {
            if (nOldSelectIndex >= DataCount()) nOldSelectIndex = 0;
            const int32_t shown = item->IndexInData;
            if (shown < DataCount()) {
                const core::Var oldData = DataAt(nOldSelectIndex), newData = DataAt(shown);
                if (kind == kClick) onClickItem(shown, object, oldData, newData);
                if (kind == kUp) onUpItem(shown, object, oldData, newData);
                if (kind == kDown) {
                    onDownItem(shown, object, oldData, newData);
                    // After a change of generation, position i may no longer mean this cell, so it
                    // is not recorded for the release.
                    if (Generation() == generation) CacheDownItemIndex.push_back(i);
                }
            }
            nOldSelectIndex = shown;
            ++reported;
        } else if (item->IndexInData == selected) {
            onSetSelectItem(object, false);
            ++reported;
        }
    }
}

}  // namespace tarvix::ui
