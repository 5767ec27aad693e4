// GetUINameBind from a real script state: one table of a view's bindings by name.
#include <string>

#include "name_bind_entry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "script_api/export/Export2Lua.hpp"
#include "tween_util_fixture.hpp"
#include "ui/components/UINameBind.hpp"

namespace tarvix::ui {
namespace {

using NameBindScript = testing::TweenUtilFixture;  // the real script host with this layer

using testing::Entry;

TEST_F(NameBindScript, TheTableNamesEachEntryAndALaterOneWins) {
    auto view = core::MakeRef<engine::GameObject>("view");
    auto rect = view->AddComponent<engine::RectTransform>();
    auto scroll = view->AddComponent<uikit::ScrollRect>();
    auto binds = view->AddComponent<UINameBind>();
    auto gone = core::MakeRef<engine::GameObject>("gone");
    auto goneRect = gone->AddComponent<engine::RectTransform>();
    binds->list->Add(Entry("list", rect.get(), EComponentType::RectTransform));
    binds->list->Add(nullptr);
    binds->list->Add(Entry("list", scroll.get(), EComponentType::ScrollRect));
    binds->list->Add(Entry("old", goneRect.get(), EComponentType::RectTransform));
    engine::EngineObject::DestroyImmediate(gone.get());
    global("view", core::Var(view));
    global("bare", core::Var(core::MakeRef<engine::GameObject>("bare")));
    script_api::Export2Lua::Export(state->L());  // the global functions, as the host's start does
    ASSERT_TRUE(script("t = GlobalExport.GetUINameBind(view)"));
    expectCases({
        {"return t.list[1] .. ' ' .. tostring(t.list[2] == view:GetComponent('ScrollRect'))", "128 true"},
        {"return t.list[3] == view and t.list[4] == view.transform", "true"},
        {"return tostring(t.List)", "nil"},            // letter case matters
        {"return t.old[1] .. ' ' .. #t.old", "16 1"},  // a dead component leaves only its kind
        {"return select('#', GlobalExport.GetUINameBind(bare)) .. ' ' .. "
         "select('#', GlobalExport.GetUINameBind(nil))",
         "0 0"},
    });
}

}  // namespace
}  // namespace tarvix::ui
