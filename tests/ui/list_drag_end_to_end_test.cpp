// Lists built and fed by a script and dragged with the pointer driver for 200 frames: the live cells
// stay the same, the script's create, pool and refill events and the shown indices follow a model of
// the scroll, and the last frame, drawn by the test rasterizer, matches its golden picture.
#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "list_fixture.hpp"
#include "platform/uikit/support/Rasterizer.hpp"
#include "ui/lists/ListBoxUnequalHeight.hpp"
#include "ui/lists/ListBoxVHeight.hpp"
#include "ui/lists/LuaListItem.hpp"

namespace tarvix::ui {
namespace {

// Cells get a coloured body (by data index) and the size `cellSize(data)` tells, new cells first the
// height `firstHeight` when given; the script counts the list's create, pool and refill events.
constexpr const char* kDecoratedList = R"(
    created, pooled, refilled = 0, 0, 0
    function colourOf(index)
        return Engine.Color((index * 37 % 200 + 55) / 255, (index * 91 % 200 + 55) / 255, (index * 53 % 160 + 95) / 255, 1)
    end
    function decorate(list, cellSize, inset, firstHeight)
        list:SetItemCreateHandle(function(item)
            if firstHeight then item.transform.sizeDelta = Engine.Vector2(300, firstHeight) end
            local body = Engine.GameObject('body', Engine.RectTransform)
            body.transform:SetParent(item.transform, false)
            body.transform.anchorMin = Engine.Vector2(0, 1)
            body.transform.anchorMax = Engine.Vector2(0, 1)
            body.transform.pivot = Engine.Vector2(0, 1)
            body:AddComponent(Engine.UI.Image)
        end)
        list:SetEventHandle(function(code, item, index, data)
            if code == 999 then created = created + 1
            elseif code == 8888 then pooled = pooled + 1
            elseif code == 9999 then
                refilled = refilled + 1
                local w, h = cellSize(data)
                item.transform.sizeDelta = Engine.Vector2(w, h)
                local body = item.transform:GetChild(0)
                body.anchoredPosition = Engine.Vector2(inset, -inset)
                body.sizeDelta = Engine.Vector2(w - 2 * inset, h - 2 * inset)
                body.gameObject:GetComponent(Engine.UI.Image).color = colourOf(index)
            end
        end)
    end
    function elements(n, heightOf)
        local data = ListData()
        for i = 0, n - 1 do data:Add({id = i, h = heightOf(i)}) end
        return data
    end
)";

// The scroll state a model predicts after each frame: the first live element or line and the
// recycling steps taken so far.
struct Expected {
    int32_t first = 0;
    int32_t moves = 0;
};

class ListDrag : public testing::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        ASSERT_TRUE(script(kDecoratedList));
    }

    // The pointer over 200 frames: a long drag that is let go to glide, then a shorter one back.
    static void Pointer(int frame, core::Vector2 start, core::Vector2 step) {
        if (frame == 10) uikit::PointerDriver::Down(kFinger, start);
        if (frame > 10 && frame <= 70) uikit::PointerDriver::Move(kFinger, start + step * float(frame - 10));
        if (frame == 71) uikit::PointerDriver::Up(kFinger, start + step * 60.0f);
        if (frame == 131) uikit::PointerDriver::Down(kFinger, start);
        if (frame > 131 && frame <= 170)
            uikit::PointerDriver::Move(kFinger, start - step * 0.7f * float(frame - 131));
        if (frame == 171) uikit::PointerDriver::Up(kFinger, start - step * 0.7f * 39.0f);
    }

    // Runs the 200 frames; before each one `model` sees the content position the list will see. The
    // variable-height lists' templates (`templates`) were created through the list's events too.
    void Drag(ListBox& list, core::Vector2 start, core::Vector2 step, engine::RectTransform& moved,
              const std::function<Expected(core::Vector2)>& model, int32_t perLine, int32_t refillsBefore,
              int32_t templates = 0) {
        const size_t live = list.m_InstantiateItems.size();
        ASSERT_GT(live, 0u);
        Expected expected;
        for (int frame = 0; frame < 200; ++frame) {
            Pointer(frame, start, step);
            expected = model(moved.AnchoredPosition());
            frames(1);
            ASSERT_EQ(list.m_InstantiateItems.size(), live) << "frame " << frame;
            ASSERT_EQ(list.m_CurrentIndex, expected.first) << "frame " << frame;
            for (size_t j = 0; j < live; ++j) {
                const auto* item = list.m_InstantiateItems[j]->GetGameObject()->GetComponent<LuaListItem>();
                ASSERT_EQ(item->IndexInData, perLine * expected.first + static_cast<int32_t>(j))
                    << "frame " << frame << " cell " << j;
            }
            const std::string counts = std::to_string(live + templates) + " 0 " +
                                       std::to_string(refillsBefore + perLine * expected.moves);
            ASSERT_EQ(run("return created .. ' ' .. pooled .. ' ' .. refilled"), counts) << "frame " << frame;
        }
        EXPECT_GT(expected.first, 3);  // the view ends well inside the list
        EXPECT_GE(expected.moves, expected.first);
    }

    ::testing::AssertionResult LooksLike(const std::string& golden) {
        uikit::uitest::Rasterizer picture(kWidth, kHeight);
        picture.DrawCanvases();
        return uikit::uitest::MatchesGolden(picture, golden);
    }
};

