// Panels made from built-in templates: placement under the parent, the two fits, and failures that
// log and give null.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/uikit/BuiltInPanel.hpp"

namespace tarvix::uikit {
namespace {

using core::Vector2;

// Off-centre anchors, pivot and offsets that a fit must put right.
constexpr const char* kPanel = R"(object Source
  component RectTransform anchorMin=0.2,0.3 anchorMax=0.4,0.6 pivot=0,1 offsetMin=5,6 offsetMax=-7,-8
)";

// Gives each test its own resource root holding one good and one failing template, collects the
// text of logged errors in `errors`, and offers a scaled parent to put panels under.
class BuiltInPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        engine::EngineLog::Reset();
        // The test's name and the process id keep tests that run side by side out of each other's
        // folder.
        root =
            std::filesystem::temp_directory_path() /
            ("tarvix-panel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left.
        std::filesystem::remove_all(root);
        // Must come before the calls to Write, which ask Resources::Folder() where to put the
        // templates.
        engine::Application::SetRoot(root);
        Write("Panel.tmpl", kPanel);
        Write("Broken.tmpl", "object Broken\n  component RectTransform noSuchField=1\n");
        subscription = engine::EngineLog::Subscribe([this](const engine::LogMessage& message) {
            // Other kinds of message are left out, so `errors` being empty means that no error was
            // logged, not that the log was silent.
            if (message.type == engine::LogType::Error) errors.push_back(message.text);
        });
        parent = core::MakeRef<engine::GameObject>("Parent");
        parent->GetTransform()->SetLocalScale({2, 2, 2});  // a child kept in place would get 0.5
    }
    void TearDown() override {
        engine::EngineLog::Reset();
        engine::FrameLoop::Reset();
        // The overload with an error code doesn't throw, so a folder that can't be removed doesn't
        // fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Write(const std::string& path, const std::string& text) {
        const std::filesystem::path file = engine::Resources::Folder() / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the whole text is in the
        // file before a template is read.
        std::ofstream(file) << text;
    }
    // The cast isn't checked: the object must have a RectTransform as its transform, as panels
    // made from kPanel do.
    static engine::RectTransform& Rect(engine::GameObject& go) {
        return *static_cast<engine::RectTransform*>(go.GetTransform());
    }

    std::filesystem::path root;
    engine::EngineLog::SubscriptionId subscription{};
    std::vector<std::string> errors;
    core::Ref<engine::GameObject> parent;
};

TEST_F(BuiltInPanelTest, APanelIsNamedPlacedUnderItsParentAndFitted) {
    struct Case {
        BuiltInPanel::Fit fit;
        Vector2 anchorMin, anchorMax;  // kept by Centred, the whole parent for Stretch
    };
    // Only the anchors differ between the fits. The pivot goes to the middle and both offsets to 0
    // either way, whatever the template says.
    const Case cases[] = {
        {BuiltInPanel::Fit::Centred, {0.2f, 0.3f}, {0.4f, 0.6f}},
        {BuiltInPanel::Fit::Stretch, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        core::Ref<engine::GameObject> panel = BuiltInPanel::Create("Panel", parent.get(), "Named", c.fit);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Name(), "Named");
        EXPECT_EQ(panel->GetTransform()->Parent(), parent->GetTransform());
        engine::RectTransform& rect = Rect(*panel);
        EXPECT_EQ(rect.AnchorMin(), c.anchorMin);
        EXPECT_EQ(rect.AnchorMax(), c.anchorMax);
        EXPECT_EQ(rect.Pivot(), (Vector2{0.5f, 0.5f}));
        EXPECT_EQ(rect.OffsetMin(), (Vector2{0, 0}));
        EXPECT_EQ(rect.OffsetMax(), (Vector2{0, 0}));
        // The parent's scale is 2, so a panel that kept its world size would have 0.5 here; 1
        // shows that it takes on the parent's scale.
        EXPECT_EQ(rect.LocalScale(), (core::Vector3{1, 1, 1}));
    }
    // A null parent is allowed and gives a panel at the top level.
    core::Ref<engine::GameObject> alone =
        BuiltInPanel::Create("Panel", nullptr, "Alone", BuiltInPanel::Fit::Centred);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BuiltInPanelTest, AMissingOrFailingTemplateLogsAndGivesNull) {
    // "Missing" has no file at all; "Broken" has one, but it names a field that RectTransform
    // doesn't have.
    for (const char* path : {"Missing", "Broken"}) {
        // Emptied for each path, so the message checked below belongs to this call.
        errors.clear();
        EXPECT_EQ(BuiltInPanel::Create(path, parent.get(), "x", BuiltInPanel::Fit::Stretch), nullptr) << path;
        ASSERT_FALSE(errors.empty()) << path;
        // Only the last message has to name the template; others may be logged before it on the
        // way.
        EXPECT_NE(errors.back().find(std::string("the built-in template ") + path), std::string::npos)
            << errors.back();
    }
    // A template that fails halfway must not leave a partly built child under the parent.
    EXPECT_EQ(parent->GetTransform()->ChildCount(), 0) << "nothing is left behind";
}

}  // namespace
}  // namespace tarvix::uikit
