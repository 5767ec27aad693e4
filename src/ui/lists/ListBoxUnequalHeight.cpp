/*
 * Lays out a vertical list whose lines differ in height, working from a table of measured heights.
 * Data measures the elements, which sets the content size and the number of live cells; UpdateShow
 * then recycles cells against those heights as the content scrolls. Scrolling down takes m_PrevPos
 * below zero and stacks the height of each line that leaves, for use on the way back. Filling a
 * cell runs script hooks that may reassign the data, so the loops that fill cells stop once the
 * generation changes.
 */
#include "ui/lists/ListBoxUnequalHeight.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"
#include "shell/util/Util.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ListBoxUnequalHeight, "ListBoxUnequalHeight", LuaListBox)

void ListBoxUnequalHeight::OnInit() {
    LuaListBox::OnInit();
    m_BufferNo = 3;
}

// The index is ignored because a position here depends on the heights above; calcItemHeight and
// moveItemToIndex set the real one.
void ListBoxUnequalHeight::InitItemPos(engine::RectTransform* cell, int32_t) {
    if (cell) cell->SetAnchoredPosition({0, 0});
}

void ListBoxUnequalHeight::clearCache() {
    ListBox::clearCache();
    dicFreeHeight.clear();
}

void ListBoxUnequalHeight::Data(core::Var data) {
    m_Datas = core::Ref<core::ListBase>(dynamic_cast<core::ListBase*>(data.AsObject()));
    // The bump comes before the early return, so a pass still running over the old data stops even
    // when the new data is only stored.
    BumpGeneration();
    if (!bAwakeInit || !bRandomHeight) return;
    const core::Ref<ListBoxUnequalHeight> keep(this);
    if (DataCount() > 0) {
        m_BufferNo = 5;
        return RandomHeightData();
    }
    // Null or empty data sends the live cells to the pool, last first, unless the generation moves
    // on meanwhile.
    const uint64_t generation = Generation();
    while (LiveCount() > 0 && Generation() == generation) removeItem(LiveCount() - 1);
}

void ListBoxUnequalHeight::RandomHeightData() {
    const uint64_t generation = Generation();
    for (int32_t i = 0; i < DataCount() && Generation() == generation; ++i) calcItemHeight(i);
    if (Generation() != generation) return;
    // Measuring can create displayCount + m_BufferNo cells even for short data, so the surplus is
    // trimmed. With displayCount 4 and a buffer of 5, 30 elements keep 9 cells and 6 elements keep
    // 6.
    const int32_t wanted = displayCount + m_BufferNo;
    if (wanted < DataCount()) return CreateCellsUpTo(wanted);
    while (LiveCount() > DataCount() && Generation() == generation) removeItem(LiveCount() - 1);
    CreateCellsUpTo(DataCount());
}

float ListBoxUnequalHeight::HeightAbove(int32_t index) {
    if (dicHeight.empty() || index <= 0) return 0;
    // Builds running sums over the ordered map: heights 40 and 60 give 0, 40, 100, where the extra
    // last entry is the total. An index without a height adds nothing, and one past the end is
    // clamped to the total.
    if (m_heightAbove.empty()) {
        const int32_t last = dicHeight.rbegin()->first;
        m_heightAbove.resize(static_cast<size_t>(last) + 2);
        float sum = 0;
        auto measured = dicHeight.begin();
        for (int32_t k = 0; k <= last + 1; ++k) {
            m_heightAbove[static_cast<size_t>(k)] = sum;
            if (measured != dicHeight.end() && measured->first == k)
                sum += static_cast<float>((measured++)->second);
        }
    }
    return m_heightAbove[std::min(static_cast<size_t>(index), m_heightAbove.size() - 1)];
}

