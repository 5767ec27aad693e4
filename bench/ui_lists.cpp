// The list boxes' refills against a plain loop making the same script calls, in the same run: a jump
// of 1,000 lines (recycling moves one line a step and each step's refill reaches the script as event
// 9999), and an assignment of 1,000 elements to each variable-height list. The plain loop pushes the
// error handler, the event function and the refill's six arguments and runs the protected call, once
// per refill. A last case counts the heap allocations of a frame that scrolls a warm list by a line.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "AlternatingRounds.hpp"
#include "bridge/marshal/Marshal.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "script_api/ScriptApi.hpp"
#include "script_api/host/LuaManager.hpp"
#include "shell/ShellLayer.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"
#include "ui/UiLayer.hpp"
#include "ui/lists/LuaListBox.hpp"
#include "ui/lists/LuaListItem.hpp"

namespace tarvix::bench {
namespace {

constexpr const char* kScript = R"(
    refills = 0
    function onEvent(code, item, index, data, noUpdate, selected)
        if code == 9999 then refills = refills + 1 end
    end
    function sized(code, item, index, data)
        if code ~= 9999 then return end
        refills = refills + 1
        item.transform.sizeDelta = Engine.Vector2(300, data.h)
        item.transform:GetChild(0).sizeDelta = Engine.Vector2(300, data.h)
    end
    function withChild(item)
        Engine.GameObject('body', Engine.RectTransform).transform:SetParent(item.transform, false)
    end
    function elements(n)
        local data = ListData()
        for i = 0, n - 1 do data:Add({id = i, h = 60 + (i % 4) * 10}) end
        return data
    end
)";

// The script host with the layers registered, a canvas with a 300 x 400 scroll view, and one list.
class ListBench {
public:
    ListBench() {
        engine::FrameLoop::Reset(clock);
        shell::ResetForTests();
        script_api::RegisterScriptApi();
        ui::Register();
        keep.push_back(core::MakeRef<engine::GameObject>("GameManager"));
        engine::EngineObject::DontDestroyOnLoad(keep.back().get());
        host = shell::AppFacade::Instance().AddManager<script_api::LuaManager>(shell::ManagerName::Lua);
        host->Svr().init(nullptr, nullptr, bridge::LSF_EXTLIB);
        state = bridge::TarvixSvr::luaState();
        state->doString(kScript);
        keep.push_back(core::MakeRef<engine::GameObject>("Canvas"));
        keep.back()->AddComponent<uikit::Canvas>();
        auto view = Rectangle("view", keep.back()->GetTransform(), {300, 400});
        scroll = view->GetGameObject()->AddComponent<uikit::ScrollRect>();
        content = Rectangle("content", view, {300, 400});
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        scroll->SetContent(content);
        state->setValue("content", core::Ref<engine::GameObject>(content->GetGameObject()));
    }
    ~ListBench() {
        host->CloseServer();
        keep.clear();
        shell::ResetForTests();
        ui::ResetForTests();
        engine::FrameLoop::Reset();
    }

    void Frame() {
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
    }
    int32_t Refills() { return static_cast<int32_t>(state->doString("return refills").Get<double>()); }

