/*
 * Recycles the cells of a vertical list whose element heights are found as cells are filled and
 * are kept in the script's own element tables. Data lays the elements out from the top, using a
 * stored height, a fresh measurement or the default, and sets the content height. UpdateShow moves
 * one cell at a time from end to end, keeping m_CurrentIndex, m_PrevPos and oFirstRect in step,
 * while UpdateScrollSize records what was measured. The view height they work with is taken in
 * OnInit.
 */
#include "ui/lists/ListBoxVHeight.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "ui/lists/ElementTable.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ListBoxVHeight, "ListBoxVHeight", LuaListBox)

namespace {

// nRealHeight holds an element's height, bSetHeight says it is settled and must not be measured
// again, and bDefaultHeight says the content height already includes a default share for it.
constexpr std::string_view kRealHeight = "nRealHeight", kSetHeight = "bSetHeight",
                           kDefaultHeight = "bDefaultHeight";

void SetCellHeight(engine::RectTransform& cell, float height) {
    cell.SetSizeDelta({cell.SizeDelta().x, height});
}

}  // namespace

ListBoxVHeight::ListBoxVHeight() {
    m_Page = {2, 1};
    m_InitPage = {2, 1};
}

void ListBoxVHeight::OnInit() {
    LuaListBox::OnInit();
    m_BufferNo = 1;
    if (m_ScrollRectRect) nViewHeight = SizeOf(m_ScrollRectRect.get()).y;
}

float ListBoxVHeight::nDefaultItemHeight() {
    if (_nDefaultItemHeight > 0) return _nDefaultItemHeight;
    if (!engine::EngineObject::IsAlive(m_Cell.get())) return 106;
    _nDefaultItemHeight = TemplateSize().y;
    return _nDefaultItemHeight;
}

core::Ref<bridge::LuaTable> ListBoxVHeight::ElementAt(int32_t index) const {
    return core::Ref<bridge::LuaTable>(dynamic_cast<bridge::LuaTable*>(DataAt(index).AsObject()));
}

float ListBoxVHeight::HeightOf(const bridge::LuaTable* element) {
    const std::optional<float> real = element ? ElementTable(*element).Height(kRealHeight) : std::nullopt;
    return real.value_or(nDefaultItemHeight());
}

float ListBoxVHeight::SumOfHeights(int32_t count) {
    float sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += HeightOf(ElementAt(i).get());
    return sum;
}

// Summed on first use and then kept current by UpdateScrollSize, until Data resets it.
float ListBoxVHeight::TotalHeight() {
    if (!m_totalHeight) m_totalHeight = SumOfHeights(DataCount());
    return *m_totalHeight;
}

void ListBoxVHeight::SetContentHeight(float height) {
    if (m_Rect) m_Rect->SetSizeDelta({m_Rect->SizeDelta().x, height});
}

void ListBoxVHeight::CoverView() {
    const float byDefault = nDefaultItemHeight();
    // A view 500 high with a default of 106 gives 5 lines, and a buffer of 1 makes 6 cells. The
    // buffer comes on top of the data count, so 3 elements get 4 cells and Data hides the spare
    // one.
    const int32_t fit =
        byDefault > 0 ? static_cast<int32_t>(std::ceil(nViewHeight / byDefault)) : DataCount();
    displayCount = std::min(fit, DataCount());
    CreateCellsUpTo(displayCount + m_BufferNo);
}

void ListBoxVHeight::InitItemPos(engine::RectTransform* cell, int32_t) {
    if (cell) cell->SetAnchoredPosition({0, 0});
}

void ListBoxVHeight::UpdateScrollSize(int32_t index, engine::RectTransform* itemRect, bool bChangeSize) {
    const core::Ref<bridge::LuaTable> held = ElementAt(index);
    if (index >= DataCount() || !held) return;
    ElementTable element(*held);
    if (element.IsSet(kSetHeight)) return;
    const float height = CellHeight(itemRect);
    // Must read nRealHeight before it is overwritten below: with a default of 100, a first
    // measurement of 140 raises the total by 40.
    if (m_totalHeight) *m_totalHeight += height - element.Height(kRealHeight).value_or(nDefaultItemHeight());
    element.SetTrue(kSetHeight);
    element.SetNumber(kRealHeight, height);
    // Only the difference is added when the default share is already in: content 1000 becomes 1040
    // for a height of 140 against 100, but 1140 without bDefaultHeight.
    if (bChangeSize)
        SetContentHeight(ContentHeight() + height -
                         (element.IsSet(kDefaultHeight) ? nDefaultItemHeight() : 0));
    element.SetTrue(kDefaultHeight);
}

