// The recycling list box driven from scripts: cell counts, step creation, pointer events, item
// handles, failing handlers and handlers that pull the list away from under its own pass.
#include <gmock/gmock.h>

#include "list_fixture.hpp"
#include "ui/lists/LuaListBox.hpp"
#include "ui/lists/LuaListItem.hpp"

namespace tarvix::ui {
namespace {

// A list with an item size of 100 x 100 on the view (a page of 4 rows of 3) that counts its events:
// created, pooled, refilled and done, the others in `events` as "code:index".
constexpr const char* kCountingList = R"(
    function newData(n)
        local data = ListData()
        for i = 1, n do data:Add({id = i - 1}) end
        return data
    end
    function makeList(kind)
        events, created, pooled, refilled, done = {}, 0, 0, 0, 0
        list = content:AddComponent(kind)
        list:SetEventHandle(function(code, item, index, a, b, c)
            if code == 999 then created = created + 1
            elseif code == 8888 then pooled = pooled + 1
            elseif code == 9999 then refilled = refilled + 1
            elseif code == 5 then done = done + 1
            else events[#events + 1] = code .. ':' .. index end
        end)
        list:SetItemSize(100, 100)
        return list
    end
    function counts() return created .. ' ' .. pooled .. ' ' .. refilled .. ' ' .. done end
)";

// Each test works on one script state: `makeList` sets the globals `events`, `created`, `pooled`,
// `refilled` and `done` back to empty or zero and replaces `list`, so counts read through
// `counts()` start afresh with each list. A test that sets its own event handle after `makeList`
// replaces the counting one, and those globals then change only if its own handler changes them.
class ListBoxScript : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        ASSERT_TRUE(script(kCountingList));
    }
    // Looks the component up at each call instead of keeping a pointer, so it follows lists that a
    // test destroys and adds again. After a destruction it can be null, which the clean-up of the
    // handler test checks for.
    LuaListBox* List() const { return content->GetGameObject()->GetComponent<LuaListBox>(); }
    // Counts the cells now showing data. Idle cells in the pool are not among them, although they
    // are still children of the content.
    int Live() const { return static_cast<int>(List()->m_InstantiateItems.size()); }
};

// A page is 4 rows of 3, so 12 cells, and the list keeps two lines more than that: (4 + 2) x 3 =
// 18. The counts add up over the whole test, because `makeList` runs only once.
TEST_F(ListBoxScript, APageOfFourByThreeKeepsEighteenCellsAndAShortListPoolsWhatItNoLongerNeeds) {
    ASSERT_TRUE(script("makeList('LuaListBox') list:Data(newData(100))"));
    frames(1);
    expectCases({{"return list.InstantiateCount", "18"},
                 {"return list.PageCount", "12"},
                 {"return counts()", "18 0 18 1"},
                 {"return list:GetLuaListItems().Count", "18"},
                 {"return list:GetLuaListItemByIndex(17).IndexInData", "17"},
                 {"return list:GetLuaListItemByIndex(18) == nil", "true"}});
    EXPECT_EQ(Live(), 18);
    ASSERT_TRUE(script("list:Data(newData(5))"));
    frames(1);
    EXPECT_EQ(Live(), 5);
    // Going from 18 elements shown to 5 pools 13 cells and refills the 5 that stay, so refills go
    // from 18 to 23.
    expectCases({{"return counts()", "18 13 23 2"}});
    ASSERT_TRUE(script("list:Data(newData(2))"));
    frames(1);
    EXPECT_EQ(Live(), 2);
    expectCases({{"return counts()", "18 16 25 3"}});
    ASSERT_TRUE(script("list:Data(newData(7))"));  // idle cells come back from the pool
    frames(1);
    EXPECT_EQ(Live(), 7);
    // The five cells taken from the pool raise the creation event again, 18 + 5 = 23, so `created`
    // counts cells put to use and not objects made. All 7 live cells are refilled, 25 + 7 = 32.
    expectCases({{"return counts()", "23 16 32 4"}});
    EXPECT_EQ(content->GetTransform()->ChildCount(), 18);  // idle cells stay children of the list
}