void ListBoxUnequalHeight::calcItemHeight(int32_t index) {
    CreateBaseCell();
    CreateCellsUpTo(displayCount + m_BufferNo);
    const int32_t position = index - m_CurrentIndex;
    const bool live = position >= 0 && position < LiveCount();
    const core::Ref<engine::RectTransform> cell = live ? m_InstantiateItems[position] : m_Cell;
    if (!engine::EngineObject::IsAlive(cell.get())) return;
    const core::Ref<engine::GameObject> object(cell->GetGameObject());
    if (live) object->SetActive(true);
    onUpdateItem(index, object.get(), DataAt(index), !live);
    if (live) cell->SetAnchoredPosition({0, -HeightAbove(index)});
    // A known height is counted once: the cell has been refilled, but the sums stay as they are.
    if (dicHeight.contains(index)) return;
    if (cell->ChildCount() == 0) {
        shell::Util::LogError("calcItemHeight itemTempChildCount == 0");
        return;
    }
    const auto* child = dynamic_cast<const engine::RectTransform*>(cell->GetChild(0));
    const core::Rect area = child ? child->GetRect() : core::Rect();
    dicHeight[index] = static_cast<int32_t>(area.height);
    m_heightAbove.clear();
    nMaxHeightTemp += area.height;
    if (m_Rect) m_Rect->SetSizeDelta({area.width, nMaxHeightTemp});
    // In a view 100 high, heights 40, 50 and 30 sum to 40, 90 and 120, so displayCount ends at 2.
    if (nMaxHeightTemp <= SizeOf(m_ScrollRectRect.get()).y) ++displayCount;
}

void ListBoxUnequalHeight::moveItemToIndex(int32_t index, engine::RectTransform* item) {
    ListBox::updateItem(index, item, false);
    if (engine::EngineObject::IsAlive(item)) item->SetAnchoredPosition({0, -HeightAbove(index)});
}

void ListBoxUnequalHeight::UpdateShow(bool) {
    if (!m_Datas || !m_Rect) return;
    const core::Ref<ListBoxUnequalHeight> keep(this);
    const uint64_t generation = Generation();
    const float p = -m_Rect->AnchoredPosition().y, line = CellRect().y;
    float threshold = 2 * line, end = 0;
    if (LiveCount() >= 2) {
        // Two lines must have scrolled past before one moves: with 40 and 60 in front and
        // m_PrevPos 0, p = -120 is below -100, so the first cell moves and m_PrevPos becomes -40;
        // then -80 is not below -100 and the loop ends.
        threshold = CellHeight(m_InstantiateItems[0].get()) + CellHeight(m_InstantiateItems[1].get());
        end = direction == Direction::Vertical ? nMaxHeightTemp - SizeOf(m_ScrollRectRect.get()).y : 0;
    } else {
        end = LuaListBox::MaxPrevPos();
    }
    while (p - m_PrevPos < -threshold && Generation() == generation && LiveCount() > 0) {
        if (-end >= m_PrevPos) return;
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems.front();
        const float height = bRandomHeight ? CellHeight(cell.get()) : line;
        m_PrevPos -= height;
        RotateCells(1, true);
        moveItemToIndex(LiveCount() + m_CurrentIndex, cell.get());
        ++m_CurrentIndex;
        if (bRandomHeight) dicFreeHeight.push_back(height);
    }
    const float back = bRandomHeight && !dicFreeHeight.empty() ? dicFreeHeight.back() : line;
    while (p - m_PrevPos > -back && std::round(m_PrevPos) < 0 && Generation() == generation) {
        m_PrevPos += back;
        if (--m_CurrentIndex < 0) {
            m_CurrentIndex = 0;
            return;
        }
        if (LiveCount() == 0) return;
        RotateCells(1, false);
        const core::Ref<engine::RectTransform> cell = m_InstantiateItems.front();
        moveItemToIndex(m_CurrentIndex, cell.get());
        if (bRandomHeight && !dicFreeHeight.empty()) dicFreeHeight.pop_back();
    }
}

void ListBoxUnequalHeight::SetIndex(int32_t nIndex) {
    if (nIndex < 0 || nIndex >= DataCount() || !m_Rect) return;
    const core::Ref<ListBoxUnequalHeight> keep(this);
    const uint64_t generation = Generation();
    // Stops where the last displayCount elements remain: with 20 elements and displayCount 4,
    // index 18 takes 16 steps.
    const int32_t steps = std::min(nIndex, DataCount() - displayCount);
    // Counted from the top, also on a list that is already scrolled.
    m_Rect->SetAnchoredPosition({m_Rect->AnchoredPosition().x, 0});
    UpdateShow(true);
    for (int32_t k = 0; k < steps && Generation() == generation; ++k) {
        const auto found = dicHeight.find(k);
        const float height = found != dicHeight.end() ? static_cast<float>(found->second) : 0;
        m_Rect->SetAnchoredPosition({m_Rect->AnchoredPosition().x, m_Rect->AnchoredPosition().y + height});
        UpdateShow(true);
    }
}

}  // namespace tarvix::ui
