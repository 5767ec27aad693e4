/*
 * Checks how a resource name without an extension becomes a file below app/Resources and then an
 * object. Each test writes files into the fixture's folder and asks Resources for them, where the
 * requested type decides which extensions count. Failure is a null result in each case, but the
 * log differs: a missing resource leaves no message, while a template that does not parse and a
 * malformed path each log one error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/TextAsset.hpp"
#include "services_fixture.hpp"
#include "services_template_probe.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::HasSubstr;

class ResourcesTest : public ServicesTest {
protected:
    // The contents are a string_view, so a caller can pass bytes that include a zero.
    void Resource(const std::string& relative, std::string_view contents) {
        folder.Write(std::filesystem::path("app/Resources") / relative, contents);
    }
};

TEST_F(ResourcesTest, FolderIsBelowTheDataPath) {
    EXPECT_EQ(Resources::Folder(), folder.Path() / "app" / "Resources");
}

struct Resolution {
    std::vector<std::string> files;  // present below the resource folder, each holding its own name
    std::string expected;            // what Load<TextAsset>("a/b") reads; empty for null
};

class ResourceResolutionTest : public ResourcesTest, public ::testing::WithParamInterface<Resolution> {};

TEST_P(ResourceResolutionTest, TextExtensionsAreTriedInOrder) {
    for (const std::string& file : GetParam().files) Resource(file, file);
    core::Ref<TextAsset> text = Resources::Load<TextAsset>("a/b");
    if (GetParam().expected.empty()) {
        EXPECT_EQ(text, nullptr);
        return;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), GetParam().expected);
    EXPECT_EQ(text->Name(), "b");
}

// The fourth row surrounds the name with near misses: another extension, no extension, the wrong
// folder, and a/b.txt as a folder, which writing a/b.txt/x.txt creates. None of them may load as
// text.
INSTANTIATE_TEST_SUITE_P(Extensions, ResourceResolutionTest,
                         ::testing::Values(Resolution{{"a/b.txt", "a/b.lua", "a/b.json"}, "a/b.txt"},
                                           Resolution{{"a/b.lua", "a/b.json"}, "a/b.lua"},
                                           Resolution{{"a/b.json"}, "a/b.json"},
                                           Resolution{{"a/b.bytes", "a/b", "b.txt", "a/b.txt/x.txt"}, ""},
                                           Resolution{{"a/b.tmpl"}, ""}));

TEST_F(ResourcesTest, TextAssetKeepsTheBytesUnchanged) {
    // The explicit length is needed because a plain literal would end at the zero byte. The 20
    // bytes put 0xff at index 19, the one checked below.
    const std::string contents("line 1\r\nzero \0 byte\xff", 20);
    Resource("SDK.txt", contents);
    core::Ref<TextAsset> text = Resources::Load<TextAsset>("SDK");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), contents);
    EXPECT_EQ(text->Bytes().size(), contents.size());
    EXPECT_EQ(text->Bytes()[19], 0xff);
}

TEST_F(ResourcesTest, TemplatesLoadByTypeAndInstantiate) {
    TemplateProbe::Register();
    Resource("ui/Dialog.tmpl", "object Dialog\n  component TemplateProbe count=2\n  object Title\n");
    Resource("ui/Dialog.txt", "a text beside the template");

    EXPECT_NE(Resources::Load<TextAsset>("ui/Dialog"), nullptr);
    EXPECT_NE(dynamic_cast<TextAsset*>(Resources::Load("ui/Dialog").get()), nullptr);  // text comes first
    core::Ref<ObjectTemplate> dialog = Resources::Load<ObjectTemplate>("ui/Dialog");
    ASSERT_NE(dialog, nullptr);
    // Asking for the template type skips the .txt beside it, so one name can stand for two
    // resources.
    EXPECT_EQ(Resources::Resolve("ui/Dialog", ObjectTemplate::StaticType()),
              folder.Path() / "app/Resources/ui/Dialog.tmpl");

    core::Ref<GameObject> made = dialog->Create();
    EXPECT_EQ(made->Name(), "Dialog");
    EXPECT_EQ(made->GetComponent<TemplateProbe>()->count, 2);
}

TEST_F(ResourcesTest, TemplateThatDoesNotParseGivesNullAndNamesFileLineAndColumn) {
    Resource("ui/Broken.tmpl", "object Broken\n  object\n");
    LogRecorder log;
    EXPECT_EQ(Resources::Load<ObjectTemplate>("ui/Broken"), nullptr);
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    // The second line is "  object", eight characters long, so the missing name is reported at
    // column 9, just past its end.
    EXPECT_THAT(log.Texts(LogType::Error)[0],
                HasSubstr((folder.Path() / "app/Resources/ui/Broken.tmpl").string() +
                          ":2:9: expected the object's name"));
}

TEST_F(ResourcesTest, MissingResourceIsNullWithoutComplaint) {
    LogRecorder log;
    EXPECT_EQ(Resources::Load("MicroPKG"), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

class ResourcePathFaultTest : public ResourcesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResourcePathFaultTest, PathsLeavingTheFolderFindNothing) {
    // This file really exists at the place "../secret" and "a/../../secret" lead to, so a null
    // result shows that the path was refused and not merely that nothing was there.
    folder.Write("app/secret.txt", "outside the resource folder");
    // Likewise "a//secret", "./a/secret" and "a/./secret" would reach this file on a plain file
    // system. They are refused for their form, though they stay inside the folder.
    Resource("a/secret.txt", "inside");
    LogRecorder log;
    EXPECT_EQ(Resources::Load(GetParam()), nullptr);
    // Counted before Resolve is called below, so the single error comes from Load alone.
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_THAT(log.Texts(LogType::Error)[0], HasSubstr("invalid resource path"));
    EXPECT_EQ(Resources::Resolve(GetParam(), TextAsset::StaticType()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Faults, ResourcePathFaultTest,
                         ::testing::Values("", "/etc/passwd", "../secret", "a/../../secret", "a//secret",
                                           "./a/secret", "a/./secret", "a\\secret", "a/"));

}  // namespace
}  // namespace tarvix::engine::test
