// The resource manager as scripts and components use it, over a real bundle, server and Lua state.
#include <gtest/gtest.h>

#include <fstream>

#include "../loader/loader_fixture.hpp"
#include "bridge/marshal/TarvixObject.hpp"
#include "bridge/server/TarvixSvr.hpp"
#include "bridge/state/Logger.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/uikit/Canvas.hpp"
#include "resources/scripts/ResHelper.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "shell/boot/ViewLoader.hpp"
#include "shell/facade/Facade.hpp"

namespace tarvix::resources::test {
namespace {

using RLM = ResourceLoaderManager;

// Fixture that gives a test six small bundles, a script server with its Lua state, and a manager
// that C++ sees as `manager` and scripts as `resMgr`. Tests start loads from either side, step
// frames until a callback has left its mark, then read the result from Lua globals and reference
// counts.
class ResourceManagerTest : public LoaderTest {
protected:
    // The order matters: L exists once the server has initialised, and the manager can be pushed
    // only after L does. An ASSERT that fails here returns early and gtest skips the test body,
    // but TearDown still runs, so it has to cope with a half-built fixture.
    void SetUp() override {
        LoaderTest::SetUp();
        RegisterResourceScripting();
        // The lambda holds this fixture's address, so TearDown has to clear LogAction before the
        // fixture goes.
        bridge::Logger::LogAction = [this](bridge::Logger::Level, const std::string& text) {
            logs.push_back(text);
        };
        svr = std::make_unique<bridge::TarvixSvr>();
        ASSERT_TRUE(svr->init(nullptr, nullptr, bridge::LSF_EXTLIB)) << svr->failure();
        L = bridge::TarvixSvr::luaState()->L();
        // The manager on a fresh "GameManager", as the start command makes it.
        gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
        // The facade outlives a single test, so a manager left under this name is removed first.
        // The check below then proves that the current manager is the one just added.
        shell::AppFacade::Instance().RemoveManager("ResourceManager");
        manager = shell::AppFacade::Instance().AddManager<ResourceManager>("ResourceManager");
        ASSERT_EQ(CurrentResourceManager(), manager);
        // The equality above would also hold if both sides were null, so null is ruled out
        // separately.
        ASSERT_NE(manager, nullptr);
        // The folder is fetched through the lambda when it is needed, so a test switches language
        // by assigning `language`, even halfway through.
        ResourceManager::LanguageFolder = [this] { return language; };
        bridge::TarvixObject::pushValue(L, static_cast<engine::EngineObject*>(manager));
        lua_setglobal(L, "resMgr");
        // Keys are plain paths, and Count hashes the same plain path to find a request. Three
        // entries are deliberately awkward: 'ui/login' exists with and without the zh prefix,
        // 'scenes/town' holds a scene called town_s, and 'ui/bad' is listed but its bytes are no
        // bundle.
        Build({{"prefab/hero", HeroBundle()},
               {"zh/ui/login", BundleBytes("zh")},
               {"ui/login", BundleBytes("plain")},
               {"Scene/city.lumex", SceneBundle("city")},
               {"scenes/town", SceneBundle("town_s")},
               {"ui/bad", "not a bundle"}});
        Initialize();
    }
    // Undoes the two static hooks that capture the fixture. The server is reset while LogAction is
    // still set, so lines logged during its shutdown still reach a live `logs`.
    void TearDown() override {
        ResourceManager::LanguageFolder = [] { return std::string(); };
        svr.reset();
        bridge::Logger::LogAction = nullptr;
        LoaderTest::TearDown();
    }
    // Two templates and one animation clip, so a test can ask for mixed kinds from one bundle. The
    // order here is hero, boss, walk, which lets a test tell request order from bundle order.
    static std::string HeroBundle() {
        engine::BundleWriter writer;
        writer.Add("hero", engine::AssetKind::Template, std::string_view("object Hero\n"));
        writer.Add("boss", engine::AssetKind::Template, std::string_view("object Boss\n"));
        writer.Add("walk", engine::AssetKind::AnimationClip, std::string_view("W"));
        std::vector<uint8_t> bytes = writer.Finish();
        return std::string(bytes.begin(), bytes.end());
    }
    // A bundle whose single asset is a scene with one root object. The scene name is independent
    // of the bundle's path, and the scene tests rely on that.
    static std::string SceneBundle(const std::string& scene) {
        engine::BundleWriter writer;
        writer.Add(scene, engine::AssetKind::Scene, std::string_view("object Root\n"));
        std::vector<uint8_t> bytes = writer.Finish();
        return std::string(bytes.begin(), bytes.end());
    }
    // Runs a chunk; its failure fails the test.
    void Lua(const std::string& chunk) {
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    }
    // Reads a global as text, with "nil" for one that is unset. The text is copied before the pop,
    // because Lua may collect the string once it is off the stack. luaL_checkstring raises an
    // error for booleans and tables, so scripts pass such values through tostring first.
    std::string Global(const char* name) {
        lua_getglobal(L, name);
        std::string text = lua_isnil(L, -1) ? "nil" : luaL_checkstring(L, -1);
        lua_pop(L, 1);
        return text;
    }
    // Waits for a callback to set the global. A callback that stores the text "nil" looks the same
    // as one that has not run, so wait on a global that gets some other value.
    void RunUntilGlobal(const char* name) {
        RunUntil([&] { return Global(name) != "nil"; });
    }
    // A missing request and a request with no references both give 0. A zero therefore means that
    // nothing is held, not that the bundle was never loaded.
    int Count(const std::string& plain) {
        const ResLoadRequest* request = RLM::FindRequest(Md5(plain));
        return request ? request->m_ReferencedCount : 0;
    }

