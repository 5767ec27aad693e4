// The boot's pure pieces: the version answers and codes, the query's signature, the progress texts,
// the asset keys, and the hand-over to the scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "boot_layers.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "shell/boot/BootPorts.hpp"
#include "shell/boot/BootProgress.hpp"
#include "shell/boot/GameManager.hpp"
#include "shell/boot/VersionQuery.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/facade/ScriptHost.hpp"
#include "shell/reports/ReportTexts.hpp"
#include "shell/settings/ManagerName.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell {
namespace {

// An accepted answer loses its surrounding white space and its first character, and the rest goes
// behind "VersionInfo_". The two sources differ in one point: the service's answer must start with
// a bar, while the fallback's first character is dropped whatever it is.
TEST(VersionAnswer, NamesTheManifestOnlyFromAWellFormedAnswer) {
    using Source = VersionQuery::Source;
    struct Case {
        const char* answer;
        Source source;
        // Empty when the answer must be refused.
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"|123", Source::Service, "VersionInfo_123"},
        {"123", Source::Service, std::nullopt},  // no bar: malformed, the fallback is not asked
        {"|77", Source::Fallback, "VersionInfo_77"},
        {"77", Source::Fallback, "VersionInfo_7"},  // the fallback's first character goes unchecked
        {" |1.0.0\r\n", Source::Service, "VersionInfo_1.0.0"},
        {"|v-2_b.3", Source::Service, "VersionInfo_v-2_b.3"},
        {"|", Source::Service, std::nullopt},
        {"", Source::Fallback, std::nullopt},
        {"|../../etc", Source::Service, std::nullopt},  // would leave the cache folder
        {"|1/2", Source::Service, std::nullopt},
        {"|1 2", Source::Service, std::nullopt},
        {"|1%00", Source::Service, std::nullopt},
        {"x../a", Source::Fallback, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionQuery::ManifestName(c.answer, c.source), c.name) << '"' << c.answer << '"';
}

// The loader's manifest is "VersionInfo_5" in every case, so "|5" is the same and "|6" another.
// The last case pairs a network error with a matching answer to show that the error wins.
TEST(VersionAnswer, CheckCodesCompareWithTheLoadersManifest) {
    struct Case {
        bool networkError;
        const char* answer;
        int32_t code;
    };
    const Case cases[] = {
        {false, "|5", VersionQuery::kSameManifest}, {false, "|6", VersionQuery::kOtherManifest},
        {false, "5", VersionQuery::kMalformed},     {false, "|../5", VersionQuery::kMalformed},
        {true, "|5", VersionQuery::kNetworkError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionQuery::CheckCode(c.networkError, c.answer, "VersionInfo_5"), c.code) << c.answer;
    // Pins the number itself, so renumbering the codes fails here.
    EXPECT_EQ(VersionQuery::kNoContentHash, 1);
}

TEST(VersionAnswer, FallbackAddressIsBelowThePlatformFolder) {
    EXPECT_EQ(VersionQuery::FallbackUrl("http://127.0.0.1:80", "Android"),
              "http://127.0.0.1:80/Android/ResVersion");
}

// The settings are static and shared by the whole process, so they are reset on both sides of a
// test: values set here neither come from an earlier test nor reach a later one.
class VersionUrlTest : public ::testing::Test {
protected:
    void SetUp() override { SystemDefine::Reset(); }
    void TearDown() override { SystemDefine::Reset(); }
};

TEST_F(VersionUrlTest, SignatureIsGoldenAndValuesAreEncoded) {
    SystemDefine::key = "00112233445566778899aabbccddeeff";
    // Holds an ampersand and a space, which would break the query if sent raw; the address below
    // must carry them as %26 and %20.
    SystemDefine::sDefaultChanel = "a&b c";
    // md5(md5(key + "1700000000" + "123456")), computed apart.
    EXPECT_EQ(ReportTexts::VersionSign(SystemDefine::key, 1700000000, 123456),
              "fce308e49835664e263e7b11cd09b56e");
    // The time and random number in the query are the ones that were signed, so the same sign
    // value appears in it.
    EXPECT_EQ(ReportTexts::VersionUrl(1700000000, 123456),
              "https://127.0.0.1/res/version.php?spid=a%26b%20c&cpp=16843030&group_id=az&v=2"
              "&sign=fce308e49835664e263e7b11cd09b56e&time=1700000000&random=123456");
}

// The limits belong to the smaller unit: 1024 is still B and 1025 the first KB, 1048576 (1024 *
// 1024) is still KB and one more byte gives M. A total of 0 has no unit.
TEST(BootProgressText, UnitFollowsTheTotal) {
    struct Case {
        int64_t total;
        const char* unit;
    };
    const Case cases[] = {{0, ""}, {1, "B"}, {1024, "B"}, {1025, "KB"}, {1048576, "KB"}, {1048577, "M"}};
    for (const Case& c : cases) EXPECT_EQ(BootProgress::ChooseUnit(c.total).name, c.unit) << c.total;
}

// Both figures use the unit chosen from the total, so a small amount done is not shown in a
// smaller unit than its total.
TEST(BootProgressText, FiguresHaveTwoDecimalsAndThePercentNone) {
    EXPECT_EQ(BootProgress::DownloadText(512, 1024, BootProgress::ChooseUnit(1024)),
              "正在下载必要资源512.00/1024.00B(50%)");
    // 1536 / 1024 is 1.50 and 3072 / 1024 is 3.00.
    EXPECT_EQ(BootProgress::DownloadText(1536, 3072, BootProgress::ChooseUnit(3072)),
              "正在下载必要资源1.50/3.00KB(50%)");
    // One byte over 1 M still prints as 1.00, and a third of the total, 33.33 percent, prints as
    // 33.
    EXPECT_EQ(BootProgress::DownloadText(1048577, 3145728, BootProgress::ChooseUnit(3145728)),
              "正在下载必要资源1.00/3.00M(33%)");
}

// A key counts as found once it has two commas: the bundle stands before the first, the name
// between them, and text after the second is ignored. With a single comma the call fails but has
// already filled in the bundle, and empty parts are accepted.
TEST(AssetKey, NeedsTheTrailingComma) {
    struct Case {
        const char* path;
        bool found;
        const char* bundle;
        const char* name;
    };
    const Case cases[] = {
        {"ui,icon,", true, "ui", "icon"},
        {"ui,icon", false, "ui", ""},
        {"ui,icon,extra,", true, "ui", "icon"},
        {",,", true, "", ""},
        {"plain", false, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so an output that the call leaves untouched shows as empty
        // and not as the previous case's value.
        std::string bundle;
        std::string name;
        EXPECT_EQ(GameManager::GetAssetInfo(c.path, bundle, name), c.found) << c.path;
        EXPECT_EQ(bundle, c.bundle) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

// A script host that counts the boot's calls.
class CountingHost final : public Manager, public IScriptHost {
    TARVIX_OBJECT(CountingHost)

public:
    // Calls the tests do not look at return neutral values; only OnMainStart records anything.
    core::Var CallFunction(const std::string&, std::span<const core::Var>) override { return {}; }
    bool LuaLoadComplete() const override { return false; }
    void LuaGC() override {}
    bool InitStart() override { return true; }
    bool OnMainStart() override {
        ++mainStarts;
        return true;
    }
    void Close() override {}

    int mainStarts = 0;
};

TARVIX_DEFINE_TYPE(CountingHost, "Tarvix.Tests.CountingHost", Manager)

class BootManagerTest : public ::testing::Test {
protected:
    // The frame loop and the layers are cleared before anything is created, since a reset
    // afterwards could undo the set-up. The counting host is registered under the Lua name before
    // the boot component is added, so it is in place when a test makes the first report.
    void SetUp() override {
        engine::FrameLoop::Reset();
        boot_testing::BootLayers::reset();
        object = core::MakeRef<engine::GameObject>("GameManager");
        host = AppFacade::Instance().AddManager<CountingHost>(ManagerName::Lua);
        boot = object->AddComponent<GameManager>();
    }
    // Drops the reference to the component first, then destroys its object, and resets the layers
    // and the frame loop last.
    void TearDown() override {
        boot = nullptr;
        engine::EngineObject::DestroyImmediate(object.get());
        boot_testing::BootLayers::reset();
        engine::FrameLoop::Reset();
    }

    core::Ref<engine::GameObject> object;
    // A plain pointer that owns nothing; the host was created through the facade.
    CountingHost* host = nullptr;
    core::Ref<GameManager> boot;
};

// The parameter is true when the main side reports first. In the failure test it tells whether the
// main side has reported before the load fails.
class HandOver : public BootManagerTest, public ::testing::WithParamInterface<bool> {};

// One report alone must not start the scripts, the second one starts them, and repeated reports
// afterwards must not start them again.
TEST_P(HandOver, ScriptsStartOnceWhicheverReportComesSecond) {
    const bool mainFirst = GetParam();
    if (mainFirst)
        boot->OnMainFinish();
    else
        boot->OnThreadFinish();
    EXPECT_EQ(host->mainStarts, 0);
    if (mainFirst)
        boot->OnThreadFinish();
    else
        boot->OnMainFinish();
    EXPECT_EQ(host->mainStarts, 1);
    boot->OnMainFinish();
    boot->OnThreadFinish();
    EXPECT_EQ(host->mainStarts, 1);
}

TEST_P(HandOver, AFailedScriptLoadStartsNothingInEitherOrder) {
    if (GetParam()) boot->OnMainFinish();
    // A text that is not empty reports a failed load. It must block the start even though the main
    // side reports again below, and it is kept behind a fixed prefix as the boot failure.
    boot->ScriptLoadFinished("Main.lua does not compile");
    boot->OnMainFinish();
    EXPECT_EQ(host->mainStarts, 0);
    EXPECT_EQ(GameManager::BootFailure(), "the scripts did not load: Main.lua does not compile");
}

// Bool() yields false and true, so each HandOver test runs once in either order.
INSTANTIATE_TEST_SUITE_P(Orders, HandOver, ::testing::Bool());

TEST_F(BootManagerTest, PooledObjectsRespectTheLimitAndDestroyedOnesAreDropped) {
    auto make = [](const char* name) { return core::MakeRef<engine::GameObject>(name); };
    core::Ref<engine::GameObject> first = make("a"), second = make("b"), third = make("c");
    // The last argument is the limit of the pool for this bundle and name; first and second fill
    // it.
    boot->PutPrefabObject("ui", "icon", first, 2);
    boot->PutPrefabObject("ui", "icon", second, 2);
    boot->PutPrefabObject("ui", "icon", third, 2);  // the pool holds 2: this one is destroyed
    // Runs a frame so that the destruction of the surplus object has taken effect before it is
    // checked.
    engine::FrameLoop::Step();
    EXPECT_FALSE(engine::EngineObject::IsAlive(third.get()));
    EXPECT_EQ(boot->GetPrefabObject("ui", "icon"), first);  // oldest first, still active
    // With first taken out, second is the only object left in the pool. Destroying it there shows
    // that the pool returns null and not a dead object.
    engine::EngineObject::DestroyImmediate(second.get());
    EXPECT_EQ(boot->GetPrefabObject("ui", "icon"), nullptr) << "a destroyed object is dropped";
    for (int i = 0; i < 5; ++i) boot->PutPrefabObject("ui", "many", make("m"), 0);
    EXPECT_EQ(boot->dictResPool["ui"].at("many").Count(), 5) << "limit 0 never destroys";
    EXPECT_EQ(boot->GetSprite("ui", "icon"), nullptr);
    // The key is well formed, so the null comes from the sprite lookup and not from parsing.
    EXPECT_EQ(boot->AssetDelegate("ui,icon,", nullptr), nullptr);
}

// Records the boot's set-up of the twin rich-text component.
struct RecordingRichText final : IBootRichText {
    void Init() override { ++inits; }
    void SetEditorMode(bool on) override { editorMode = on; }
    void SetAssetDelegate(AssetLookup found) override { lookup = std::move(found); }
    int inits = 0;
    // Optional, so that a call with false can be told from no call at all.
    std::optional<bool> editorMode;
    AssetLookup lookup;
};

// Follows one start through the port: the component is initialised once, editor mode is set to
// off, and a sprite lookup is handed over.
TEST_F(BootManagerTest, ResourceStartSetsUpTheRichTextThroughItsPort) {
    auto port = std::make_shared<RecordingRichText>();
    BootPorts::InstallRichText(port);
    boot->OnResourceInited();
    // Takes the port out again so that the second start below finds none; the local pointer keeps
    // the recorder alive for the checks.
    BootPorts::InstallRichText(nullptr);
    EXPECT_EQ(port->inits, 1);
    EXPECT_EQ(port->editorMode, false);
    // Stops the test here when no lookup was given, because the next lines call it.
    ASSERT_TRUE(port->lookup);
    EXPECT_EQ(port->lookup("ui,icon,", nullptr), nullptr);  // the manager's provider: no such sprite
    EXPECT_TRUE(boot->initialize);
    boot->OnResourceInited();  // without a port only the flag is set
}

// The first GetMemSize call may return 0, because the figure comes from a sampler thread that has
// perhaps not measured yet.
TEST_F(BootManagerTest, MemorySamplerRunsOnceAndStopsWithTheManager) {
    EXPECT_GE(boot->GetMemSize(), 0);
    // Polls instead of waiting a fixed time: it ends with the first sample and gives up after 2000
    // sleeps of at least 1 ms, so about two seconds or more.
    for (int i = 0; i < 2000 && boot->GetMemSize() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(boot->GetMemSize(), 0) << "the first sample is in";
    boot->GetMemSize();                                    // one thread: a second call starts none
    engine::EngineObject::DestroyImmediate(object.get());  // wakes the sampler from its sleep and joins it
}

}  // namespace
}  // namespace tarvix::shell