void ListBoxVHeight::updateItem(int32_t index, engine::RectTransform* itemRect, bool bUpdate) {
    if (!engine::EngineObject::IsAlive(itemRect) || !itemRect->GetGameObject()) return;
    engine::GameObject* object = itemRect->GetGameObject();
    const bool active = index < DataCount();
    if (object->ActiveSelf() != active) object->SetActive(active);
    if (active && bUpdate) onUpdateItem(index, object, DataAt(index), false);
}

void ListBoxVHeight::Data(core::Var data) {
    const core::Ref<ListBoxVHeight> keep(this);
    CreateBaseCell();
    bInitIndex = false;
    m_Datas = core::Ref<core::ListBase>(dynamic_cast<core::ListBase*>(data.AsObject()));
    m_totalHeight.reset();
    BumpGeneration();
    const uint64_t generation = Generation();
    nLastCount = DataCount();
    CoverView();
    // The running sum is the top of the next element: heights 120, 100 and 80 put the tops at 0,
    // -120 and -220 and make the content 300 high.
    float sum = 0;
    for (int32_t i = 0; i < DataCount() && Generation() == generation; ++i) {
        const core::Ref<bridge::LuaTable> held = ElementAt(i);
        float height = nDefaultItemHeight();
        if (!held) {
            sum += height;
            continue;
        }
        ElementTable element(*held);
        element.SetTrue(kDefaultHeight);
        const std::optional<float> real = element.Height(kRealHeight);
        // Restarts the live range at the top: with m_CurrentIndex 7 and 6 live cells, a table at
        // index 0 gives -7, which is below 6, so m_CurrentIndex becomes 0.
        if (!bInitIndex && i - m_CurrentIndex < LiveCount()) {
            m_CurrentIndex = i;
            bInitIndex = true;
        }
        const int32_t position = i - m_CurrentIndex;
        if (position >= 0 && position < LiveCount()) {
            const core::Ref<engine::RectTransform> cell = m_InstantiateItems[position];
            if (i == m_CurrentIndex) oFirstRect = cell;
            updateItem(i, cell.get(), bUpdateOnSet);
            if (Generation() != generation) return;
            if (bUpdateOnSet && cell->GetGameObject()->ActiveSelf()) {
                // With the flag still set, UpdateScrollSize would return early and the cell's
                // fresh height would go unrecorded.
                element.SetNil(kSetHeight);
                UpdateScrollSize(i, cell.get(), true);
                height = CellHeight(cell.get());
            } else if (real && element.IsSet(kSetHeight)) {
                height = *real;
                SetCellHeight(*cell, height);
            }
            cell->SetAnchoredPosition({0, -sum});
        } else if (real) {
            height = *real;
            element.SetTrue(kSetHeight);
        } else {
            element.SetNil(kSetHeight);
        }
        sum += height;
    }
    const float byDefault = nDefaultItemHeight();
    for (int32_t position = DataCount(); position < LiveCount(); ++position) {
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems[position];
        cell->SetAnchoredPosition({0, -sum - static_cast<float>(position - DataCount()) * byDefault});
        cell->GetGameObject()->SetActive(false);
    }
    SetContentHeight(sum);
}

float ListBoxVHeight::MaxPrevPos() { return std::max(TotalHeight() - nViewHeight, 0.0f); }

