// The variable-height lists and the nested scroll tool from scripts: default heights, measured heights,
// jumps to the end, heights read back in any locale, and a drag inside a list nested in another view.
#include <gmock/gmock.h>

#include <locale>

#include "list_fixture.hpp"
#include "ui/lists/HeightText.hpp"
#include "ui/lists/ListBoxUnequalHeight.hpp"
#include "ui/lists/ListBoxVHeight.hpp"
#include "ui/lists/ScrollRectTool.hpp"

namespace tarvix::ui {
namespace {

// Elements {h = height}; every cell gets a child whose height, and the cell's own, follow the element.
constexpr const char* kSizedCells = R"(
    function sizedData(heights)
        local data = ListData()
        for i, h in ipairs(heights) do data:Add({h = h, id = i - 1}) end
        return data
    end
    function sizeCells(list)
        list:SetItemCreateHandle(function(item)
            local child = Engine.GameObject('body', Engine.RectTransform)
            child.transform:SetParent(item.transform, false)
        end)
        list:SetEventHandle(function(code, item, index, data)
            if code ~= 9999 then return end
            item.transform.sizeDelta = Engine.Vector2(300, data.h)
            item.transform:GetChild(0).sizeDelta = Engine.Vector2(300, data.h)
        end)
    end
)";

// Every test starts with the script helpers sizedData and sizeCells loaded into the host on top of
// the fixture's canvas and scroll view. sizedData turns a list of heights into ListData, and
// sizeCells makes each cell take its element's height. If loading fails, the assertion in SetUp is
// fatal and the test's body is not run.
class ListVariantsScript : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        ASSERT_TRUE(script(kSizedCells));
    }
};

// Reading the height through the method yields 106 while the field of the same name stays 0, so
// the fallback is computed on reading and not stored. Once a cell template 72 high is set, the
// method and the field agree on 72.
TEST_F(ListVariantsScript, TheDefaultHeightIs106WithoutATemplateAndTheTemplatesOnceThereIsOne) {
    auto list = content->GetGameObject()->AddComponent<ListBoxVHeight>();
    EXPECT_FLOAT_EQ(list->nDefaultItemHeight(), 106);
    EXPECT_FLOAT_EQ(list->_nDefaultItemHeight, 0);
    EXPECT_FLOAT_EQ(list->nViewHeight, 400);
    auto cell = Rectangle("cell", canvas->GetTransform(), {300, 72});
    list->SetCellTransform(cell);
    EXPECT_FLOAT_EQ(list->nDefaultItemHeight(), 72);
    EXPECT_FLOAT_EQ(list->_nDefaultItemHeight, 72);
}