TEST_F(ListBoxScript, StepModeCreatesTwoCellsAFrameAndFinishesOnce) {
    ASSERT_TRUE(script("makeList('LuaListBox') list:SetStepCountCreateLimit(true, 2) list:Data(newData(7))"));
    // Two cells a frame for 7 elements give 2, 4, 6 and then the one left over. The fifth frame
    // adds no cell but is the one that reports the end, so `done` lags one frame behind the last
    // cell.
    const int expected[] = {2, 4, 6, 7, 7};
    for (int frame = 0; frame < 5; ++frame) {
        frames(1);
        EXPECT_EQ(Live(), expected[frame]) << "frame " << frame;
        expectCases({{"return done", frame < 4 ? "0" : "1"}});
    }
    // Further frames must not raise the finished event again or refill anything.
    frames(3);
    expectCases({{"return counts()", "7 0 7 1"}});
}

TEST_F(ListBoxScript, PressReleaseAndClickReportTheCellAndDeselectTheOldOneOnce) {
    ASSERT_TRUE(script(R"(
        makeList('LuaListBox') list:Data(newData(30)) list:SetInitSelectItemIndex(4)
        selects = {}
        list:SetItemCreateHandle(function(item)
            item:SetSelectHandle(function(...) selects[#selects + 1] = select('#', ...) .. tostring(...) end)
        end)
    )"));
    frames(2);
    Tap(ListFixture::ViewPoint({150, 150}));  // row 1, column 1: data index 4, already the selected one
    expectCases({{"return table.concat(events, ' ')", "2:4 3:4 4:4"}, {"return #selects", "0"}});
    Tap(ListFixture::ViewPoint({50, 250}));  // row 2, column 0: index 6
    // The handler records its argument count and first value, so "1false" stands for a single call
    // with just `false`. Over both taps it is the only call: the tap on the cell already selected
    // makes none, and the newly selected cell gets no call with `true`.
    expectCases({{"return table.concat(events, ' ')", "2:4 3:4 4:4 2:6 3:6 4:6"},
                 {"return table.concat(selects, ' ')", "1false"}});
}

TEST_F(ListBoxScript, AFirstLiveLineNeverGoesBelowZeroWhenScrollingBackPastTheTop) {
    ASSERT_TRUE(script("makeList('LuaListBox') list:Data(newData(100))"));
    frames(1);
    // The positions go down, further down, back up, past the top and to rest, so lines are
    // recycled in both directions. At -80 the floor gives -1, which the bound below raises to 0.
    for (float y : {350.0f, 720.0f, 240.0f, -80.0f, 0.0f}) {
        content->SetAnchoredPosition({0, y});
        frames(1);
        const int32_t line = List()->GetCurrentIndex();
        EXPECT_GE(line, 0);
        EXPECT_LE(line, std::max(0, static_cast<int>(std::floor(y / 100))));
        const auto* first = List()->m_InstantiateItems.front()->GetGameObject()->GetComponent<LuaListItem>();
        EXPECT_EQ(first->IndexInData, 3 * line) << "at " << y;
    }
    EXPECT_EQ(List()->GetCurrentIndex(), 0);
}

// The hit test compares cell rectangles with the pointer in the content's own space, so a short list
// centred by SetInCenter(2) (its content pivoted at its middle) still reports the cell under the pointer.
TEST_F(ListBoxScript, TheCellUnderThePointerIsReportedForEveryCentring) {
    for (int state : {0, 1, 2}) {
        ASSERT_TRUE(script("makeList('LuaListBox') list:SetInCenter(" + std::to_string(state) +
                           ") list:Data(newData(6))"));
        frames(2);
        // Element 4 of 6 sits in the second row and middle column. The tap goes to the midpoint of
        // two opposite world corners, so it lands on the cell wherever the centring has put it.
        const engine::RectTransform* cell = List()->m_InstantiateItems[4].get();
        const auto corners = cell->GetWorldCorners();
        Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        expectCases({{"return table.concat(events, ' ')", "2:4 3:4 4:4"}});
        // The next round adds a new list to the same content, so the old one has to go first.
        // Otherwise `List()` could find the old component.
        engine::EngineObject::DestroyImmediate(List());
        frames(1);
    }
}

TEST_F(ListBoxScript, ItemUpdateSeesThePreviousIndexAndTheRefillEventTheNewOne) {
    ASSERT_TRUE(script(R"(
        seen = {}
        makeList('LuaListBox')
        list:SetItemCreateHandle(function(item)
            item:SetUpdateHandle(function(it, index, data, noUpdate, selected)
                seen[#seen + 1] = 'u' .. it.IndexInData .. '>' .. index .. tostring(selected)
            end)
        end)
        list:SetEventHandle(function(code, item, index)
            if code == 9999 then seen[#seen + 1] = 'e' .. item.IndexInData end
        end)
        list:Data(newData(2))
    )"));
    frames(1);
    // For each cell the update function runs first, while `IndexInData` still holds the old value
    // (0 for a new cell), and the refill event follows with the new one. Hence "u0>1" and then
    // "e1" for the second cell. The first is passed as selected without any selection having been
    // set.
    expectCases({{"return table.concat(seen, ' ')", "u0>0true e0 u0>1false e1"}});
}

TEST_F(ListBoxScript, AnItemSizeGivenBeforeInitialisationAppliesThenAndTheSameSizeAgainDoesNothing) {
    // With the object inactive the added list is not initialised yet, so the item size has to be
    // kept until activation, when the template appears.
    content->GetGameObject()->SetActive(false);
    ASSERT_TRUE(script("early = content:AddComponent('LuaListBox') early:SetItemSize(150, 50)"));
    EXPECT_EQ(List()->m_Cell, nullptr);
    content->GetGameObject()->SetActive(true);
    ASSERT_NE(List()->m_Cell, nullptr);
    EXPECT_EQ(List()->m_Cell->SizeDelta(), core::Vector2(150, 50));
    // The page is rows, then columns: 400 / 50 = 8 and 300 / 150 = 2.
    EXPECT_EQ(List()->m_Page, core::Vector2(8, 2));
    // A marker size set behind the list's back: if the repeated calls applied the item size again,
    // the template would return to 150 x 50.
    List()->m_Cell->SetSizeDelta({10, 10});
    ASSERT_TRUE(script("early:SetItemSize(150, 50) early:SetGap(0, 0)"));
    EXPECT_EQ(List()->m_Cell->SizeDelta(), core::Vector2(10, 10));
}

TEST_F(ListBoxScript, AReleaseReportsThePressedCellWithoutCallingTheClickFunction) {
    ASSERT_TRUE(script(R"(
        clicks, ups = 0, 0
        makeList('LuaListBox')
        list:SetItemCreateHandle(function(item) item:SetClickHandle(function() clicks = clicks + 1 end) end)
        list:Data(newData(30))
    )"));
    frames(1);
    const core::Vector2 cell = ListFixture::ViewPoint({50, 50});
    uikit::PointerDriver::Down(kFinger, cell);
    uikit::PointerDriver::Move(kFinger, {cell.x, cell.y + 40});  // a drag: the release clicks nothing
    uikit::PointerDriver::Up(kFinger, {cell.x, cell.y + 40});
    // Press and release both name cell 0, the one pressed, and no click event (code 4) follows, as
    // the pointer has moved 40 in between.
    expectCases({{"return table.concat(events, ' ')", "2:0 3:0"}, {"return clicks", "0"}});
}

TEST_F(ListBoxScript, AFailingHandlerIsLoggedLeavesTheStackAndTheListGoesOn) {
    ASSERT_TRUE(script(R"(
        makeList('LuaListBox')
        list:SetEventHandle(function(code) if code == 9999 then error('refill broke') end created = created + 1 end)
        list:Data(newData(20))
    )"));
    // The stack height is taken before the frame that runs the handlers, so an error value or
    // handler left behind by a failed call would show as a difference.
    const int top = lua_gettop(state->L());
    frames(1);
    EXPECT_EQ(lua_gettop(state->L()), top);
    EXPECT_EQ(Live(), 18);
    // The handler raises its error before the increment, so refills add nothing. The 18 failures
    // stop neither the creation of the other cells nor the finished event.
    expectCases({{"return created", "19"}});  // 18 creations and the finished assignment
    const std::vector<std::string> errors = logged(engine::LogType::Error);
    EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr("refill broke")));
}

// A handler that destroys the list, clears its data or hands it new data ends the pass that called
// it: no cell or element is read after it is gone (the sanitizer builds check).
TEST_F(ListBoxScript, AHandlerThatPullsTheListAwayEndsThePassSafely) {
    const std::vector<std::string> actions = {
        "list:ClearList()", "list:Data(newData(3))", "list:Data(nil)", "Engine.Object.Destroy(list)",
        "Engine.Object.DestroyImmediate(list)",
        // the script's last hold on the list goes while the list is still in its pass
        "local l = list list = nil Engine.Object.DestroyImmediate(l) l = nil collectgarbage() "
        "collectgarbage()"};
    for (const std::string& action : actions) {
        // The two codes reach different passes: 9999 fires while the first frame fills cells, 4 in
        // the click of a tap. `fired` lets the action run just once; without it, handing over new
        // data from a refill would cause more refills and call itself again.
        for (const char* code : {"9999", "4"}) {
            SCOPED_TRACE(action + " on " + code);
            ASSERT_TRUE(script(std::string("makeList('LuaListBox') list:Data(newData(40)) fired = false ") +
                               "list:SetEventHandle(function(code) if code == " + code +
                               " and not fired then fired = true " + action + " end end)"));
            frames(1);
            Tap(ListFixture::ViewPoint({50, 50}));
            // After the action the scroll, two frames and a second tap drive whatever is left, be
            // it a list with new data, an empty one or none.
            content->SetAnchoredPosition({0, 520});
            frames(2);
            Tap(ListFixture::ViewPoint({50, 50}));
            expectCases({{"return fired", "true"}});
            // One action sets the global `list` to nil and others destroy the component, so the
            // script's handle is fetched again before cleaning up.
            ASSERT_TRUE(script("list = content:GetComponent('LuaListBox')"));
            if (LuaListBox* list = List()) engine::EngineObject::DestroyImmediate(list);
            // Cells can outlive their list as children of the content. Each removal moves the next
            // child to index 0, so the loop counts down but takes the first one each time.
            for (int i = content->GetTransform()->ChildCount(); i > 0; --i)
                engine::EngineObject::DestroyImmediate(content->GetTransform()->GetChild(0)->GetGameObject());
            content->SetAnchoredPosition({0, 0});
            frames(1);
        }
    }
}

// The jump's limit counts the lines the content holds (⌈C ÷ k⌉), so the last element of a grid shows
// at the content's end instead of past it.
TEST_F(ListBoxScript, AJumpNearTheEndOfAGridStopsAtTheContentsEnd) {
    struct Case {
        const char* setUp;
        int index;
        core::Vector2 position;
    };
    const Case cases[] = {
        {"", 19, {0, 300}},                           // 7 lines of 100 in a 400 high view
        {"", 4, {0, 100}},                            // within reach: the line itself
        {"list:SetHorizontalDire()", 19, {-200, 0}},  // 5 columns of 100 in a 300 wide view
        {"list:SetHorizontalDire()", 5, {-100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setUp) + " " + std::to_string(c.index));
        ASSERT_TRUE(script(std::string("list = content:AddComponent('LuaListBox') ") + c.setUp +
                           " list:SetItemSize(100, 100) list:Data(newData(20)) list:SetShowIndex(" +
                           std::to_string(c.index) + ")"));
        // No frame runs between the jump and this check, so the jump has to set the position at
        // once.
        EXPECT_EQ(content->AnchoredPosition(), c.position);
        engine::EngineObject::DestroyImmediate(List());
        content->SetAnchoredPosition({0, 0});
    }
}

TEST_F(ListBoxScript, DataWithoutATemplateIsKeptAndMakesNoCells) {
    // Added from C++ as the plain `ListBox` and given its page by hand, the list has data and a
    // page but no template to make cells from.
    auto* list = content->GetGameObject()->AddComponent<ListBox>().get();
    list->m_Page = {4, 3};
    ASSERT_TRUE(script("bare = content:GetComponent('ListBox') bare:Data(newData(9))"));
    frames(3);
    EXPECT_EQ(list->m_Datas->Count(), 9);
    EXPECT_TRUE(list->m_InstantiateItems.empty());
    EXPECT_FALSE(list->bStartItem);
    // Without a template the cell size falls back to 100 x 100, so size calculations still have a
    // usable value.
    EXPECT_EQ(list->CellRect(), core::Vector2(100, 100));
}

TEST_F(ListBoxScript, WithoutItemSizeAndGapThePageAdaptionKeepsThePage) {
    ASSERT_TRUE(script("list = content:AddComponent('LuaListBox')"));
    // A page that the view does not lead to, so a recalculation would show. Only the item size set
    // below replaces it, with 400 / 100 = 4 rows and 300 / 100 = 3 columns.
    List()->m_Page = {2, 5};
    ASSERT_TRUE(script("list:AdaptionRect() list:SetGap(0, 0)"));
    EXPECT_EQ(List()->m_Page, core::Vector2(2, 5));
    ASSERT_TRUE(script("list:SetItemSize(100, 100)"));
    EXPECT_EQ(List()->m_Page, core::Vector2(4, 3));
}

// A scene template without a script list item makes cells whose events are skipped.
TEST_F(ListBoxScript, CellsWithoutAScriptItemGetNoEvents) {
    engine::RectTransform* plain = Rectangle("plain", view, {100, 100});
    global("plain", core::Ref<engine::RectTransform>(plain));
    ASSERT_TRUE(script("makeList('LuaListBox') list:SetCellTransform(plain) list:Data(newData(30))"));
    frames(2);
    EXPECT_EQ(Live(), 18);
    Tap(ListFixture::ViewPoint({50, 50}));
    content->SetAnchoredPosition({0, 250});
    frames(1);
    // Creation, refill and tap events are about a cell's script item and are left out here. The
    // finished event concerns the list as a whole and still comes once.
    expectCases({{"return counts() .. ' ' .. #events", "0 0 0 1 0"},
                 {"return list:GetLuaListItemByIndex(0)", "nil"}});
    // Recycling itself does not depend on script items: at 250 the first live line is 2.
    EXPECT_EQ(List()->GetCurrentIndex(), 2);
}

TEST_F(ListBoxScript, AContentPivotedAtItsTopRightLaysCellsOutFromTheRight) {
    // Anchors and pivot are moved to the top right before the list is added, and the list then
    // reports `bIsRight2Left`.
    content->SetAnchorMin({1, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({1, 1});
    ASSERT_TRUE(script("makeList('LuaListBox') list:Data(newData(6))"));
    frames(1);
    expectCases({{"return list.bIsRight2Left", "true"}});
    // Columns run towards negative x, rows downwards as usual: cell 4 is in column 1 of row 1, at
    // (-100, -100).
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(List()->m_InstantiateItems[i]->AnchoredPosition(),
                  core::Vector2(-100.0f * float(i % 3), -100.0f * float(i / 3)));
}

TEST_F(ListBoxScript, TheTemplateStretchesAcrossTheViewOnlyWithoutAGapBetweenColumns) {
    struct Case {
        const char* setUp;
        float width;
    };
    // Three columns of 90 leave 30 of the 300 wide view unused. Without a gap the columns share it
    // and become 100 wide; with a gap of 4 they keep their 90. The last cell is checked too, since
    // it must have the template's width.
    for (const Case& c : {Case{"", 100}, Case{"list:SetGap(4, 0)", 90}}) {
        ASSERT_TRUE(script(std::string("list = content:AddComponent('LuaListBox') ") + c.setUp +
                           " list:SetItemSize(90, 100) list:Data(newData(9))"));
        frames(1);
        EXPECT_FLOAT_EQ(List()->m_Cell->SizeDelta().x, c.width) << c.setUp;
        EXPECT_FLOAT_EQ(List()->m_InstantiateItems.back()->SizeDelta().x, c.width) << c.setUp;
        engine::EngineObject::DestroyImmediate(List());
    }
}

// A horizontal list of 20 in rows of 4: 5 columns of 100, 200 beyond the 300 wide view.
TEST_F(ListBoxScript, AHorizontalListSnapsAndEndsByItsContentWidth) {
    ASSERT_TRUE(
        script("list = content:AddComponent('LuaListBox') list:SetHorizontalDire() "
               "list:SetItemSize(100, 100) list:Data(newData(20))"));
    expectCases({{"return list.MaxPrevPos", "200"}});
    const struct {
        float x;
        bool isBack;
        float snapped;
        bool end;
    } cases[] = {{-250, false, -200, true}, {-230, false, -200, true}, {-150, false, -200, true},
                 {-150, true, -100, false}, {-100, false, -200, true}, {20, true, 0, false}};
    // Forward goes to the next column edge, even when already on one (-100 to -200), and back to
    // the edge before (-150 to -100). Results are held between -200 and 0, so -250 and 20 come
    // back into range. `IsEnd` is true for exactly the cases that land on -200.
    for (const auto& c : cases) {
        content->SetAnchoredPosition({c.x, 0});
        ASSERT_TRUE(script(std::string("list:MoveToPageIndex(") + (c.isBack ? "true" : "false") + ")"));
        EXPECT_FLOAT_EQ(content->AnchoredPosition().x, c.snapped) << c.x;
        EXPECT_EQ(run("return list:IsEnd()"), c.end ? "true" : "false") << c.x;
    }
}

}  // namespace
}  // namespace tarvix::ui