void ListBoxVHeight::UpdateShow(bool bUpdateForce) {
    if (!m_Datas || m_InstantiateItems.empty() || !m_Rect) return;
    const core::Ref<ListBoxVHeight> keep(this);
    if (bDirty) {
        // Cleared first because SetShowIndex calls UpdateShow again, which would otherwise come
        // straight back here.
        bDirty = false;
        return SetShowIndex(DataCount() - 1);
    }
    const uint64_t generation = Generation();
    const float position = m_Rect->AnchoredPosition().y;
    std::optional<float> maxPrev;
    // A cell moves once it is wholly above the view: at position 130 with 120 and 80 in front, the
    // first moves, m_PrevPos becomes 120, and the remaining 10 is not above 80.
    while (position - m_PrevPos > CellHeight(oFirstRect.get()) && Generation() == generation &&
           !m_InstantiateItems.empty()) {
        const int32_t live = LiveCount();
        const int32_t index = live + m_CurrentIndex;
        if (index >= DataCount()) {
            if (bUpdateForce && DataCount() < nLastCount) bDirty = true;
            break;
        }
        if (!maxPrev) maxPrev = MaxPrevPos();
        if (*maxPrev <= m_PrevPos) break;
        const core::Ref<engine::RectTransform> last = m_InstantiateItems.back();
        const float top = last->AnchoredPosition().y - CellHeight(last.get());
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems.front();
        // Read before the refill, which may resize the cell; m_PrevPos has to advance by the
        // height that left.
        const float leaving = CellHeight(cell.get());
        RotateCells(1, true);
        const float height = HeightOf(ElementAt(index).get());
        // Cells that a long jump passes over are not filled: at position 1000, a cell from -500 to
        // -600 ends above the view and only takes its stored or default height, which the next
        // cell's top is derived from. A forced pass and the final stretch of the data fill
        // regardless.
        const bool fill = bUpdateForce || top - height <= -position || index + live >= DataCount();
        updateItem(index, cell.get(), fill);
        if (Generation() != generation) return;
        if (fill && cell->GetGameObject()->ActiveSelf())
            UpdateScrollSize(index, cell.get(), true);
        else
            SetCellHeight(*cell, height);
        cell->SetAnchoredPosition({0, top});
        oFirstRect = m_InstantiateItems.front();
        ++m_CurrentIndex;
        m_PrevPos += leaving;
    }
    // Goes back until the first cell reaches the top of the view; rounding treats an m_PrevPos
    // under 0.5 as the start of the list.
    while (position - m_PrevPos < 0 && std::round(m_PrevPos) >= 1 && Generation() == generation) {
        if (--m_CurrentIndex < 0) {
            m_CurrentIndex = 0;
            return;
        }
        const float firstTop = m_InstantiateItems.front()->AnchoredPosition().y;
        RotateCells(1, false);
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems.front();
        updateItem(m_CurrentIndex, cell.get(), true);
        if (Generation() != generation) return;
        UpdateScrollSize(m_CurrentIndex, cell.get(), false);
        cell->SetAnchoredPosition({0, firstTop + CellHeight(cell.get())});
        oFirstRect = cell;
        m_PrevPos -= CellHeight(cell.get());
    }
}

void ListBoxVHeight::SetShowIndex(int32_t nIndex) {
    const int32_t count = DataCount();
    if (nIndex >= 0 && nIndex < count && m_Rect) {
        const core::Ref<ListBoxVHeight> keep(this);
        CoverView();
        float target = SumOfHeights(nIndex);
        const float maxPrev = MaxPrevPos();
        const bool toEnd = maxPrev <= target || nIndex == count - 1;
        if (toEnd) target = maxPrev;
        m_Rect->SetAnchoredPosition({m_Rect->AnchoredPosition().x, target});
        bool refill = true;
        // With 6 live cells, 10 elements are always laid out again with filling switched on, while
        // 20 are laid out again only if the count has not grown since it was last stored.
        if (2 * LiveCount() < count)
            refill = nLastCount >= count && nLastCount > 0;
        else
            bUpdateOnSet = true;
        if (refill) {
            m_PrevPos = 0;
            m_CurrentIndex = 0;
            bInitIndex = false;
            oFirstRect = nullptr;
            Data(core::Var(m_Datas));
        }
        UpdateShow(false);
        // Filling may have changed the content height, so the end position is worked out again.
        if (toEnd && ContentHeight() > nViewHeight)
            m_Rect->SetAnchoredPosition({m_Rect->AnchoredPosition().x, ContentHeight() - nViewHeight});
    }
    nLastCount = count;
}

}  // namespace tarvix::ui
