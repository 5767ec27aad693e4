// The view name bindings: lookups by name, the kind refresh and the global function's table.
#include <gtest/gtest.h>

#include <string>

#include "name_bind_entry.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/uikit/ScrollRect.hpp"
#include "ui/components/UINameBind.hpp"

namespace tarvix::ui {
namespace {

using testing::Entry;

// A null entry at the front is skipped, and of two entries called "list" the first wins. The
// script table from GetUINameBind resolves the same duplicate the other way, in favour of the
// later entry. Names match by exact case, and an unknown name gives null.
TEST(NameBindTest, FindObjTakesTheFirstExactName) {
    engine::FrameLoop::Reset();
    auto view = core::MakeRef<engine::GameObject>("view");
    auto first = view->AddComponent<engine::RectTransform>();
    auto second = view->AddComponent<uikit::ScrollRect>();
    auto binds = view->AddComponent<UINameBind>();
    binds->list->Add(nullptr);
    binds->list->Add(Entry("list", first.get(), EComponentType::RectTransform));
    binds->list->Add(Entry("list", second.get(), EComponentType::ScrollRect));
    struct Case {
        const char* name;
        engine::Component* expected;
    };
    for (const Case& c : {Case{"list", first.get()}, Case{"List", nullptr}, Case{"missing", nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(binds->FindObj(c.name), c.expected);
    }
    // The null entry still counts, so the length is 3. GetListData hands out the component's own
    // list, and a component without entries gives an empty array, not null.
    EXPECT_EQ(binds->GetData()->Length(), 3);
    EXPECT_EQ(binds->GetListData().get(), binds->list.get());
    EXPECT_EQ(core::MakeRef<UINameBind>()->GetData()->Length(), 0);
}

TEST(NameBindTest, WritingTheKindNamesItAndBindsTheObjectsComponent) {
    engine::FrameLoop::Reset();
    auto view = core::MakeRef<engine::GameObject>("view");
    view->AddComponent<engine::RectTransform>();
    auto scroll = view->AddComponent<uikit::ScrollRect>();
    auto bound = Entry("bar", nullptr, EComponentType::Button);
    // The object is set before the kind, because writing the kind is what looks the component up.
    // Entry fills the fields directly and looks up nothing.
    bound->go = view;
    bound->SetComType(EComponentType::ScrollRect);
    EXPECT_EQ(bound->ComponentName, "ScrollRect");
    EXPECT_EQ(bound->ComponentObj.get(), scroll.get());
    // A failed lookup clears the ScrollRect found before, so no component of another kind stays
    // bound.
    bound->SetComType(EComponentType::Slider);  // the object has none
    EXPECT_EQ(bound->ComponentObj.get(), nullptr);

    auto loose = Entry("bar", scroll.get(), EComponentType::Button);  // no go: the component stays
    loose->SetComType(EComponentType::Canvas);
    EXPECT_EQ(loose->ComType(), EComponentType::Canvas);
    EXPECT_EQ(loose->ComponentName, "Canvas");
    EXPECT_EQ(loose->ComponentObj.get(), scroll.get());
}

}  // namespace
}  // namespace tarvix::ui