    // One plain protected call of the script function `function` per refill, with the refill's arguments.
    void PlainRefills(const char* function, int count, ui::LuaListItem& item, const core::Var& element) {
        lua_State* L = state->L();
        const core::Ref<ui::LuaListItem> pushed(&item);
        for (int i = 0; i < count; ++i) {
            const int handler = state->pushErrorHandler(L);
            lua_getglobal(L, function);
            lua_pushinteger(L, 9999);
            bridge::Marshal<core::Ref<ui::LuaListItem>>::push(L, pushed);
            lua_pushinteger(L, i);
            bridge::Marshal<core::Var>::push(L, element);
            lua_pushboolean(L, false);
            lua_pushboolean(L, false);
            lua_pcall(L, 6, 0, handler);
            lua_settop(L, handler - 1);
        }
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<core::Ref<engine::GameObject>> keep;
    core::Ref<script_api::LuaManager> host;
    bridge::MainState* state = nullptr;
    core::Ref<uikit::ScrollRect> scroll;
    engine::RectTransform* content = nullptr;

private:
    engine::RectTransform* Rectangle(const std::string& name, engine::Transform* parent, core::Vector2 size) {
        keep.push_back(core::MakeRef<engine::GameObject>(name));
        auto rect = keep.back()->AddComponent<engine::RectTransform>();
        rect->SetParent(parent, false);
        rect->SetSizeDelta(size);
        return rect.get();
    }
};

ui::LuaListItem& FirstItem(const ui::ListBox& list) {
    return *list.m_InstantiateItems.front()->GetGameObject()->GetComponent<ui::LuaListItem>();
}

// A list of one column over 2,000 elements, jumped 1,000 lines down and back, one round each way.
void ListJumpOf1000Lines(benchmark::State& run) {
    ListBench bench;
    bench.state->doString(R"(
        list = content:AddComponent('LuaListBox') list:SetItemSize(300, 100) list:SetEventHandle(onEvent)
        list:Data(elements(2000))
    )");
    bench.Frame();
    auto* list = bench.content->GetGameObject()->GetComponent<ui::LuaListBox>();
    const core::Var element = list->m_Datas->GetValue(0);
    bool down = true;
    compare(
        run,
        [&] {
            bench.content->SetAnchoredPosition({0, down ? 100.0f * 1000 : 0.0f});
            down = !down;
            list->UpdateList();
        },
        [&] { bench.PlainRefills("onEvent", 1000, FirstItem(*list), element); });
    run.counters["refills_per_round"] = 1000;
}
BENCHMARK(ListJumpOf1000Lines);

// A thousand elements assigned again and again to a list of the script class `kind`; a round's
// refills are those one assignment makes (counted by the script once warm).
void AssignmentOf1000(benchmark::State& run, const std::string& kind) {
    ListBench bench;
    bench.state->doString("list = content:AddComponent('" + kind + R"(') list:SetItemCreateHandle(withChild)
        list:SetEventHandle(sized) data = elements(1000) list:Data(data)
    )");
    auto* list = bench.content->GetGameObject()->GetComponent<ui::ListBox>();
    const int32_t before = bench.Refills();
    bench.state->doString("list:Data(data)");
    const int perAssignment = bench.Refills() - before;
    const core::Var data = bench.state->doString("return data");
    compare(
        run, [&] { list->Data(data); },
        [&] { bench.PlainRefills("sized", perAssignment, FirstItem(*list), list->m_Datas->GetValue(0)); },
        perAssignment);
    run.counters["refills_per_round"] = perAssignment;
}
// Heights kept in the elements: an assignment refills and measures the live cells only.
BENCHMARK_CAPTURE(AssignmentOf1000, HeightsList, std::string("ListBoxVHeight"));
// Heights measured on assignment: every element is refilled once.
BENCHMARK_CAPTURE(AssignmentOf1000, MeasuredList, std::string("ListBoxUnequalHeight"));

// A warm list made by `setUp` scrolled by `step` a frame: the heap allocations of the list's frame
// step and, beside them, of the whole engine frame, whose other parts allocate on their own.
void ScrollingFrameAllocations(benchmark::State& run, const std::string& setUp, float step) {
    ListBench bench;
    bench.state->doString(setUp);
    bench.Frame();
    auto* list = bench.content->GetGameObject()->GetComponent<ui::ListBox>();
    float y = 0;
    long listAllocations = 0;
    const auto scroll = [&] {
        y += step;
        bench.content->SetAnchoredPosition({0, y});
        const long before = allocationCount();
        list->UpdateList();
        listAllocations += allocationCount() - before;
        bench.Frame();
    };
    for (int warm = 0; warm < 10; ++warm) scroll();
    listAllocations = 0;
    const long before = allocationCount();
    for (auto _ : run) scroll();
    const auto frames = static_cast<double>(run.iterations());
    run.counters["list_allocs_per_frame"] = static_cast<double>(listAllocations) / frames;
    run.counters["frame_allocs"] = static_cast<double>(allocationCount() - before - listAllocations) / frames;
}
// A grid by one line (three refills) a frame.
BENCHMARK_CAPTURE(ScrollingFrameAllocations, Grid, std::string(R"(
        list = content:AddComponent('LuaListBox') list:SetItemSize(100, 100) list:SetEventHandle(onEvent)
        list:Data(elements(100000)))"),
                  100.0f)
    ->Iterations(20000);
// The variable-height lists by about one cell a frame.
BENCHMARK_CAPTURE(ScrollingFrameAllocations, HeightsList, std::string(R"(
        list = content:AddComponent('ListBoxVHeight') list:SetItemCreateHandle(withChild)
        list:SetEventHandle(sized) list:Data(elements(30000)))"),
                  75.0f)
    ->Iterations(20000);
BENCHMARK_CAPTURE(ScrollingFrameAllocations, MeasuredList, std::string(R"(
        list = content:AddComponent('ListBoxUnequalHeight') list:SetItemCreateHandle(withChild)
        list:SetEventHandle(sized) list:Data(elements(30000)))"),
                  75.0f)
    ->Iterations(20000);

}  // namespace
}  // namespace tarvix::bench
