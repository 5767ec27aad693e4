/*
 * Checks template text in two stages. ObjectTemplate::Parse must reject malformed text with a
 * Format exception, while Create looks up component types and fields and must fail with an
 * Argument exception. Both messages begin with file, line and column. The tests that create
 * objects register the probe components first and use countInAwake to see whether fields were set
 * before Awake ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Transform.hpp"
#include "services_fixture.hpp"
#include "services_template_probe.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::HasSubstr;

struct BadTemplate {
    std::string text;
    std::string error;  // the exact message after "ui/bad.tmpl:"
};

class TemplateParseErrorTest : public ::testing::TestWithParam<BadTemplate> {};

// No component types are registered for this suite, so the cases with component P must fail on
// syntax alone.
TEST_P(TemplateParseErrorTest, NamesFileLineAndColumn) {
    try {
        ObjectTemplate::Parse(GetParam().text, "ui/bad.tmpl");
        FAIL() << "parsed: " << GetParam().text;
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Kind(), core::ExceptionKind::Format);
        EXPECT_EQ(failure.Message(), "ui/bad.tmpl:" + GetParam().error);
    }
}

// Columns count from 1 and point at the exact fault. In "object A layer=32" the attribute name
// starts at column 10 and its value at 16, so a bad value reports 16 but an unknown attribute
// reports 10. Where something is missing, the column is the one just after the text: "object"
// fills columns 1 to 6, giving 1:7.
INSTANTIATE_TEST_SUITE_P(
    Faults, TemplateParseErrorTest,
    ::testing::Values(
        BadTemplate{"", "1:1: the template has no object"},
        BadTemplate{"# only a comment\n\n", "1:1: the template has no object"},
        BadTemplate{"component X\n", "1:1: a component line must be indented one level below its object"},
        BadTemplate{"  object A\n", "1:3: the root object must not be indented"},
        BadTemplate{"object A\nobject B\n", "2:1: a template has one root object; this is a second one"},
        BadTemplate{"object A\n    object B\n",
                    "2:5: the object is indented more than one level below its parent"},
        BadTemplate{"object A\n object B\n", "2:1: indentation must be a multiple of two spaces"},
        BadTemplate{"object A\n\tobject B\n", "2:1: indent with spaces, not tabs"},
        BadTemplate{"object A\n  widget B\n", "2:3: expected 'object' or 'component', found 'widget'"},
        BadTemplate{"object\n", "1:7: expected the object's name"},
        BadTemplate{"object A layer=32\n", "1:16: the layer must be a whole number from 0 to 31, not '32'"},
        BadTemplate{"object A active=yes\n", "1:17: expected true or false, not 'yes'"},
        BadTemplate{"object A colour=red\n",
                    "1:10: unknown object attribute 'colour' (expected layer or active)"},
        BadTemplate{"object A layer=1 layer=2\n", "1:18: 'layer' is given twice"},
        BadTemplate{"object \"A\n", "1:8: the quoted text is not closed"},
        BadTemplate{"object A\n  component P label=\"a\\qb\"\n",
                    "2:23: bad escape (use \\\\, \\\", \\t, \\n or \\r)"},
        BadTemplate{"object A\n  component P count\n", "2:15: expected name=value"},
        BadTemplate{"object A\n  component P count=\n", "2:21: expected a value after '='"},
        BadTemplate{"object A\n  component P count=1 count=2\n", "2:23: the field 'count' is given twice"},
        BadTemplate{"object A\n  component\n", "2:12: expected the component's type name"}));

class ObjectTemplateTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        TemplateProbe::Register();
    }

    // Lists direct children only, in sibling order, so Icon under Header does not appear for
    // Panel.
    static std::vector<std::string> ChildNames(const GameObject& object) {
        std::vector<std::string> names;
        Transform* transform = object.GetTransform();
        for (int32_t i = 0; i < transform->ChildCount(); ++i) names.push_back(transform->GetChild(i)->Name());
        return names;
    }
};

// The text covers a comment, a CRLF line end, a blank line, a quoted name, escaped quotes, and
// type names in short and full form. Indentation alone decides the owner: the last component
// stands two spaces deep, so it belongs to Panel although two child objects come before it.
constexpr std::string_view kPanel =
    "# a panel with a header\r\n"
    "object Panel layer=5\n"
    "  component TemplateProbe count=3 speed=2.5 label=\"Hello, \\\"world\\\"\" flag=true\n"
    "  object Header\n"
    "    component Tests.DerivedProbe count=7\n"
    "    object Icon active=false\n"
    "\n"
    "  object \"Body Text\"\n"
    "  component TemplateProbe count=4\n";

TEST_F(ObjectTemplateTest, BuildsTheHierarchyWithComponentsAndFieldsSetBeforeAwake) {
    core::Ref<ObjectTemplate> panelTemplate = ObjectTemplate::Parse(kPanel, "ui/panel.tmpl");
    // The root count is compared as a difference, so objects already in the scene do not matter.
    int32_t rootsBefore = SceneManager::GetActiveScene().RootCount();
    core::Ref<GameObject> panel = panelTemplate->Create();

    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), rootsBefore + 1);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_EQ(panel->Layer(), 5);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_EQ(ChildNames(*panel), (std::vector<std::string>{"Header", "Body Text"}));

    // Panel's own two probes are expected in the order of the text. The DerivedProbe on Header is
    // a TemplateProbe too, but sits on another object and must not be counted.
    std::vector<core::Ref<Component>> probes = panel->GetComponents(TemplateProbe::StaticType());
    ASSERT_EQ(probes.size(), 2u);
    auto* first = static_cast<TemplateProbe*>(probes[0].get());
    EXPECT_EQ(first->count, 3);
    // A value of -1 would mean that Awake never ran, and 0 that it ran before the field was set.
    EXPECT_EQ(first->countInAwake, 3);
    EXPECT_EQ(first->speed, 2.5f);
    EXPECT_EQ(first->label, "Hello, \"world\"");
    EXPECT_TRUE(first->flag);
    EXPECT_EQ(static_cast<TemplateProbe*>(probes[1].get())->count, 4);

    Transform* header = panel->GetTransform()->Find("Header");
    ASSERT_NE(header, nullptr);
    // DerivedProbe adds no members of its own, so count=7 has to be found through the table of its
    // base type.
    auto* derived = header->GetGameObject()->GetComponent<DerivedProbe>();
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->count, 7);
    EXPECT_EQ(derived->countInAwake, 7);

    // Find takes a path with slashes and must reach an object even when it is inactive.
    Transform* icon = panel->GetTransform()->Find("Header/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
}

TEST_F(ObjectTemplateTest, EveryInstantiationIsAFreshCopyAndMayGoUnderAParent) {
    core::Ref<ObjectTemplate> panelTemplate = ObjectTemplate::Parse(kPanel, "ui/panel.tmpl");
    core::Ref<GameObject> holder = core::MakeRef<GameObject>("Holder");
    core::Ref<EngineObject> copy = EngineObject::Instantiate(*panelTemplate, holder->GetTransform());
    core::Ref<GameObject> other = panelTemplate->Create();

    auto* placed = dynamic_cast<GameObject*>(copy.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform()->Parent(), holder->GetTransform());
    EXPECT_NE(placed, other.get());
    // The copies must not share components: after this write the other one still has the 3 from
    // the text.
    placed->GetComponent<TemplateProbe>()->count = 99;
    EXPECT_EQ(other->GetComponent<TemplateProbe>()->count, 3);
}

TEST_F(ObjectTemplateTest, InactiveRootDefersAwakeUntilActivated) {
    core::Ref<GameObject> hidden =
        ObjectTemplate::Parse("object Hidden active=false\n  component TemplateProbe count=2\n",
                              "hidden.tmpl")
            ->Create();
    auto* probe = hidden->GetComponent<TemplateProbe>();
    // The initial -1 shows that Awake has not run; SetActive below must trigger it, and it then
    // sees the count of 2 from the template.
    EXPECT_EQ(probe->countInAwake, -1);
    hidden->SetActive(true);
    EXPECT_EQ(probe->countInAwake, 2);
}

struct BadInstance {
    std::string text;
    std::string error;  // the start of the message after "t.tmpl:"
};

// The fixture already has a test base class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second one.
class TemplateInstanceErrorTest : public ObjectTemplateTest,
                                  public ::testing::WithParamInterface<BadInstance> {};

TEST_P(TemplateInstanceErrorTest, NamesThePlaceAndLeavesNothingBehind) {
    // Parsing stands outside the try block because each text is well formed; the fault may show
    // only in Create. Whatever Create made before it met the fault must be gone afterwards, hence
    // the checks on the root count and on A.
    core::Ref<ObjectTemplate> broken = ObjectTemplate::Parse(GetParam().text, "t.tmpl");
    int32_t rootsBefore = SceneManager::GetActiveScene().RootCount();
    try {
        broken->Create();
        FAIL() << "instantiated: " << GetParam().text;
    } catch (const core::Exception& failure) {
        EXPECT_EQ(failure.Kind(), core::ExceptionKind::Argument);
        EXPECT_THAT(failure.Message(), ::testing::StartsWith("t.tmpl:" + GetParam().error));
    }
    EXPECT_EQ(SceneManager::GetActiveScene().RootCount(), rootsBefore);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

// Type faults point at the type name in column 13. Field and value faults both point at the field
// name: TemplateProbe fills columns 13 to 25, so the field starts at 27. The non-public secret and
// the setterless readOnly get the same message as a name that does not exist. 99999999999 is a
// valid number but lies above the int32_t maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Faults, TemplateInstanceErrorTest,
    ::testing::Values(
        BadInstance{"object A\n  component Nope\n", "2:13: no component type is registered as 'Nope'"},
        BadInstance{"object A\n  component Transform\n",
                    "2:13: no component type is registered as 'Transform'"},
        BadInstance{"object A\n  component TemplateProbe missing=1\n",
                    "2:27: Tests.TemplateProbe has no public writable field 'missing'"},
        BadInstance{"object A\n  component TemplateProbe secret=1\n",
                    "2:27: Tests.TemplateProbe has no public writable field 'secret'"},
        BadInstance{"object A\n  component TemplateProbe readOnly=1\n",
                    "2:27: Tests.TemplateProbe has no public writable field 'readOnly'"},
        BadInstance{"object A\n  component TemplateProbe count=abc\n", "2:27: the value 'abc' does not fit"},
        BadInstance{"object A\n  object B\n    object C\n      component TemplateProbe count=99999999999\n",
                    "4:31: the value '99999999999' does not fit"}));

}  // namespace
}  // namespace tarvix::engine::test