TEST_F(ListDrag, AGridOfAThousandElementsRecyclesWholeLines) {
    ASSERT_TRUE(script(R"(
        list = content:AddComponent('LuaListBox') list:SetItemSize(100, 100)
        decorate(list, function() return 100, 100 end, 3)
        list:Data(elements(1000, function() return 100 end))
    )"));
    frames(1);
    auto* list = content->GetGameObject()->GetComponent<LuaListBox>();
    ASSERT_EQ(list->m_InstantiateItems.size(), 18u);
    Expected state;
    const float maxPrev = list->MaxPrevPos();
    Drag(
        *list, {400, 200}, {0, 12}, *content,
        [&](core::Vector2 position) {
            while (position.y > 100.0f * float(state.first + 1) && 100.0f * float(state.first) < maxPrev) {
                ++state.first;
                ++state.moves;
            }
            while (position.y < 100.0f * float(state.first) && state.first >= 1) {
                --state.first;
                ++state.moves;
            }
            return state;
        },
        3, 18);
    EXPECT_TRUE(LooksLike("list_grid"));
}

// The first live element of a list whose elements' tops are `tops`: it moves forward once the view's
// top is past the next element's top and back once it is above the element's own.
Expected StackedModel(Expected state, float y, const std::vector<float>& tops, float maxPrev, int32_t live) {
    while (y - tops[state.first] > tops[state.first + 1] - tops[state.first] &&
           state.first + live < static_cast<int32_t>(tops.size()) - 1 && tops[state.first] < maxPrev) {
        ++state.first;
        ++state.moves;
    }
    while (y - tops[state.first] < 0 && state.first >= 1) {
        --state.first;
        ++state.moves;
    }
    return state;
}

float HeightOf(int i) { return 60.0f + static_cast<float>(i % 4) * 10; }

TEST_F(ListDrag, AListOfHeightsKeptInItsElementsRecyclesOneCellAtATime) {
    // The template's first height, 50, is the default height: nine cells cover the view.
    ASSERT_TRUE(script(R"(
        list = content:AddComponent('ListBoxVHeight')
        decorate(list, function(data) return 300, data.h end, 2, 50)
        list:Data(elements(1000, function(i) return 60 + (i % 4) * 10 end))
    )"));
    auto* list = content->GetGameObject()->GetComponent<ListBoxVHeight>();
    const int32_t live = static_cast<int32_t>(list->m_InstantiateItems.size());
    ASSERT_EQ(live, 9);
    std::vector<float> tops{0};
    for (int i = 0; i < 1000; ++i) tops.push_back(tops.back() + HeightOf(i));
    const int refills = std::stoi(run("return refilled"));
    Expected state;
    Drag(
        *list, {400, 200}, {0, 12}, *content,
        [&](core::Vector2 position) {
            return state = StackedModel(state, position.y, tops, list->MaxPrevPos(), live);
        },
        1, refills, 1);
    EXPECT_TRUE(LooksLike("list_vheight"));
}

TEST_F(ListDrag, AListMeasuredOnceRecyclesByItsCellsHeights) {
    ASSERT_TRUE(script(R"(
        list = content:AddComponent('ListBoxUnequalHeight')
        decorate(list, function(data) return 300, data.h end, 0)
        list:Data(elements(1000, function(i) return 60 + (i % 4) * 10 end))
    )"));
    auto* list = content->GetGameObject()->GetComponent<ListBoxUnequalHeight>();
    const int32_t live = static_cast<int32_t>(list->m_InstantiateItems.size());
    ASSERT_EQ(live, list->displayCount + 5);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 75.0f * 1000);
    const float end = list->nMaxHeightTemp - 400;
    // The list's own steps: forward past the first two cells, back by the height that went last.
    float prev = 0;
    std::vector<float> moved;
    Expected state;
    const int refills = std::stoi(run("return refilled"));
    Drag(
        *list, {400, 200}, {0, 12}, *content,
        [&](core::Vector2 position) {
            const float p = -position.y;
            const float threshold = HeightOf(state.first) + HeightOf(state.first + 1);
            while (p - prev < -threshold && -end < prev) {
                moved.push_back(HeightOf(state.first));
                prev -= moved.back();
                ++state.first;
                ++state.moves;
            }
            const float back = moved.empty() ? 0 : moved.back();
            while (!moved.empty() && p - prev > -back && std::round(prev) < 0) {
                prev += back;
                --state.first;
                ++state.moves;
                moved.pop_back();
            }
            return state;
        },
        1, refills, 1);
    EXPECT_TRUE(LooksLike("list_unequal"));
}

TEST_F(ListDrag, AListNestedInAnotherViewMovesWithIt) {
    content->SetSizeDelta({300, 1200});
    scroll->SetHorizontal(false);
    auto inner = MakeScrollView(content, "inner", {300, 200});
    auto* innerView = static_cast<engine::RectTransform*>(inner->GetTransform());
    innerView->SetAnchorMin({0, 1});
    innerView->SetAnchorMax({0, 1});
    innerView->SetAnchoredPosition({150, -200});
    engine::RectTransform* innerContent = inner->Content();
    global("innerContent", core::Ref<engine::GameObject>(innerContent->GetGameObject()));
    ASSERT_TRUE(script(R"(
        list = innerContent:AddComponent('LuaListBox') list:SetHorizontalDire() list:SetItemSize(100, 200)
        decorate(list, function() return 100, 200 end, 4)
        list:Data(elements(1000, function() return 200 end))
    )"));
    frames(1);
    auto* list = innerContent->GetGameObject()->GetComponent<LuaListBox>();
    ASSERT_EQ(list->m_InstantiateItems.size(), 5u);
    const float maxPrev = list->MaxPrevPos();
    Expected state;
    Drag(
        *list, {400, 300}, {-12, 5}, *innerContent,
        [&](core::Vector2 position) {
            while (position.x < -100.0f * float(state.first + 1) && 100.0f * float(state.first) < maxPrev) {
                ++state.first;
                ++state.moves;
            }
            while (position.x > -100.0f * float(state.first) && state.first >= 1) {
                --state.first;
                ++state.moves;
            }
            return state;
        },
        1, 5);
    EXPECT_TRUE(LooksLike("list_nested"));
}

}  // namespace
}  // namespace tarvix::ui
