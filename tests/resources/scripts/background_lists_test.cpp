// The resource manager's background download lists, on explicit game times.
#include <gtest/gtest.h>

#include <fstream>

#include "../loader/loader_fixture.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/GameObject.hpp"
#include "resources/scripts/ResourceManager.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "resources/tables/DataManager.hpp"
#include "shell/facade/Facade.hpp"

namespace tarvix::resources::test {
namespace {

using RLM = ResourceLoaderManager;

// Drives the background lists by calling UpdateBackgroundLists with chosen times, often without
// frames in between, so that what one pass queues can be counted exactly. The download list lives
// in the global data provider and reachability in Application, so both would outlast a test and
// are put back in TearDown.
class BackgroundListTest : public LoaderTest {
protected:
    // The order matters: the manager is replaced after the base set-up, and the cache is seeded
    // before Initialize, which scans it. "bg/present" has a file and a matching record, so it
    // counts as on disk from the start.
    void SetUp() override {
        LoaderTest::SetUp();
        gameManager = core::MakeRef<engine::GameObject>("GameManager");
        engine::EngineObject::DontDestroyOnLoad(gameManager.get());
        shell::AppFacade::Instance().RemoveManager("ResourceManager");
        manager = shell::AppFacade::Instance().AddManager<ResourceManager>("ResourceManager");
        ResourceManager::Running = true;
        std::vector<TestResource> files;
        // File i is 1000 + i bytes long, so a watched total tells which files are in it, and 14
        // files are more than the 10 allowed in flight.
        for (int i = 0; i < 14; ++i)
            files.emplace_back("bg/" + std::to_string(i), std::string(1000 + i, 'x'));
        files.emplace_back("bg/present", "here");
        Build(files);
        WriteCacheIndex({{"bg/present", Crc("here")}});
        std::ofstream(cacheDir() / Md5("bg/present")) << "here";
        Initialize();
    }
    void TearDown() override {
        DataManager::globalDataProvider().DownloadInfos.clear();
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        LoaderTest::TearDown();
    }
    std::vector<std::string>& infos() { return DataManager::globalDataProvider().DownloadInfos; }
    core::Ref<engine::GameObject> gameManager;
    ResourceManager* manager = nullptr;
};

// SetStartLoad filters the list in place: of five names, two are unknown and one is present, which
// leaves two with 1000 + 1001 = 2001 bytes to watch.
TEST_F(BackgroundListTest, SwitchOnDropsUnknownAndPresentNamesAndWatchesTheKnownOnes) {
    infos() = {Md5("bg/0"), "00000000000000000000000000000000", Md5("bg/present"),
               "ffffffffffffffffffffffffffffffff", Md5("bg/1")};
    manager->SetStartLoad(true);
    EXPECT_EQ(infos(), (std::vector<std::string>{Md5("bg/0"), Md5("bg/1")}));
    EXPECT_EQ(ResourceManager::GetWatchFileTotalSize(), 1000 + 1001) << "the present file needs no bytes";
    EXPECT_EQ(ResourceManager::GetWatchFileDownloadedSize(), 0);
    // The first pass polls reachability anew and queues nothing.
    manager->UpdateBackgroundLists(1.0);
    EXPECT_EQ(RLM::PreloadSetCount(), 0);
    manager->UpdateBackgroundLists(1.2);
    EXPECT_EQ(RLM::PreloadSetCount(), 2);
    // The switch goes off once the last name is queued, not when it has arrived; the downloads are
    // awaited separately.
    EXPECT_FALSE(manager->StartLoad()) << "every name was queued";
    RunUntil([] { return RLM::PreloadSetCount() == 0; });
    EXPECT_EQ(ResourceManager::GetWatchFileDownloadedSize(), 1000 + 1001);
    EXPECT_EQ(CacheFile("bg/1"), std::string(1001, 'x'));
}

// The pass at 1.2 queues names 0 to 9 and stops, and the one at 1.4 finds no room, so the switch
// stays on with four names left. One request per file at the end shows that the waiting position
// neither skips nor repeats a name.
TEST_F(BackgroundListTest, AtMostTenInFlightAndThePositionWaits) {
    for (int i = 0; i < 14; ++i) infos().push_back(Md5("bg/" + std::to_string(i)));
    for (int i = 0; i < 14; ++i)
        server->SetFault("_Android/" + Md5("bg/" + std::to_string(i)), {.delayMs = 300});
    manager->SetStartLoad(true);
    manager->UpdateBackgroundLists(1.0);
    manager->UpdateBackgroundLists(1.2);
    EXPECT_EQ(RLM::PreloadSetCount(), 10);
    manager->UpdateBackgroundLists(1.4);
    EXPECT_EQ(RLM::PreloadSetCount(), 10) << "nothing more while ten are in flight";
    EXPECT_TRUE(manager->StartLoad());
    // The frames' own passes queue the other four as room frees up.
    RunUntil([&] { return !manager->StartLoad() && RLM::PreloadSetCount() == 0; });
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(server->RequestCount("_Android/" + Md5("bg/" + std::to_string(i))), 1);
    EXPECT_LE(server->PeakConnections(), 10);
}

// The jump to 40.0 is needed because reachability is kept between polls, and the change to carrier
// data would otherwise go unseen. At 40.4 the Wi-Fi limit is off again, so just Running holds the
// list back.
TEST_F(BackgroundListTest, NetworkWifiAndRunningSwitches) {
    infos() = {Md5("bg/0")};
    manager->SetStartLoad(true);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    manager->UpdateBackgroundLists(1.0);
    manager->UpdateBackgroundLists(1.2);
    EXPECT_EQ(RLM::PreloadSetCount(), 0) << "no network";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    manager->ToggleWifi = true;
    manager->UpdateBackgroundLists(40.0);  // polls anew
    manager->UpdateBackgroundLists(40.2);
    EXPECT_EQ(RLM::PreloadSetCount(), 0) << "carrier data while Wi-Fi only";
    ResourceManager::Running = false;
    manager->ToggleWifi = false;
    manager->UpdateBackgroundLists(40.4);
    EXPECT_EQ(RLM::PreloadSetCount(), 0) << "switched off";
    // The second list ignores all three.
    manager->AddWXDownloadRes({"bg/2"});
    manager->UpdateBackgroundLists(40.6);
    // The 1 is "bg/2" alone, since "bg/0" still waits behind the Running switch.
    EXPECT_EQ(RLM::PreloadSetCount(), 1);
    EXPECT_FALSE(manager->WXStartLoad());
    EXPECT_FALSE(manager->IsWXDownLoadFinish());
    RunUntil([] { return RLM::PreloadSetCount() == 0; });
    EXPECT_TRUE(manager->IsWXDownLoadFinish());
}

// Two separate states: finished asks whether the names are on disk and is true at once, while the
// start flag stays on until a pass has gone through the list.
TEST_F(BackgroundListTest, SecondListOfPresentNamesIsFinishedAtOnce) {
    manager->AddWXDownloadAB({Md5("bg/present")});
    EXPECT_TRUE(manager->IsWXDownLoadFinish());
    EXPECT_TRUE(manager->WXStartLoad());
    manager->UpdateBackgroundLists(0.0);
    EXPECT_FALSE(manager->WXStartLoad());
    EXPECT_EQ(server->RequestCount("_Android/" + Md5("bg/present")), 0);
}

// A list is finished when every name it holds is on disk: "bg/present" is, "bg/2" is not. (A hole
// among constants alone would end the raw length, so the last name is a variable.)
TEST_F(BackgroundListTest, ScriptListsAreTheLastArgumentReadToItsRawLength) {
    lua_State* L = luaL_newstate();
    lua_register(L, "WXDownloadRes", &WXDownloadRes);
    lua_register(L, "WXDownloadAB", &WXDownloadAB);
    lua_pushstring(L, Md5("bg/present").c_str());
    lua_setglobal(L, "present");
    lua_pushstring(L, Md5("bg/2").c_str());
    lua_setglobal(L, "missing");
    lua_pushstring(L, "bg/2");
    lua_setglobal(L, "missingPath");
    struct Case {
        const char* call;
        bool finished;  // IsWXDownLoadFinish afterwards
    };
    // In {present, nil, missing} the hole must not end the list: stopping at it would leave only
    // the present name and give true instead of false. The rows run in order on one manager and
    // one Lua state.
    const Case cases[] = {
        {"WXDownloadAB('ignored', {present, nil, missing})", false},
        {"WXDownloadAB({present})", true},
        {"WXDownloadAB({present, nil, missing})", false},
        {"WXDownloadAB({present}, 'not a table')", false},
        {"WXDownloadAB()", false},
        {"WXDownloadRes({'bg/present'})", true},
        {"WXDownloadRes({'bg/present', nil, missingPath})", false},
        {"WXDownloadRes({'bg/present'}, 7)", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(L, c.call), 0) << c.call << ": " << lua_tostring(L, -1);
        EXPECT_EQ(manager->IsWXDownLoadFinish(), c.finished) << c.call;
    }
    lua_close(L);
}

// The watched total is 1003 + 1004 = 2007. The second call for "bg/3" is refused because it is in
// flight, the last because the file is present, and neither adds to the downloaded size; only the
// finished download does.
TEST_F(BackgroundListTest, WatchedNameInFlightCountsOnceOnSuccessOnly) {
    RLM::SetWatchFileList({Md5("bg/3"), Md5("bg/4")});
    EXPECT_EQ(RLM::GetWatchFileTotalSize(), 1003 + 1004);
    server->SetFault("_Android/" + Md5("bg/4"), {.status = 404});
    EXPECT_TRUE(RLM::PreloadResourceMD5(Md5("bg/3"), nullptr, nullptr));
    EXPECT_FALSE(RLM::PreloadResourceMD5(Md5("bg/3"), nullptr, nullptr));
    EXPECT_EQ(RLM::GetWatchFileDowloadedSize(), 0) << "in flight is not downloaded yet";
    EXPECT_TRUE(RLM::PreloadResourceMD5(Md5("bg/4"), nullptr, nullptr));
    RunUntil([] { return RLM::PreloadSetCount() == 0; });
    EXPECT_EQ(RLM::GetWatchFileDowloadedSize(), 1003) << "the failed one never counts";
    EXPECT_FALSE(RLM::PreloadResourceMD5(Md5("bg/3"), nullptr, nullptr));
    EXPECT_EQ(RLM::GetWatchFileDowloadedSize(), 1003) << "a present name counts once";
}

}  // namespace
}  // namespace tarvix::resources::test
