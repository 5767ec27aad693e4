// ListBox: the recycling list and grid: a page of live cells over a data list of any length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/List.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/ScriptBehaviour.hpp"
#include "platform/uikit/PointerHandler.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "shell/pools/TUSObjectPool.hpp"
#include "ui/lists/ListBoxUpdate.hpp"

namespace tarvix::ui {

class LuaListItem;

// Sits on the content rectangle of a scroll view (the nearest one above is the viewport). Cells are
// clones of the template `m_Cell`; live ones are in display order, position i showing data index
// k × m_CurrentIndex + i (k cells per line); idle ones wait in the pool. A data assignment creates
// cells over several frames under a time or count budget; afterwards each frame moves whole lines
// that left one end to the other and refills them. The hooks do nothing here; the script list box
// overrides them. A hook that reassigns or clears the data, or destroys the list, ends the pass that
// called it. Main thread only.
class ListBox : public engine::ScriptBehaviour, public uikit::PointerHandler {
    TARVIX_OBJECT(ListBox)

public:
    enum class Direction : int32_t { Horizontal = 0, Vertical = 1 };

    ListBox() = default;

    // The three pointer handlers: down, release (reports the pressed cells first) and click.
    virtual void OnPointerClick(core::Ref<uikit::PointerEventData> eventData);
    virtual void OnPointerDown(core::Ref<uikit::PointerEventData> eventData);
    virtual void OnPointerUp(core::Ref<uikit::PointerEventData> eventData);

    virtual void OnInit();
    // Cells per line: columns for a vertical list, rows for a horizontal one.
    virtual int32_t GetPageScale();
    // Stores the data (anything but an indexable list as null) and starts filling.
    virtual void Data(core::Var data);
    virtual void InitItemPos(engine::RectTransform* cell, int32_t index);
    // How far the first live line may start along the axis.
    virtual float MaxPrevPos();
    virtual void clearCache();
    // The recycling of one frame.
    virtual void UpdateShow(bool bUpdateForce);
    virtual void updateItem(int32_t index, engine::RectTransform* itemRect, bool bMove);
    virtual void onCreateItem(engine::GameObject* item);
    virtual void onDestroyItem(engine::GameObject* item);
    virtual void onUpdateItem(int32_t index, engine::GameObject* item, core::Var data, bool bNoUpdate);
    virtual void onClickItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData);
    virtual void onDownItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData);
    virtual void onUpItem(int32_t index, engine::GameObject* item, core::Var oldData, core::Var newData);
    virtual void onSetSelectItem(engine::GameObject* item, bool bState);
    virtual void OnCreateDone();

    // Makes `rect` the template and deactivates it.
    void SetCellTransform(engine::RectTransform* rect);
    // The per-frame step, run by the driver.
    void UpdateList();
    void CalcBound();
    void SetToBegin();
    void SetToBeginScroll();
    void setFirstRowIndex(int32_t index);
    void setFirstItemIndex(int32_t index);
    void FreshData();
    void FreshFixCountData();
    LuaListItem* GetLuaListItemByIndex(int32_t index) const;
    core::Ref<core::List<core::Ref<LuaListItem>>> GetLuaListItems() const;
    void SetSelfShowOnCreate(bool bUseSelf, bool b);
    void SetStepCountCreateLimit(bool bUse, uint32_t num);
    // Takes a cell from the pool or clones the template and appends it; false when neither yields one.
    bool createItem(int32_t index);
    // The list's own frame step does nothing: the driver on the parent steps it.
    void Update() override {}

    // Derived values.
    core::Vector2 CellRect() const;
    float CellScale() const;
    float CellScaleWithGap() const;
    float DirectionPos() const;
    float scale() const { return direction == Direction::Vertical ? -1.0f : 1.0f; }
    core::Vector2 InstantiateSize();
    void SetInstantiateSize(const core::Vector2& size) { m_InstantiateSize = size; }
    int32_t InstantiateCount();
    int32_t PageCount() const;

    // Destroys the idle cells and drops the pool's contents, the stopwatch and the view rectangle.
    void OnDestroy() override;

    bool HandlesPointer(uikit::PointerEventKind kind) const override;
    void OnPointerEvent(uikit::PointerEventKind kind, uikit::PointerEventData& data) override;

    // Scene settings.
    core::Ref<engine::RectTransform> m_Cell;  // template cell; null allowed until a cell is needed
    core::Vector2 m_Page;                     // visible page: x rows, y columns
    core::Vector2 m_InitPage;                 // page sizing a content shorter than a page
    Direction direction = Direction::Horizontal;
    core::Vector2 m_Gap;     // between columns (x) and rows (y)
    int32_t m_BufferNo = 2;  // lines beyond the page along the axis

    std::vector<core::Ref<engine::RectTransform>> m_InstantiateItems;  // live cells in display order
    core::Ref<core::ListBase> m_Datas;                                 // null without data
    float m_PrevPos = 0;              // scroll offset at which the first live line starts
    int32_t m_CurrentIndex = 0;       // line number of the first live line
    core::Vector2 m_InstantiateSize;  // live rows and columns; (0, 0) derives them from the page
    shell::TUSObjectPool<engine::RectTransform> pool{true};  // idle cells
    bool IsImmeUpdate = false;                               // for scripts; read by nothing
    int32_t nOldSelectIndex = 0;                             // data index of the selected cell
    core::Ref<uikit::ScrollRect> m_ScrollRect;
    core::Ref<engine::RectTransform> m_ScrollRectRect;
    core::Ref<engine::RectTransform> m_Rect;  // the list's own rectangle: the content
    int32_t m_nCenterState = 0;               // sizing of data shorter than a page: 0, 1 or 2
    bool bAwakeInit = false;
    core::Ref<ListBoxUpdate> listUpdate;
    bool bIsRight2Left = false;
    bool bSelfShowListOnCreate = true;
    bool bUseSelfShowListFiled = false;  // name kept for compatibility with the scripts
    bool bUseStepCreateCount = false;    // budget creation by count instead of time
    core::Vector3 tInitPos;              // scroll view position at the first assignment; read by nothing
    bool bCreateIng = false;             // the first assignment is still creating cells
    float nDelayBreakTime = 5;           // creation budget per frame, milliseconds
    std::optional<double> swTime;        // when the creation step began, seconds of the engine clock
    bool bFirstInit = true;
    bool bStartItem = false;                  // an assignment is in progress
    int32_t nStartSetDataIndex = 0;           // next cell position to fill during an assignment
    uint32_t nStepCreateCount = 2;            // cells per frame in step mode
    std::vector<int32_t> CacheDownItemIndex;  // cells pressed since the last release

    static inline int32_t nListBoxStaticBreakTime = 5;  // for scripts; read by nothing
    static inline bool bShowListOnCreate = true;        // the shared show-on-create default

