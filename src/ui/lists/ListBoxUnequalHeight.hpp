// ListBoxUnequalHeight: a vertical script list that measures every element's height once, when its
// data is assigned, and keeps the heights by data index.
#pragma once

#include <map>
#include <vector>

#include "ui/lists/LuaListBox.hpp"

namespace tarvix::ui {

// An element is measured by filling a live cell (or the template) and reading the height of its
// first child. One cell per line; data is assigned at once after initialisation (earlier it is only
// stored); cells recycle one at a time. Main thread only.
class ListBoxUnequalHeight final : public LuaListBox {
    TARVIX_OBJECT(ListBoxUnequalHeight)

public:
    ListBoxUnequalHeight() = default;

    void OnInit() override;
    int32_t GetPageScale() override { return 1; }
    void Data(core::Var data) override;
    void InitItemPos(engine::RectTransform* cell, int32_t index) override;
    void clearCache() override;
    void UpdateShow(bool bUpdate) override;
    // The heights come from the elements: an item size changes nothing.
    void SetItemSize(float, float) override {}
    void SetShowIndex(int32_t nIndex) override { SetIndex(nIndex); }

    // Measures every element and sizes the live cells.
    void RandomHeightData();
    // Scrolls from the top down past the elements before `nIndex`.
    void SetIndex(int32_t nIndex);

    bool bRandomHeight = true;             // off, every line is CellRect high
    std::map<int32_t, int32_t> dicHeight;  // measured height by data index, truncated
    std::vector<float> dicFreeHeight;      // heights of the cells moved forward, last on top
    int32_t displayCount = 0;              // elements whose heights fit in the view so far
    float nMaxHeightTemp = 0;              // sum of the measured heights: the content height

private:
    void calcItemHeight(int32_t index);
    void moveItemToIndex(int32_t index, engine::RectTransform* item);
    // Sum of the measured heights of the elements before `index`.
    float HeightAbove(int32_t index);

    std::vector<float> m_heightAbove;  // HeightAbove by index, made when asked after a measurement
};

}  // namespace tarvix::ui
