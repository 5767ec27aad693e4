/*
 * Runs the resource loader against a loopback server, a package folder and a cache folder, and
 * checks where files come from and what stays on storage. A test builds the trees with Build, may
 * seed the cache, initialises the loader, then steps frames with RunUntil until an operation
 * reports done. Seeded cache files have to be in place before initialisation, which scans them.
 * The loader's state is static, so entries and counts last until Restart or ResetForTests. Results
 * are read from request counts, cache files and the CRCs in the cache index.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "loader_fixture.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/TextAsset.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources::test {
namespace {

namespace fs = std::filesystem;
using RLM = ResourceLoaderManager;

// The manifest ranges B = 2 and F = 3 make records 0 and 1 bytes files and record 2, "ui/login",
// the only first-load bundle. "ui/common" is record 3 and lies outside both, so its arrival in the
// cache shows that LoadAllDeps also follows dependencies.
TEST_F(LoaderTest, StartUpSetComesFromTheServerOnceAndThenFromTheCache) {
    Build({{"cfg/a.bytes", "alpha"},
           {"cfg/b.bytes", "beta"},
           {"ui/login", BundleBytes("login"), {"ui/common"}},
           {"ui/common", BundleBytes("common")}},
          2, 3);
    Initialize();
    auto notify = core::MakeRef<DownloadNotify>();
    auto operation = RLM::LoadAllDeps(notify);
    RunUntil([&] { return operation->IsDone() && RLM::PreloadSetCount() == 0; });
    EXPECT_FALSE(operation->HasError());
    EXPECT_EQ(CacheFile("cfg/a.bytes"), "alpha");
    EXPECT_EQ(CacheFile("ui/login"), BundleBytes("login"));
    EXPECT_EQ(CacheFile("ui/common"), BundleBytes("common"));
    EXPECT_EQ(notify->BytesReceived(), notify->TotalBytes());
    EXPECT_GT(notify->TotalBytes(), 0);
    EXPECT_EQ(server->RequestCount("_Android/" + Md5("ui/login")), 1);
    // The start-up files are only in the cache afterwards: nothing stays registered.
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login")), nullptr);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/common")), nullptr);

    Restart();
    Initialize();
    auto again = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    RunUntil([&] { return again->IsDone(); });
    // The 1 holds only if the server's count starts over between the runs, since the first run
    // alone fetched four resources and the manifest.
    EXPECT_EQ(server->TotalRequests(), 1) << "a second run fetches the manifest only";
}

TEST_F(LoaderTest, PackageOnlyRunMakesNoRequest) {
    Build({{"cfg/a.bytes", "alpha", {}, false, true}, {"ui/login", BundleBytes("login"), {}, false, true}}, 1,
          2);
    // Set before Initialize, because the 0 requests expected at the end include the one for the
    // manifest.
    RLM::bUseCacheVersion = true;
    Initialize();
    auto operation = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    RunUntil([&] { return operation->IsDone(); });
    auto bundle = RLM::LoadBundleAsync("ui/login");
    ASSERT_TRUE(bundle);
    RunUntil([&] { return bundle->IsDone(); });
    ASSERT_TRUE(bundle->GetLoadedAssetBundle());
    EXPECT_EQ(server->TotalRequests(), 0);
}

// Each request adds a reference to the entry and to its dependency, so both counts reach 2.
// Dropping 1 keeps the bundle open; dropping the last removes the entry, unloads the bundle and
// releases "ui/common" in turn.
TEST_F(LoaderTest, ReferenceCountsAndDependencies) {
    Build({{"ui/login", BundleBytes("login"), {"ui/common"}}, {"ui/common", BundleBytes("common")}});
    Initialize();
    auto first = RLM::LoadBundleAsync("ui/login");
    auto second = RLM::LoadBundleAsync("ui/login");
    RunUntil([&] { return first->IsDone() && second->IsDone(); });
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login"))->m_ReferencedCount, 2);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/common"))->m_ReferencedCount, 2);
    engine::AssetBundle* bundle = first->GetLoadedAssetBundle()->m_AssetBundle.get();

    RLM::UnloadResource("ui/login", true, 1);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login"))->m_ReferencedCount, 1);
    EXPECT_FALSE(bundle->IsUnloaded());
    // Asks for 5 off a count of 1: the excess ends with the entry removed, not with a negative
    // count.
    RLM::UnloadResource("ui/login", true, 5);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login")), nullptr);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/common")), nullptr) << "the dependency reached 0";
    EXPECT_TRUE(bundle->IsUnloaded());
    RLM::ReleaseLoadBundleAsyncOperation(first);
    RLM::ReleaseLoadBundleAsyncOperation(second);
    EXPECT_EQ(server->RequestCount("_Android/" + Md5("ui/login")), 1);
}

// An asset load takes one reference on its bundle: a second one would leave the entry registered
// after this single unload.
TEST_F(LoaderTest, TemplateLoadsFromABundleAndItsCountReturnsToZero) {
    Build({{"prefab/hero", BundleBytes("x")}});
    Initialize();
    auto operation = RLM::LoadAssetAsync("prefab/hero", "hero", engine::AssetKind::Template);
    ASSERT_TRUE(operation);
    RunUntil([&] { return operation->IsDone(); });
    ASSERT_TRUE(operation->GetAsset());
    EXPECT_TRUE(operation->GetAsset()->GetType().Is(engine::ObjectTemplate::StaticType()));
    RLM::UnloadResource("prefab/hero", true, 1);
    EXPECT_EQ(RLM::FindRequest(Md5("prefab/hero")), nullptr);
}

// A name missing from the manifest gives no operation and no entry. A listed file that cannot be
// fetched gives an operation that ends without a bundle after 11 requests, the first and 10
// repeats, but reports its hashed name to the callback once.
TEST_F(LoaderTest, UnknownNamesAndFailedDownloadsReportWithoutCrashing) {
    Build({{"ui/gone", BundleBytes("g")}});
    Initialize();
    EXPECT_FALSE(RLM::LoadBundleAsync("ui/not-in-manifest"));
    EXPECT_EQ(RLM::FindRequest(Md5("ui/not-in-manifest")), nullptr);

    server->SetFault("_Android/" + Md5("ui/gone"), {.status = 404});
    auto operation = RLM::LoadBundleAsync("ui/gone");
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_FALSE(operation->GetLoadedAssetBundle());
    EXPECT_EQ(errors, std::vector<std::string>{Md5("ui/gone")});
    EXPECT_EQ(server->RequestCount("_Android/" + Md5("ui/gone")), 11);
    // The failed request keeps its count; a new request retries it.
    server->ClearFaults();
    auto retry = RLM::LoadBundleAsync("ui/gone");
    RunUntil([&] { return retry->IsDone(); });
    EXPECT_TRUE(retry->GetLoadedAssetBundle());
    EXPECT_EQ(RLM::FindRequest(Md5("ui/gone"))->m_ReferencedCount, 2);
}

// Unlike a failed LoadBundleAsync, a failed preload leaves no entry, so the later request starts
// from nothing.
TEST_F(LoaderTest, AFailedPreloadIsDroppedSilentlyAndTheOthersArrive) {
    Build({{"ui/gone", BundleBytes("g")}, {"ui/here", BundleBytes("h")}});
    Initialize();
    server->SetFault("_Android/" + Md5("ui/gone"), {.status = 404});
    auto notify = core::MakeRef<DownloadNotify>();
    ASSERT_TRUE(RLM::PreloadResource("ui/gone", notify));
    ASSERT_TRUE(RLM::PreloadResource("ui/here", notify));
    RunUntil([&] { return RLM::PreloadSetCount() == 0; });
    EXPECT_TRUE(errors.empty()) << "nothing waits for a preload: no error box";
    EXPECT_EQ(CacheFile("ui/here"), BundleBytes("h"));
    EXPECT_EQ(RLM::FindRequest(Md5("ui/gone")), nullptr);
    // A later request fetches it again.
    server->ClearFaults();
    auto bundle = RLM::LoadBundleAsync("ui/gone");
    RunUntil([&] { return bundle->IsDone(); });
    EXPECT_TRUE(bundle->GetLoadedAssetBundle());
}

// The recorded 12345 differs from the manifest's CRC, so the cached copy counts as out of date.
// The file is not served, hence the new bytes can only come from the package.
TEST_F(LoaderTest, StalePackagedCopyInTheCacheIsReplaced) {
    Build({{"cfg/a.bytes", "fresh", {}, false, true}}, 1, 1);
    WriteCacheIndex({{"cfg/a.bytes", 12345}});
    fs::create_directories(cacheDir());
    std::ofstream(cacheDir() / Md5("cfg/a.bytes")) << "stale";
    Initialize();
    auto operation = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_FALSE(operation->HasError());
    EXPECT_EQ(CacheFile("cfg/a.bytes"), "fresh");
    EXPECT_TRUE(RLM::IsOnLocalDisk(Md5("cfg/a.bytes"), 0));
}

// Here the old record matches the old file. The copy has to clear that record before the new file
// takes its place, or a run killed in between would leave "fresh" under the CRC of "stale".
TEST_F(LoaderTest, ACopyReplacingAStaleCachedVersionNeverLeavesItsRecordNamingTheNewBytes) {
    Build({{"cfg/a.bytes", "fresh", {}, false, true}}, 1, 1);
    WriteCacheIndex({{"cfg/a.bytes", Crc("stale")}});
    std::ofstream(cacheDir() / Md5("cfg/a.bytes")) << "stale";
    Initialize();
    auto operation = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    bool staleRecordForFreshBytes = false;
    // The flag stays set once raised, so one bad poll fails the test even if the end state is
    // right.
    RunUntil([&] {
        // What a run killed at this moment would find on storage.
        if (CacheFile("cfg/a.bytes") == "fresh" && StoredCrc("cfg/a.bytes") == Crc("stale"))
            staleRecordForFreshBytes = true;
        return operation->IsDone();
    });
    EXPECT_FALSE(staleRecordForFreshBytes);
    RLM::Destory();
    EXPECT_EQ(StoredCrc("cfg/a.bytes"), Crc("fresh"));
}

// The record matches the manifest, so only opening the bundle shows the damage. The synchronous
// load gives up; the asynchronous one gets the good bytes from the server and puts them back in
// the cache.
TEST_F(LoaderTest, CorruptCachedBundleFallsBackToTheServer) {
    std::string good = BundleBytes("good");
    Build({{"ui/bag", good}});
    WriteCacheIndex({{"ui/bag", Crc(good)}});
    fs::create_directories(cacheDir());
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 1;
    std::ofstream(cacheDir() / Md5("ui/bag"), std::ios::binary) << damaged;
    Initialize();
    EXPECT_FALSE(RLM::LoadBundleSync("ui/bag")) << "a bundle that does not open is not registered";
    EXPECT_EQ(RLM::FindRequest(Md5("ui/bag")), nullptr);
    auto operation = RLM::LoadBundleAsync("ui/bag");
    RunUntil([&] { return operation->IsDone(); });
    ASSERT_TRUE(operation->GetLoadedAssetBundle());
    EXPECT_EQ(CacheFile("ui/bag"), good);
    EXPECT_TRUE(errors.empty());
}

struct BadFileCase {
    const char* what;
    bool cached;        // the cache holds the bad file, recorded as current
    bool packaged;      // the package holds it
    int64_t downloads;  // fetches until the request fails: one fall-back per name
};

// The manifest is built from the same bad bytes, so the CRC agrees and only opening the file shows
// the fault. Falling back brings the same bytes again, so the request has to end after a bounded
// number of fetches.
TEST_F(LoaderTest, AFileThatDoesNotOpenFallsBackOnceAndThenTheRequestFails) {
    const std::string bad = "not a bundle";
    // A downloaded file fails to open and is fetched once more, which makes 2 requests. A cached
    // or packaged file fails first without a request, and the single fall-back to the server makes
    // 1.
    const BadFileCase cases[] = {
        {"downloaded", false, false, 2},
        {"cached", true, false, 1},
        {"packaged", false, true, 1},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The loader is shut down before its cache folder is deleted. Errors and request counts
        // are compared with one pass's values, so they have to start afresh each time.
        Restart();
        fs::remove_all(cacheDir());
        Build({{"ui/bad", bad, {}, true, c.packaged}});
        if (c.cached) {
            WriteCacheIndex({{"ui/bad", Crc(bad)}});
            std::ofstream(cacheDir() / Md5("ui/bad"), std::ios::binary) << bad;
        }
        Initialize();
        auto operation = RLM::LoadBundleAsync("ui/bad");
        RunUntil([&] { return operation->IsDone(); });
        // Runs on after the end so that a late second error or another download would show up in
        // the checks below.
        Frames(30);
        EXPECT_FALSE(operation->GetLoadedAssetBundle());
        const std::string md5 = Md5("ui/bad");
        EXPECT_EQ(RLM::FindRequest(md5)->m_ErrorString,
                  "Failed downloading bundle " + md5 + " : " + md5 + " is not a valid asset bundle.");
        EXPECT_EQ(errors, std::vector<std::string>{md5});
        EXPECT_EQ(server->RequestCount("_Android/" + md5), c.downloads);
        EXPECT_FALSE(RLM::IsOnDisk(md5)) << "a file that does not open is not kept as current";
        RLM::ReleaseLoadBundleAsyncOperation(operation);
    }
}

// F = 1 puts only "ui/start" in the start-up set, and "ui/bad" comes in as its dependency. The
// failure must reach the whole operation, while the callback names just the dependency. The 2
// fetches are the first and the one fall-back.
TEST_F(LoaderTest, AStartUpBundleThatDoesNotOpenFailsTheStartUpSet) {
    Build({{"ui/start", "start", {"ui/bad"}}, {"ui/bad", "not a bundle"}}, 0, 1);
    Initialize();
    auto operation = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_TRUE(operation->HasError());
    EXPECT_EQ(errors, std::vector<std::string>{Md5("ui/bad")});
    EXPECT_EQ(server->RequestCount("_Android/" + Md5("ui/bad")), 2);
}

TEST_F(LoaderTest, ABundleAmongTheBytesFilesEndsTheStartUpSetInsteadOfHoldingIt) {
    // "ui/login" comes as a bytes file, so nothing requests the dependency it waits for.
    Build({{"ui/login", BundleBytes("login"), {"ui/common"}}, {"ui/common", BundleBytes("common")}}, 1, 1);
    Initialize();
    auto operation = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
    // Stops as soon as the file itself has loaded, even if the operation has not ended. The three
    // frames after it are the time allowed to finish, so an operation that kept waiting for
    // "ui/common" fails the assertion there.
    RunUntil([&] {
        const ResLoadRequest* login = RLM::FindRequest(Md5("ui/login"));
        return operation->IsDone() || (login && login->m_Resource);
    });
    Frames(3);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->HasError());
    EXPECT_EQ(operation->m_DownloadingError, "resource is not a LoadedAssetBundle " + Md5("ui/login"));
}

TEST_F(LoaderTest, TemporaryFilesOfAKilledRunAreRemovedAtStart) {
    Build({{"ui/a", BundleBytes("a")}});
    const std::string md5 = Md5("ui/a");
    fs::create_directories(cacheDir());
    // A temporary name has something before ".part" and then nothing, digits or "-copy" up to its
    // end. "notes.partial" and "x.part-copy.txt" go on with other text and ".part5" has nothing in
    // front, so those stay.
    const std::vector<std::string> temporary = {md5 + ".part0", md5 + ".part17", md5 + ".part-copy",
                                                "VersionInfo.part3", md5 + ".part"};
    const std::vector<std::string> kept = {md5, "notes.partial", "x.part-copy.txt", ".part5"};
    for (const std::string& name : temporary) std::ofstream(cacheDir() / name) << "half";
    for (const std::string& name : kept) std::ofstream(cacheDir() / name) << "whole";
    Initialize();
    for (const std::string& name : temporary) EXPECT_FALSE(fs::exists(cacheDir() / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(cacheDir() / name)) << name;
}

// The three records differ: "old/gone" has a file but no manifest entry, "ui/a" has both, and
// "ui/b" is in the manifest but has no file. Only the first record is dropped; the one of "ui/b"
// is kept on storage although the file does not count as present.
TEST_F(LoaderTest, CacheIndexRecordsOfNamesTheManifestNoLongerListsAreDroppedAtStart) {
    Build({{"ui/a", BundleBytes("a")}, {"ui/b", BundleBytes("b")}});
    fs::create_directories(cacheDir());
    std::ofstream(cacheDir() / Md5("ui/a"), std::ios::binary) << BundleBytes("a");
    std::ofstream(cacheDir() / Md5("old/gone"), std::ios::binary) << "old";
    WriteCacheIndex({{"old/gone", 7}, {"ui/a", Crc(BundleBytes("a"))}, {"ui/b", Crc(BundleBytes("b"))}});
    Initialize();
    // The existence scan and the index agree: "ui/b" is recorded but its file is missing.
    EXPECT_TRUE(RLM::IsOnLocalDisk(Md5("ui/a"), 0));
    EXPECT_FALSE(RLM::IsOnLocalDisk(Md5("ui/b"), 0));
    Restart();
    EXPECT_EQ(StoredCrc("old/gone"), 0u);
    EXPECT_EQ(StoredCrc("ui/a"), Crc(BundleBytes("a")));
    EXPECT_EQ(StoredCrc("ui/b"), Crc(BundleBytes("b")));
    EXPECT_EQ(fs::file_size(cacheDir() / "DiskInfo"), 2 * DiskInfo::FileInfoSize);
}

struct AddressForm {
    const char* what;
    bool contentHash;  // the server address asks for content-hash names
};

// Each pass runs the same two files through one address form: a bytes file from the start-up set
// and a bundle requested by name. The manifest is loaded before the faults are set and is not
// among the served paths, so only the files are affected.
TEST_F(LoaderTest, BytesThatDoNotMatchTheManifestCrcAreNeverRecorded) {
    for (const AddressForm& form : {AddressForm{"plain", false}, AddressForm{"content hash", true}}) {
        SCOPED_TRACE(form.what);
        Restart();
        fs::remove_all(cacheDir());
        const std::string content = "alpha";
        Build({{"cfg/a.bytes", content}, {"ui/b", BundleBytes("b")}}, 1, 1);
        const std::map<std::string, std::string> files = {{"cfg/a.bytes", content},
                                                          {"ui/b", BundleBytes("b")}};
        std::string folder = "_Android/";
        if (form.contentHash) {
            // The content-hash tree: "{md5}_{crc}" files and the manifest beside them.
            folder += "_Hash/";
            fs::create_directories(root / "srv" / folder);
            fs::copy_file(root / "srv" / "_Android" / "VersionInfo", root / "srv" / folder / "VersionInfo");
        }
        std::vector<std::string> served;
        for (const auto& [name, bytes] : files) {
            char crc[16];
            // %x writes no leading zeros, so a CRC of 0x00ab12cd gives a name ending in "_ab12cd".
            std::snprintf(crc, sizeof crc, "%x", Crc(bytes));
            served.push_back(folder + Md5(name) + (form.contentHash ? "_" + std::string(crc) : ""));
            if (form.contentHash)
                fs::copy_file(root / "srv" / "_Android" / Md5(name), root / "srv" / served.back());
        }
        RLM::SetSourceAssetBundleURL((form.contentHash ? "|" : "") + server->BaseUrl());
        ResourceLoaderManager::ErrorCallBack = [this](const std::string& name) { errors.push_back(name); };
        auto manifest = RLM::Initialize();
        RunUntil([&] { return manifest->IsDone(); });
        ASSERT_TRUE(RLM::IsVersionLoaded());
        // Every answer carries one flipped byte: the right size, the wrong CRC.
        for (const std::string& path : served) server->SetFault(path, {.flipBytes = true});
        auto startUp = RLM::LoadAllDeps(core::MakeRef<DownloadNotify>());
        auto bundle = RLM::LoadBundleAsync("ui/b");
        RunUntil([&] { return startUp->IsDone() && bundle->IsDone(); });
        EXPECT_TRUE(startUp->HasError());
        EXPECT_FALSE(bundle->GetLoadedAssetBundle());
        for (const std::string& path : served) EXPECT_EQ(server->RequestCount(path), 11) << path;
        for (const auto& [name, bytes] : files) {
            EXPECT_FALSE(RLM::IsOnLocalDisk(Md5(name), 0)) << name;
            EXPECT_FALSE(fs::exists(cacheDir() / Md5(name))) << name;
        }
        server->ClearFaults();
        RLM::ReleaseLoadBundleAsyncOperation(bundle);
    }
}

// At 20 bytes a second the 21 new bytes take about a second, which leaves frames where part has
// arrived and the old file is still in place. The old record must be gone by then, so that the new
// bytes never lie under the old CRC.
TEST_F(LoaderTest, ADownloadReplacingAnOlderCachedVersionClearsItsRecordOnStorageFirst) {
    const std::string older = "older version", newer = "newer version, longer";
    Build({{"cfg/a.bytes", newer}}, 1, 1);
    WriteCacheIndex({{"cfg/a.bytes", Crc(older)}});
    std::ofstream(cacheDir() / Md5("cfg/a.bytes"), std::ios::binary) << older;
    Initialize();
    server->SetFault("_Android/" + Md5("cfg/a.bytes"), {.bytesPerSecond = 20});
    auto notify = core::MakeRef<DownloadNotify>();
    auto operation = RLM::LoadAllDeps(notify);
    // The first bytes are on their way: a run killed from now on must not find the older record.
    RunUntil([&] { return notify->BytesReceived() > 0; });
    EXPECT_EQ(StoredCrc("cfg/a.bytes"), 0u);
    EXPECT_EQ(CacheFile("cfg/a.bytes"), older) << "not replaced yet";
    server->ClearFaults();
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_FALSE(operation->HasError());
    EXPECT_EQ(CacheFile("cfg/a.bytes"), newer);
    RLM::Destory();
    EXPECT_EQ(StoredCrc("cfg/a.bytes"), Crc(newer));
}

// The first load only fills the cache. Its reference is dropped and the assertion confirms that no
// bundle is open, so a bundle found at the end could only come from the late load, whose result
// has no entry left to own it.
TEST_F(LoaderTest, LoadThatFinishesAfterItsEntryIsGoneUnloadsItsBundle) {
    Build({{"ui/late", BundleBytes("late")}});
    Initialize();
    auto warm = RLM::LoadBundleAsync("ui/late");
    RunUntil([&] { return warm->IsDone(); });
    RLM::UnloadResource("ui/late", false, 1);
    ASSERT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 0u);
    // Now cached: the open runs as an operation; the request goes away before it finishes.
    auto late = RLM::LoadBundleAsync("ui/late");
    // No frame has run since the request, so the open is still pending when its only reference
    // goes.
    RLM::UnloadResource("ui/late", false, 1);
    RLM::ReleaseLoadBundleAsyncOperation(late);
    Frames(1);
    RunUntil([&] { return RLM::LiveOperationCount() == 0; });
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 0u);
}

// A failed parse ends the operation but leaves the manifest unloaded and without names. The second
// Build overwrites the broken file with a good one, and LoadVersionInfo alone then recovers,
// without another Initialize.
TEST_F(LoaderTest, ManifestThatDoesNotParseLeavesItEmptyForTheRetry) {
    Build({{"ui/a", BundleBytes("a")}});
    std::ofstream(root / "srv" / "_Android" / "VersionInfo", std::ios::binary) << std::string(30, '\x7f');
    RLM::SetSourceAssetBundleURL(server->BaseUrl());
    auto operation = RLM::Initialize();
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_FALSE(RLM::IsVersionLoaded());
    EXPECT_FALSE(RLM::IsInResource(Md5("ui/a")));
    Build({{"ui/a", BundleBytes("a")}});
    auto retry = RLM::LoadVersionInfo();
    RunUntil([&] { return retry->IsDone(); });
    EXPECT_TRUE(RLM::IsVersionLoaded());
    EXPECT_TRUE(RLM::IsInResource(Md5("ui/a")));
}

// A plain file at the cache path keeps the folder from being created, so the loader moves on to
// the same path with "0" added. In the second half the names ending in 0 to 9 are blocked as well:
// the operation must still end, with no manifest loaded.
TEST_F(LoaderTest, CacheFolderFallbackIsBoundedAndReported) {
    fs::create_directories(cacheDir().parent_path());
    std::ofstream(cacheDir()) << "a file where the folder should be";
    Build({{"ui/a", BundleBytes("a")}});
    Initialize();
    EXPECT_EQ(RLM::GetRealCacheDataPath(), cacheDir().string() + "0");
    Restart();
    fs::remove_all(cacheDir().string() + "0");
    for (int i = 0; i < 10; ++i) std::ofstream(cacheDir().string() + std::to_string(i)) << "blocked";
    RLM::SetSourceAssetBundleURL(server->BaseUrl());
    auto operation = RLM::Initialize();
    RunUntil([&] { return operation->IsDone(); });
    EXPECT_FALSE(RLM::IsVersionLoaded());
}

// Moves static state off its defaults and asserts for the entry, operations, preloads and watch
// size that it moved, then resets and checks. Without those assertions the checks after the reset
// could pass on state that was never set.
TEST_F(LoaderTest, ResetForgetsEverythingARunLeftAndASecondRunStartsClean) {
    Build({{"ui/login", BundleBytes("login"), {"ui/common"}},
           {"ui/common", BundleBytes("common")},
           {"ui/later", BundleBytes("later")}});
    Initialize();
    auto bundle = RLM::LoadBundleAsync("ui/login");
    RunUntil([&] { return bundle->IsDone(); });
    RLM::SetWatchFileList({Md5("ui/later")});
    RLM::SetCheckCRC(true);
    RLM::SetWatiForPlayerSure(true);
    ASSERT_TRUE(RLM::PreloadResource("ui/later", nullptr));
    auto paused = RLM::LoadBundleAsync("ui/common");
    ASSERT_NE(RLM::FindRequest(Md5("ui/login")), nullptr);
    ASSERT_GT(RLM::LiveOperationCount(), 0u);
    ASSERT_EQ(RLM::PreloadSetCount(), 1);
    ASSERT_GT(RLM::GetWatchFileTotalSize(), 0);

    RLM::ResetForTests();
    EXPECT_FALSE(RLM::IsVersionLoaded());
    EXPECT_FALSE(RLM::IsInResource(Md5("ui/login")));
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login")), nullptr);
    EXPECT_EQ(RLM::FindRequest(Md5("ui/common")), nullptr);
    // Must be 0 although `bundle` and `paused` are still held here: the reset does not wait for
    // callers to let go.
    EXPECT_EQ(RLM::LiveOperationCount(), 0u);
    EXPECT_EQ(RLM::PreloadSetCount(), 0);
    EXPECT_EQ(RLM::GetWatchFileTotalSize(), 0);
    EXPECT_EQ(RLM::GetWatchFileDowloadedSize(), 0);
    EXPECT_FALSE(RLM::CheckCRC());
    EXPECT_FALSE(RLM::GetWatiForPlayerSure());
    EXPECT_FALSE(Download::bWatiForPlayerSure);
    EXPECT_EQ(RLM::BaseDownloadingURL(), "");
    EXPECT_FALSE(RLM::ErrorCallBack);

    Restart();
    Initialize();
    auto again = RLM::LoadBundleAsync("ui/login");
    RunUntil([&] { return again->IsDone(); });
    EXPECT_TRUE(again->GetLoadedAssetBundle());
    // A count of 2 would mean that a reference of the first run survived the reset.
    EXPECT_EQ(RLM::FindRequest(Md5("ui/login"))->m_ReferencedCount, 1);
}

struct AddressCase {
    std::string address;
    std::string platform;
    std::string expected;
};

// An address with or without a trailing slash gives the same result, an empty platform falls back
// to Android, and a leading "|" is stripped and adds "_Hash/" after the platform folder.
TEST_F(LoaderTest, ServerAddressGetsThePlatformFolderAndHashedForm) {
    const AddressCase cases[] = {
        {"http://h/res", "", "http://h/res/_Android/"},
        {"http://h/res/", "", "http://h/res/_Android/"},
        {"|http://h/res", "", "http://h/res/_Android/_Hash/"},
        {"http://h/res", "Windows", "http://h/res/_Windows/"},
    };
    for (const AddressCase& c : cases) {
        RLM::ResetForTests();
        RLM::m_Platform = c.platform;
        RLM::SetSourceAssetBundleURL(c.address);
        EXPECT_EQ(RLM::BaseDownloadingURL(), c.expected) << c.address;
    }
}

}  // namespace
}  // namespace tarvix::resources::test
