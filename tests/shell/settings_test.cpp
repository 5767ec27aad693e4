// Settings record, build settings, the "ServerURL" rule and the text formatter.
#include <cstdlib>
#include <fstream>

#include "platform/core/Exception.hpp"
#include "shell/settings/BuildSettings.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/TextFormat.hpp"
#include "shell_fixture.hpp"

namespace tarvix::shell::testing {
namespace {

// Writes resource and settings files into the test's application folder, loads them through
// SystemDefine or BuildSettings and compares the static settings and the logged lines. The eight
// addresses are read as one list in the order of the "ServerURL" lines, so a shifted line shows up
// at once. The formatter tests at the end use no fixture, because they only turn a format and its
// arguments into text.
class SettingsTest : public ShellFixture {
protected:
    void writeResource(const std::string& name, const std::string& text) {
        // Binary mode keeps the line ends exactly as the test wrote them, which matters for the
        // texts with "\r\n".
        std::ofstream(folder("app/Resources") / (name + ".txt"), std::ios::binary) << text;
    }
    void writeSettings(const std::string& text) {
        std::ofstream(folder("app") / "build-settings.txt", std::ios::binary) << text;
    }
    // The eight addresses in "ServerURL" order.
    static std::vector<std::string> addresses() {
        return {SystemDefine::AssetBundleServerURL.value_or("<none>"),
                SystemDefine::uploadPath,
                SystemDefine::errorUploadPath,
                SystemDefine::versionFormatStr,
                SystemDefine::downloadPicUrl,
                SystemDefine::uploadPicUrl,
                SystemDefine::speechDom,
                SystemDefine::CommDom};
    }
};

TEST_F(SettingsTest, DefaultsAreThoseOfTheBuild) {
    EXPECT_EQ(SystemDefine::version, 16843030);
    // Each part of the dotted text fills one byte: 16777216 + 65536 + 256 + 22 = 16843030.
    EXPECT_EQ(Util::IpToLong("1.1.1.22"), SystemDefine::version);
    EXPECT_EQ(SystemDefine::bugId, 21);
    EXPECT_EQ(SystemDefine::sDefaultChanel, "synctest");
    EXPECT_EQ(SystemDefine::IOSPackageName, "com.zarn.ios");
    EXPECT_TRUE(SystemDefine::bUseCachePingIOS);
    EXPECT_FALSE(SystemDefine::protoPath.has_value());
    EXPECT_EQ(SystemDefine::uploadPath, "https://127.0.0.1/report");
    EXPECT_EQ(
        SystemDefine::versionFormatStr,
        "https://127.0.0.1/res/version.php?spid={0}&cpp={1}&group_id={2}&v=2&sign={3}&time={4}&random={5}");
    EXPECT_TRUE(SystemDefine::key.empty()) << "the key comes only from the build settings";
}

TEST_F(SettingsTest, OnlyTheArgumentOneSwitchesToServerUrl) {
    // The resource is present for every argument below, so a switch that does not happen can only
    // be due to the argument.
    writeResource("ServerURL", "res\r\nup\r\nerr\r\nver\r\ndown\r\nupl\r\nspeech\r\ncomm");
    const std::vector<std::string> defaults = addresses();
    // The comparison is exact: neither "true" in any case nor a "1" with a blank in front is
    // accepted.
    for (const char* argument : {"true", "TRUE", " 1", "0", ""}) {
        SystemDefine::InitDefine(std::string(argument));
        EXPECT_EQ(addresses(), defaults) << "argument '" << argument << "'";
        EXPECT_FALSE(SystemDefine::bServerUrl);
    }
    // A missing argument is handled like a wrong one and appears in the log as "null".
    SystemDefine::InitDefine(std::nullopt);
    EXPECT_EQ(addresses(), defaults);
    EXPECT_EQ(logged(engine::LogType::Log).back(), "bServerUrl=null != TRUE");

    SystemDefine::InitDefine("1");
    EXPECT_TRUE(SystemDefine::bServerUrl);
    EXPECT_EQ(addresses(),
              (std::vector<std::string>{"res", "up", "err", "ver", "down", "upl", "speech", "comm"}));
    EXPECT_EQ(logged(engine::LogType::Log).back(), "CommDom=comm");
}

TEST_F(SettingsTest, ServerUrlKeepsEmptyLinesAndDefaultsForMissingOnes) {
    // The empty second line overwrites the upload address with an empty text, while the five lines
    // that are not there leave their defaults. The shortage is logged as one warning, not as one
    // for each address.
    writeResource("ServerURL", "res\r\n\r\nerr");
    const std::vector<std::string> defaults = addresses();
    SystemDefine::InitDefine("1");
    std::vector<std::string> expected = defaults;
    expected[0] = "res";
    expected[1] = "";
    expected[2] = "err";
    EXPECT_EQ(addresses(), expected);
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 1u);
}

TEST_F(SettingsTest, MissingServerUrlKeepsEveryAddress) {
    const std::vector<std::string> defaults = addresses();
    SystemDefine::InitDefine("1");
    EXPECT_EQ(addresses(), defaults);
    // Asking for the resource when there is none gives one error and changes no address.
    EXPECT_EQ(logged(engine::LogType::Error).size(), 1u);
}

constexpr const char* kTestKey = "0123456789abcdef0123456789abcdef";

TEST_F(SettingsTest, BuildSettingsComeFromTheFileAndNeverReachTheLog) {
    // One file mixes accepted and refused lines. Blanks around "=" are dropped, the "#" line is
    // skipped silently, and the version host turns into an https address in CommDom. A refused
    // line does not stop the lines after it from being applied.
    writeSettings(
        std::string("# test build\nTARVIX_APP_ID = 10086\nTARVIX_SIGNING_KEY=") + kTestKey +
        "\nTARVIX_IOS_CLIENT_SECRET=ABCDEF0123456789ABCDEF0123456789\nTARVIX_VERSION_HOST=127.0.0.1:8443\n"
        "TARVIX_TELEMETRY_HOST=bad/host\nnot a setting\nTARVIX_UNKNOWN=1\n");
    BuildSettings::Load();
    EXPECT_EQ(SystemDefine::appId, 10086u);
    EXPECT_EQ(SystemDefine::key, kTestKey);
    EXPECT_EQ(SystemDefine::IOSAppClientSecret, "ABCDEF0123456789ABCDEF0123456789");
    EXPECT_EQ(SystemDefine::CommDom, "https://127.0.0.1:8443");
    EXPECT_EQ(SystemDefine::uploadPath, "https://127.0.0.1/report") << "a bad host keeps the default";
    EXPECT_EQ(logged(engine::LogType::Error).size(), 2u) << "the bad host and the line without '='";
    EXPECT_EQ(logged(engine::LogType::Warning).size(), 1u) << "the unknown name";
    for (const engine::LogMessage& message : capture.messages) {
        EXPECT_EQ(message.text.find(kTestKey), std::string::npos);
        // Searches for half of the secret only, so that a shortened copy in a message would also
        // be found.
        EXPECT_EQ(message.text.find("ABCDEF0123456789"), std::string::npos);
    }
}

TEST_F(SettingsTest, InvalidSecretsAreReportedByNameOnly) {
    // Both lines have the right form but values that are refused: the key needs lower-case digits,
    // and the app id must not be negative, so it stays 0.
    writeSettings("TARVIX_SIGNING_KEY=0123456789ABCDEF0123456789ABCDEF\nTARVIX_APP_ID=-3\n");
    BuildSettings::Load();
    EXPECT_TRUE(SystemDefine::key.empty()) << "upper case is not a signing key";
    EXPECT_EQ(SystemDefine::appId, 0u);
    const std::vector<std::string> errors = logged(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Errors follow the order in which the settings are looked up, not that of the file: the app
    // id is reported first although its line comes second.
    EXPECT_NE(errors[0].find("TARVIX_APP_ID"), std::string::npos);
    EXPECT_EQ(errors[1].find("0123456789ABCDEF"), std::string::npos);
}

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFile) {
    writeSettings("TARVIX_APP_ID=1\n");
    ::setenv("TARVIX_APP_ID", "2", 1);
    // The variable is set only around this call and removed before the check, so it cannot
    // influence later tests in the same process.
    BuildSettings::Load();
    ::unsetenv("TARVIX_APP_ID");
    EXPECT_EQ(SystemDefine::appId, 2u);
}

TEST(TextFormatTest, FormatsTheLoadingTexts) {
    struct Case {
        std::string format;
        std::vector<core::Var> args;
        std::string expected;
    };
    // Halves round away from zero, not to the even neighbour: 2.5 becomes 3 and -2.5 becomes -3.
    // Without a format, 3.5 keeps its fraction. In "{{{0}}}" the doubled braces stand for single
    // ones around the item, null formats as an empty text, and arguments may be used in any order.
    const std::vector<Case> cases{
        {Language::TipsDownload,
         {core::Var(3.5), core::Var(10), core::Var("M"), core::Var(35.5)},
         "正在下载必要资源3.5/10M(36%)"},
        {Language::TipsDownloadConfig, {core::Var(99.4f)}, "正在检查配置表(99%)"},
        {Language::TipsProcessText, {core::Var(1.5), core::Var(2.5), core::Var(0.5)}, "(2/3M)(1%)"},
        {Language::TipsCanNotDownload, {core::Var("abc")}, "无法下载资源abc"},
        {Language::TipsLoadMinFontText, {core::Var(12), core::Var("MB")}, "您需要下载12MB资源"},
        {"{0:F2}|{0:F1}", {core::Var(0.125)}, "0.13|0.1"},
        {"{{{0}}}", {core::Var(-2.5)}, "{-2.5}"},
        {"{0:F0}", {core::Var(-2.5)}, "-3"},
        {"{1}{0}", {core::Var(true), core::Var(nullptr)}, "True"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextFormat::Format(c.format, c.args), c.expected) << c.format;
}

TEST(TextFormatTest, MalformedItemsFail) {
    // With one argument given, the cases are an index past the end, an item without its end, a
    // lone brace, an index that is no number, an unknown format letter, a negative index and a
    // precision that is too large.
    for (const char* format : {"{1}", "{0", "}", "{x}", "{0:X}", "{-1}", "{0:F99}"})
        EXPECT_THROW(TextFormat::Format(format, {core::Var(1)}), core::Exception) << format;
    // A number format applied to a text fails instead of printing the text unchanged.
    EXPECT_THROW(TextFormat::Format("{0:F0}", {core::Var("text")}), core::Exception);
}

}  // namespace
}  // namespace tarvix::shell::testing