protected:
    void Awake() override;

    // Number of data elements (0 without data).
    int32_t DataCount() const { return m_Datas ? m_Datas->Count() : 0; }
    // The element at `index`, null outside the data.
    core::Var DataAt(int32_t index) const;
    int32_t LiveCount() const { return static_cast<int32_t>(m_InstantiateItems.size()); }
    // Changes when the data is reassigned or cleared or the list is destroyed: a pass that calls
    // scripts stops when it changed during a call.
    uint64_t Generation() const { return m_generation; }
    void BumpGeneration() { ++m_generation; }
    // The anchored position of the cell that shows data index `index`.
    core::Vector2 getPosByIndex(int32_t index) const;
    // Takes the cell at `index` out into the pool.
    void removeItem(int32_t index);
    // Moves the first `count` live cells to the end, or the last `count` to the front, in order.
    void RotateCells(int32_t count, bool toEnd);
    // Refills cells from position `from` to the end with data index i + k × ci, without moving them.
    void FillFrom(int32_t from);
    // The content's size or the scroll view's, (0, 0) when it is missing.
    static core::Vector2 SizeOf(const engine::RectTransform* rect);
    // The template's size: its size delta, (0, 0) without a template.
    core::Vector2 TemplateSize() const;
    void SetContentAxisPosition(float value);
    // Places every live cell i with InitItemPos.
    void PlaceAllCells();
    // Creates cells at the end until there are `count` (or no cell can be made).
    void CreateCellsUpTo(int32_t count);
    // Destroys the object of every idle cell, emptying the pool.
    void DestroyIdleCells();
    // Detaches and destroys every child of `transform`, one at a time.
    static void DestroyChildren(engine::Transform& transform);
    // Lines that `count` elements fill at `perLine` a line; 0 for no line size.
    static int32_t LinesFor(int32_t count, int32_t perLine) {
        return perLine > 0 ? (count + perLine - 1) / perLine : 0;
    }
    // The height of a live cell, 0 for none.
    static float CellHeight(const engine::RectTransform* cell);
    static void SetAnchorsAndPivot(engine::RectTransform& rect, const core::Vector2& point);

private:
    void StartAssignment();
    void CreationStep();
    void FinishAssignment();
    void SetBound(float rows, float columns);
    void SetMinimumBound();
    // Reports the pressed cells to onUpItem.
    void ReleasePressedCells();
    void HitTest(uikit::PointerEventData* eventData, int32_t kind);
    bool CreationBudgetSpent(uint32_t created) const;

    bool m_hiddenOnCreate = false;  // the first assignment hid the list
    uint64_t m_generation = 0;      // see Generation
};

}  // namespace tarvix::ui
