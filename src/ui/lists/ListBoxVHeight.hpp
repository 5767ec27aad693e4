// ListBoxVHeight: a vertical script list of cells of different heights, each height kept in its
// element's script table.
#pragma once

#include <optional>

#include "bridge/handles/LuaTable.hpp"
#include "ui/lists/LuaListBox.hpp"

namespace tarvix::ui {

// One cell per line, stacked by the sum of the heights before it. An element (a script table) keeps
// "nRealHeight" (the measured height), "bSetHeight" (true while that height holds) and
// "bDefaultHeight" (its height is counted in the content height); a cell is measured after the
// script filled it. Data is assigned at once; cells recycle one at a time. The sum of all heights is
// taken once after an assignment and kept up to date by the list's own measurements, so a script
// that writes "nRealHeight" itself assigns the data again. Main thread only.
class ListBoxVHeight final : public LuaListBox {
    TARVIX_OBJECT(ListBoxVHeight)

public:
    ListBoxVHeight();

    void OnInit() override;
    int32_t GetPageScale() override { return 1; }
    void Data(core::Var data) override;
    void InitItemPos(engine::RectTransform* cell, int32_t index) override;
    float MaxPrevPos() override;
    void UpdateShow(bool bUpdateForce) override;
    void updateItem(int32_t index, engine::RectTransform* itemRect, bool bUpdate) override;
    void SetShowIndex(int32_t nIndex) override;

    // `_nDefaultItemHeight` when positive, else the template's height (then stored), else 106.
    float nDefaultItemHeight();
    // Measures the cell of element `index` unless the element holds a height; with `bChangeSize` the
    // content grows by what the element adds.
    void UpdateScrollSize(int32_t index, engine::RectTransform* itemRect, bool bChangeSize);

    int32_t displayCount = 10;  // cells that fill the view
    float nViewHeight = 689;    // the scroll view's height once initialised
    float _nDefaultItemHeight = 0;
    bool bUpdateOnSet = true;  // fill and measure the live cells during an assignment
    int32_t nLastCount = 0;    // element count at the last assignment or show request
    bool bDirty = false;       // the data shrank at the end: the next frame shows the last element
    bool bInitIndex = false;   // this assignment fixed the first live index
    core::Ref<engine::RectTransform> oFirstRect;  // the first live cell

private:
    core::Ref<bridge::LuaTable> ElementAt(int32_t index) const;
    // The element's height: its parsed "nRealHeight", else the default height.
    float HeightOf(const bridge::LuaTable* element);
    float SumOfHeights(int32_t count);
    // The sum of all elements' heights.
    float TotalHeight();
    void SetContentHeight(float height);
    float ContentHeight() const { return m_Rect ? m_Rect->SizeDelta().y : 0; }
    // Creates cells until the view is covered, by the default height.
    void CoverView();

    std::optional<float> m_totalHeight;  // see TotalHeight; none until taken after an assignment
};

}  // namespace tarvix::ui