// The content keeps the fraction, 80.6 + 120 + 95 = 295.6, while dicHeight holds whole numbers cut
// towards zero, so 80.6 is stored as 80 and the stored heights add up to 295. The two sums
// therefore differ by design. All three cells fit into the 400 high view, which is why three are
// instantiated.
TEST_F(ListVariantsScript, MeasuredHeightsAddUpToTheContentAndAreKeptTruncated) {
    // The handlers go in before Data, because Data creates and measures the cells at once: the
    // checks below run without a frame in between.
    ASSERT_TRUE(script(R"(
        list = content:AddComponent('ListBoxUnequalHeight') sizeCells(list)
        list:Data(sizedData({80.6, 120, 95}))
    )"));
    auto* list = content->GetGameObject()->GetComponent<ListBoxUnequalHeight>();
    EXPECT_NEAR(list->nMaxHeightTemp, 295.6f, 1e-3);
    EXPECT_NEAR(content->SizeDelta().y, 295.6f, 1e-3);
    EXPECT_THAT(list->dicHeight, ::testing::ElementsAre(::testing::Pair(0, 80), ::testing::Pair(1, 120),
                                                        ::testing::Pair(2, 95)));
    EXPECT_EQ(list->m_InstantiateItems.size(), 3u);
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

// sizeCells is left out here, so the cell has no child to measure. The list logs an error and
// leaves the element out of dicHeight instead of storing a zero height.
TEST_F(ListVariantsScript, AnElementWithoutAChildIsReportedAndKeepsNoHeight) {
    ASSERT_TRUE(script("list = content:AddComponent('ListBoxUnequalHeight') list:Data(sizedData({50}))"));
    EXPECT_THAT(logged(engine::LogType::Error),
                ::testing::Contains("calcItemHeight itemTempChildCount == 0"));
    EXPECT_TRUE(content->GetGameObject()->GetComponent<ListBoxUnequalHeight>()->dicHeight.empty());
}

TEST_F(ListVariantsScript, SetIndexCountsFromTheTopAlsoOnAScrolledList) {
    ASSERT_TRUE(script(R"(
        local heights = {} for i = 1, 40 do heights[i] = 50 + (i % 3) * 20 end
        list = content:AddComponent('ListBoxUnequalHeight') sizeCells(list) list:Data(sizedData(heights))
    )"));
    auto* list = content->GetGameObject()->GetComponent<ListBoxUnequalHeight>();
    float above = 0;
    // The heights repeat as 70, 90, 50, so the first ten add up to 3 * 210 + 70 = 700. All forty
    // make 2800, which leaves 2400 to scroll in a 400 high view, so element 10 can reach the top
    // without being stopped by the content's end.
    for (int k = 0; k < 10; ++k) above += static_cast<float>(list->dicHeight[k]);
    // The second jump starts from a list already scrolled to 700. An offset worked out from the
    // current scroll position instead of the content's top would move it again.
    for (int repeat = 0; repeat < 2; ++repeat) {
        ASSERT_TRUE(script("list:SetIndex(10)"));
        EXPECT_FLOAT_EQ(ContentY(), above);
    }
    ASSERT_TRUE(script("list:SetShowIndex(0)"));
    EXPECT_FLOAT_EQ(ContentY(), 0);
}

// The last element is 100 high, so placing its top at the view's top would scroll past the end.
// The jump stops at the content's height minus the view's 400 instead.
TEST_F(ListVariantsScript, AJumpToTheLastElementOfATallListShowsTheContentsEnd) {
    ASSERT_TRUE(script(R"(
        local heights = {} for i = 1, 30 do heights[i] = 50 + (i % 4) * 25 end
        list = content:AddComponent('ListBoxVHeight') sizeCells(list) list:Data(sizedData(heights))
    )"));
    const float height = content->SizeDelta().y;
    // The content has to be taller than the view, or there would be no scrolled end to test.
    ASSERT_GT(height, 400);
    ASSERT_TRUE(script("list:SetShowIndex(29)"));
    // The height is read again here, so the check still holds if showing the last cells changed
    // it. nLastCount is 30, one past the last index 29.
    EXPECT_FLOAT_EQ(ContentY(), content->SizeDelta().y - 400);
    expectCases({{"return list.nLastCount", "30"},
                 {"return list.MaxPrevPos + 400 == content.transform.sizeDelta.y", "true"}});
}

// A decimal comma in the process's locale changes nothing; a text that is not a number gives the
// default height.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(ListVariantsScript, HeightsReadAsTextIgnoreTheLocaleAndFallBackToTheDefault) {
    // The global locale belongs to the whole process, so the earlier one is kept and put back once
    // the script has read its heights. The new locale takes ownership of the facet, so nothing
    // here deletes it.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const struct {
        const char* text;
        std::optional<float> height;
    } cases[] = {{"80.6", 80.6f},        {" 95 ", 95.0f},    {"1e2", 100.0f},       {"80,6", std::nullopt},
                 {"tall", std::nullopt}, {"", std::nullopt}, {"12px", std::nullopt}};
    // The whole text must be a number apart from spaces around it: "12px" is not read as 12, nor
    // "80,6" as 80.
    for (const auto& c : cases) EXPECT_EQ(ParseHeightText(c.text), c.height) << c.text;
    ASSERT_TRUE(script(R"(
        list = content:AddComponent('ListBoxVHeight') list.bUpdateOnSet = false
        local data = ListData()
        data:Add({nRealHeight = 'tall', bSetHeight = true}) data:Add({nRealHeight = 80.5, bSetHeight = true})
        data:Add({nRealHeight = 150})
        list:Data(data)
    )"));
    std::locale::global(before);
    // The base cell's default height is 100; 150 without "bSetHeight" is not taken for a live cell.
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 100 + 80.5f + 100);
}

TEST_F(ListVariantsScript, ADragInsideANestedListMovesBothViewsTheInnerOneOnce) {
    // The outer view scrolls vertically; a horizontal list's view sits in its content.
    engine::RectTransform* outerContent = content;
    // With 1200 in a 400 high view the outer content can move 800, so a drag of 80 is not cut at
    // an end. Inertia is off in both views, so nothing but the drag itself moves them.
    outerContent->SetSizeDelta({300, 1200});
    scroll->SetHorizontal(false);
    scroll->SetInertia(false);
    auto inner = MakeScrollView(outerContent, "inner", {300, 200});
    auto* innerView = static_cast<engine::RectTransform*>(inner->GetTransform());
    innerView->SetAnchorMin({0, 1});
    innerView->SetAnchorMax({0, 1});
    innerView->SetAnchoredPosition({150, -200});  // centred on the screen
    inner->SetInertia(false);
    global("innerContent", core::Ref<engine::GameObject>(inner->Content()->GetGameObject()));
    ASSERT_TRUE(script(R"(
        list = innerContent:AddComponent('LuaListBox') list:SetHorizontalDire() list:SetItemSize(100, 200)
        local data = ListData() for i = 1, 20 do data:Add({}) end
        list:Data(data)
    )"));
    frames(2);
    auto* tool = inner->GetGameObject()->GetComponent<ScrollRectTool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->parentScroll.get(), scroll.get());
    EXPECT_EQ(tool->parentScrollSelf.get(), inner.get());
    const core::Vector2 start{400, 300};
    uikit::PointerDriver::Down(kFinger, start);
    // Ten moves of 12 left and 8 up, each handled in its own frame, add up to 120 and 80. Each
    // view takes its own axis over the full distance from the press. If the inner view handled the
    // drag itself and again through the tool, it would end at -240.
    for (int step = 1; step <= 10; ++step) {
        uikit::PointerDriver::Move(kFinger, {start.x - 12.0f * step, start.y + 8.0f * step});
        frames(1);
    }
    EXPECT_FLOAT_EQ(inner->Content()->AnchoredPosition().x, -120);
    EXPECT_FLOAT_EQ(outerContent->AnchoredPosition().y, 80);
    uikit::PointerDriver::Up(kFinger, {start.x - 120, start.y + 80});
}

}  // namespace
}  // namespace tarvix::ui