    std::unique_ptr<bridge::TarvixSvr> svr;
    core::Ref<engine::GameObject> gameManager;
    lua_State* L = nullptr;
    ResourceManager* manager = nullptr;
    std::string language;
    std::vector<std::string> logs;
};

// A load keeps its reference after the callback has run: the count stays 1 until the script
// unloads the bundle. Waiting on `got` is enough for `kind` too, since one callback sets both
// before control returns to C++.
TEST_F(ResourceManagerTest, ScriptGetsATemplateAndItsCountReturnsToZero) {
    Lua("resMgr:LoadPrefab('prefab/hero', 'hero', function(t) got = tostring(t ~= nil) kind = t.name end)");
    RunUntilGlobal("got");
    EXPECT_EQ(Global("got"), "true");
    EXPECT_EQ(Global("kind"), "hero");
    EXPECT_EQ(Count("prefab/hero"), 1);
    Lua("resMgr:UnloadAssetBundle('prefab/hero', true)");
    EXPECT_EQ(Count("prefab/hero"), 0);
}

// Results keep the positions of the requested names, and a missing asset becomes a nil in its
// place. select('#', ...) counts that nil, while the length of a table built from the arguments
// would not be reliable with a hole in it.
TEST_F(ResourceManagerTest, ThreeNamesWithOneMissingGiveThreeArguments) {
    Lua("resMgr:LoadPrefab('prefab/hero', {'hero', 'missing', 'boss'}, function(...) "
        "n = tostring(select('#', ...)) second = tostring(select(2, ...)) third = select(3, ...).name end)");
    RunUntilGlobal("n");
    EXPECT_EQ(Global("n"), "3");
    EXPECT_EQ(Global("second"), "nil");
    EXPECT_EQ(Global("third"), "boss");
}

// No frame is stepped between the calls and the checks, so these refusals reach the script before
// each call returns. The shape of the refusal differs: no arguments for prefabs and atlases, two
// falses for LoadScene, one false for LoadOriginalSceneEx.
TEST_F(ResourceManagerTest, RefusedNamesStillCallTheScriptBack) {
    Lua("resMgr:LoadPrefab('not/known', 'x', function(...) prefab = tostring(select('#', ...)) end)");
    Lua("resMgr:LoadScene('not/known', 0, 'city', '', 0, 0, function(a, b) scene = tostring(a) .. "
        "tostring(b) end, nil)");
    Lua("resMgr:LoadOriginalSceneEx('nowhere', false, function(a) original = tostring(a) end, nil)");
    Lua("resMgr:LoadAtlasPrefab('not/known', {'a'}, function(...) atlas = tostring(select('#', ...)) end)");
    Lua("resMgr:LoadIcon('icons/none.png', function(t) icon = tostring(t) end)");
    EXPECT_EQ(Global("prefab"), "0");
    EXPECT_EQ(Global("scene"), "falsefalse");
    EXPECT_EQ(Global("original"), "false");
    EXPECT_EQ(Global("atlas"), "0");
    EXPECT_EQ(Global("icon"), "nil");
}

// With "zh" set, 'ui/login' becomes 'zh/ui/login' because that bundle exists, while 'ui/other' has
// no variant and stays as it is. Callers use the plain name for both load and unload.
TEST_F(ResourceManagerTest, VariantsResolveTheSameWayForLoadAndUnload) {
    language = "zh";
    EXPECT_EQ(manager->ChangeLangResName("ui/login"), "zh/ui/login");
    EXPECT_EQ(manager->ChangeLangResName("ui/other"), "ui/other");
    Lua("resMgr:LoadPrefab('ui/login', 'hero', function(t) done = 'yes' end)");
    RunUntilGlobal("done");
    EXPECT_EQ(Count("zh/ui/login"), 1);
    EXPECT_EQ(Count("ui/login"), 0);
    // The language must still be "zh" here: the plain name is resolved again at unload, and
    // another language would lead to another bundle's count.
    manager->UnloadAssetBundle("ui/login", true);
    EXPECT_EQ(Count("zh/ui/login"), 0) << "the unload released the variant the load took";
    language.clear();
    EXPECT_EQ(manager->ChangeLangResName("ui/login"), "ui/login");
}

TEST_F(ResourceManagerTest, DataPathVariants) {
    language = "zh";
    // No variant in the manifest: the path stays as it is.
    EXPECT_EQ(manager->ChangeLangDataResName("icons/hero/icons/a.png", ResourceType::Texture),
              "icons/hero/icons/a.png");
    // Both variants of x.ogg are present, so the resource type alone decides the answer. As audio
    // the folder goes after 'sound/', giving 'sound/zh/x.ogg'; as a texture it goes in front,
    // giving 'zh/sound/x.ogg'. In the icon path it follows both 'icons/' parts.
    Build({{"icons/zh/hero/icons/zh/a.png", "png"}, {"zh/sound/x.ogg", "tex"}, {"sound/zh/x.ogg", "ogg"}});
    // The lookups below depend on the rebuilt manifest, so the loader is restarted and initialised
    // again before they run.
    Restart();
    Initialize();
    EXPECT_EQ(manager->ChangeLangDataResName("icons/hero/icons/a.png", ResourceType::Texture),
              "icons/zh/hero/icons/zh/a.png");
    EXPECT_EQ(manager->ChangeLangDataResName("sound/x.ogg", ResourceType::AudioClipOGG), "sound/zh/x.ogg");
    EXPECT_EQ(manager->ChangeLangDataResName("sound/x.ogg", ResourceType::Texture), "zh/sound/x.ogg");
}

TEST_F(ResourceManagerTest, BundleSceneLoadReportsItsStepsAndFinishesOnce) {
    // The completion callback counts its own calls and the progress callback appends to `steps`,
    // so repeats and overshoots can be checked afterwards.
    Lua("steps = {} resMgr:LoadScene('scenes/town', 7, 'town', '', 0, 0, "
        "function(ok, extra) calls = (calls or 0) + 1 result = tostring(ok) .. tostring(extra) end, "
        "function(p) steps[#steps + 1] = p end)");
    RunUntilGlobal("result");
    // Extra frames after the result give a second completion call the chance to show up in
    // `calls`.
    Frames(3);
    EXPECT_EQ(Global("result"), "truefalse");
    // Progress must end at 0.9, report it once and not go above it. The comparison is exact: 0.9
    // in Lua is a double, and a float 0.9 widened to double would not equal it.
    Lua("last = tostring(steps[#steps]) nines = 0 for _, p in ipairs(steps) do if p == 0.9 then nines = "
        "nines + 1 end "
        "if p > 0.9 then bad = 'yes' end end nines = tostring(nines) callsText = tostring(calls)");
    EXPECT_EQ(Global("last"), "0.9");
    EXPECT_EQ(Global("nines"), "1");
    EXPECT_EQ(Global("bad"), "nil");
    EXPECT_EQ(Global("callsText"), "1");
    // The script asked for 'town' but the bundle holds 'town_s', and the load still succeeds with
    // that scene active.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "town_s");
}

// LoadOriginalScene takes the bare scene name and finds the bundle 'Scene/city.lumex' itself.
// UnloadSceneAsync accepts the same bare name and gives back the one reference.
TEST_F(ResourceManagerTest, SceneByItsOwnNameAndUnload) {
    Lua("resMgr:LoadOriginalScene('city', function(ok) city = tostring(ok) end, nil)");
    RunUntilGlobal("city");
    EXPECT_EQ(Global("city"), "true");
    EXPECT_EQ(Count("Scene/city.lumex"), 1);
    manager->UnloadSceneAsync("city");
    EXPECT_EQ(Count("Scene/city.lumex"), 0);
    manager->UnloadSceneAsync("city");  // not loaded: nothing to release, no failure
    // Dropping the current scene leaves a scene named EmptyScene active, so there is still an
    // active scene to query.
    ResourceManager::UnloadCurScene();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "EmptyScene");
}

// The bundle is known and opens, but has no scene of the requested name. The callback has to
// report false, otherwise the script would wait for a scene that cannot appear.
TEST_F(ResourceManagerTest, SceneMissingFromItsBundleFailsInsteadOfWaiting) {
    Lua("resMgr:LoadScene('scenes/town', 0, 'elsewhere', '', 0, 0, function(ok) missing = tostring(ok) end, "
        "nil)");
    RunUntilGlobal("missing");
    EXPECT_EQ(Global("missing"), "false");
}

TEST_F(ResourceManagerTest, FrameworkObjectRequestsTakeAnyKindAndUnusedAssetsGoAfterTheWait) {
    std::vector<std::string> names;
    bool failed = false;
    // The callback gets a null pointer when the whole request fails, and entries in request order
    // otherwise. 'walk' is asked for first and comes first, although the bundle stores it last.
    manager->LoadObjects("prefab/hero", {"walk", "hero"}, [&](const ResourceManager::Assets* assets) {
        if (!assets) return void(failed = true);
        for (const auto& asset : *assets) names.push_back(asset ? asset->GetType().Name() : "null");
    });
    manager->LoadObject("not/known", "x", [&](const ResourceManager::Assets* assets) { failed = !assets; });
    RunUntil([&] { return names.size() == 2; });
    EXPECT_EQ(names, (std::vector<std::string>{"AnimationClip", "ObjectTemplate"}));
    EXPECT_TRUE(failed);
    manager->UnloadUnusedRes(1.0f);
    // The delayed clean-up is a task of its own. A count of exactly 1 also shows that the two
    // requests above have left the list; it falls to 0 once the wait is over.
    EXPECT_EQ(manager->TaskCount(), 1u);
    RunUntil([&] { return manager->TaskCount() == 0; });
}

// Object requests pass the script a single array instead of separate arguments. It is indexed from
// 1 and Length includes missing assets, so 'hero' plus 'missing' reads as "2heronil". A refusal
// passes one explicit nil, hence "1nil" rather than a count of 0.
TEST_F(ResourceManagerTest, ScriptObjectRequestsGetOneArrayOrNil) {
    Lua("resMgr:LoadObject('prefab/hero', 'walk', function(list) one = list.Length .. list[1].name end)");
    Lua("resMgr:LoadObjects('prefab/hero', {'hero', 'missing'}, function(list) many = list.Length .. "
        "list[1].name .. tostring(list[2]) end)");
    Lua("resMgr:LoadObject('not/known', 'x', function(...) refused = select('#', ...) .. tostring(...) end)");
    RunUntil([&] { return Global("one") != "nil" && Global("many") != "nil"; });
    EXPECT_EQ(Global("one"), "1walk");
    EXPECT_EQ(Global("many"), "2heronil");
    EXPECT_EQ(Global("refused"), "1nil");
}

TEST_F(ResourceManagerTest, ABundleThatDoesNotOpenCallsTheScriptWithNoArguments) {
    Lua("resMgr:LoadPrefab('ui/bad', 'hero', function(...) bad = tostring(select('#', ...)) end)");
    RunUntilGlobal("bad");
    EXPECT_EQ(Global("bad"), "0");
    // The upper bound shows that a file which does not open is not requested again and again.
    EXPECT_LE(server->RequestCount("_Android/" + Md5("ui/bad")), 2);
}

// While a view is attached, progress is the finished share of started atlas loads scaled to 0.2:
// one of two gives 0.1 and "50%", two of two give 0.2 and "100%".
TEST_F(ResourceManagerTest, AtlasRequestsMoveTheLoadingViewBetweenStartAndEndNotify) {
    core::MakeRef<engine::GameObject>("Canvas")->AddComponent<uikit::Canvas>();
    std::filesystem::create_directories(engine::Resources::Folder());
    // The template is written before Init, which needs the slider in it. The nesting is given by
    // indentation, so the leading spaces in these strings matter.
    std::ofstream(engine::Resources::Folder() / "oLoadingPanel.tmpl") << "object oLoadingPanel\n"
                                                                         "  component RectTransform\n"
                                                                         "  object oProgress\n"
                                                                         "    component Slider\n"
                                                                         "    object oLoadingText\n"
                                                                         "      component Text\n";
    auto view = core::MakeRef<shell::ViewLoader>();
    view->Init();
    ASSERT_TRUE(view->progressSlider);
    bridge::TarvixObject::pushValue(L, core::Var(core::Ref<core::Object>(view)));
    lua_setglobal(L, "view");
    // A leftover value, to show that StartNotify begins counting from zero.
    manager->loadFileCount = 5;
    Lua("resMgr:StartNotify(view)");
    EXPECT_EQ(manager->loadFileCount, 0);
    // The delay holds the second load back so that the state with one of two finished can be
    // observed.
    server->SetFault("_Android/" + Md5("ui/login"), {.delayMs = 500});
    Lua("resMgr:LoadAtlasPrefab('prefab/hero', {'hero'}, function(t) first = t.hero.name end)");
    Lua("resMgr:LoadAtlasPrefab('ui/login', {'readme'}, function(t) second = t.readme.name end)");
    RunUntil([&] { return manager->finishFileCount == 1; });
    EXPECT_NEAR(view->GetCurrentProgress(), 0.1, 1e-6);
    EXPECT_EQ(view->LoadingText(), "正在启动游戏(50%)");
    RunUntil([&] { return Global("first") != "nil" && Global("second") != "nil"; });
    EXPECT_EQ(manager->loadFileCount, 2);
    EXPECT_EQ(manager->finishFileCount, 2);
    EXPECT_NEAR(view->GetCurrentProgress(), 0.2, 1e-6);
    EXPECT_EQ(view->LoadingText(), "正在启动游戏(100%)");

    Lua("resMgr:EndNotify()");
    EXPECT_FLOAT_EQ(view->GetCurrentProgress(), 1);
    // EndNotify has moved the bar to 1. The value 0.5 is a marker that any later report would
    // overwrite.
    view->SetProgress(0.5f);
    Lua("resMgr:LoadAtlasPrefab('prefab/hero', {'boss'}, function(t) third = t.boss.name end)");
    RunUntilGlobal("third");
    EXPECT_FLOAT_EQ(view->GetCurrentProgress(), 0.5f) << "no view: nothing reported";
    EXPECT_EQ(manager->finishFileCount, 2);
    // Without a view a start is still counted, from 2 to 3, but a finish is not, so the two
    // counters drift apart until the next StartNotify.
    EXPECT_EQ(manager->loadFileCount, 3);
}

TEST_F(ResourceManagerTest, ALoadStartedFromACompletionCallbackRunsToo) {
    int done = 0;
    // Declared as a std::function so that the lambda can refer to itself. It captures `chain` and
    // `done` by reference, so both must outlive the pending loads; the wait for an empty task list
    // below ensures that when the wait succeeds.
    std::function<void(const ResourceManager::Assets*)> chain = [&](const ResourceManager::Assets*) {
        // Each completion starts more loads while the task list is being stepped.
        if (++done < 4)
            for (int i = 0; i < 8; ++i)
                manager->LoadObject(
                    "not/known", "x", i == 0 ? chain : [](auto) {});
    };
    // The first completion makes `done` 1 and starts eight loads, one of which carries the chain
    // on. That repeats at 2 and 3 and stops at 4, so 24 further loads are added from inside
    // callbacks.
    manager->LoadObjects("prefab/hero", {"walk", "hero"}, chain);
    RunUntil([&] { return done == 4 && manager->TaskCount() == 0; });
    EXPECT_EQ(done, 4);
}

// The helper counts a reference for each load whose callback returns true. The steps follow one
// bundle through a refusal, a single release, a release of the whole count and the final Put.
TEST_F(ResourceManagerTest, ResHelperCountsAcceptedLoadsAndReleasesThemAll) {
    core::Ref<ResHelper> helper = ResHelper::Get();
    int accepted = 0, failed = 0;
    // The return value decides ownership: true keeps the reference in the helper's count, false
    // gives it back.
    auto keep = [&](const ResHelper::Assets& assets) {
        ++accepted;
        return !assets.empty();
    };
    helper->AsyncLoadPrefab("prefab/hero", "hero", keep, nullptr);
    helper->AsyncLoadAnima("prefab/hero", "walk", keep, nullptr);
    helper->AsyncLoadPrefab(
        "prefab/hero", "boss", [](const ResHelper::Assets&) { return false; }, nullptr);
    helper->AsyncLoadAnima("not/known", "walk", keep,
                           [&](const std::string& bundle, const std::vector<std::string>& names) {
                               EXPECT_EQ(bundle, "not/known");
                               EXPECT_EQ(names, std::vector<std::string>{"walk"});
                               ++failed;
                           });
    // `accepted` does not show when the refused and the failed load are done, so the wait also
    // needs an empty task list.
    RunUntil([&] { return accepted == 2 && manager->TaskCount() == 0; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(helper->Counts().at("prefab/hero"), 2);
    EXPECT_EQ(Count("prefab/hero"), 2) << "the refused load released its reference at once";
    helper->UnloadPrefab("prefab/hero", true);
    EXPECT_EQ(helper->Counts().at("prefab/hero"), 1);
    EXPECT_EQ(Count("prefab/hero"), 1);
    helper->AsyncLoadPrefab("prefab/hero", "hero", keep, nullptr);
    RunUntil([&] { return accepted == 3 && manager->TaskCount() == 0; });
    // UnloadPrefab gave back one reference. This call gives back the full count for the bundle,
    // here two: one left from before and one from the reload.
    helper->UnloadAssetBundle("prefab/hero", true);
    EXPECT_EQ(Count("prefab/hero"), 0) << "every counted reference went";
    helper->AsyncLoadPrefab("prefab/hero", "hero", keep, nullptr);
    RunUntil([&] { return accepted == 4 && manager->TaskCount() == 0; });
    ResHelper::Put(helper);
    // The local reference keeps the helper alive after Put, so its emptied counts can still be
    // read.
    EXPECT_TRUE(helper->Counts().empty());
    EXPECT_EQ(Count("prefab/hero"), 0);
}

}  // namespace
}  // namespace tarvix::resources::test
