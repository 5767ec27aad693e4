/*
 * Sets up a small world for the loader tests: a served folder, a package folder and a cache, with
 * a manifest that ties their files together. A test calls Build first, then Initialize, which
 * reads that manifest, and then steps frames while it loads. Restart drops the loader's state in
 * memory but keeps the files, so that a second Initialize acts like a new run of the program.
 * Files are stored under the MD5 of their plain names, and the helpers do that conversion.
 */
#include "loader_fixture.hpp"

#include <zlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"
#include "platform/native/common/Easy.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/cache/DiskRecord.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::resources::test {

namespace fs = std::filesystem;

namespace {

// Missing parent folders are created, and an existing file is replaced.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

std::string LoaderTest::Md5(const std::string& plain) { return native::Easy::MD5String(plain); }

uint32_t LoaderTest::Crc(const std::string& text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The text is the only variable part, so two different texts give two bundles with the same asset
// names but different bytes.
std::string LoaderTest::BundleBytes(const std::string& text) {
    engine::BundleWriter writer;
    writer.Add("readme", engine::AssetKind::Text, std::string_view(text));
    writer.Add("hero", engine::AssetKind::Template, std::string_view("object Hero\n"));
    std::vector<uint8_t> bytes = writer.Finish();
    return std::string(bytes.begin(), bytes.end());
}

void LoaderTest::SetUp() {
    fs::create_directories(root / "streaming" / "Pkg");
    fs::create_directories(root / "srv" / "_Android");
    engine::Application::SetRoot(root);
    engine::FrameLoop::Reset(clock);
    // The loader's state is static and outlives a test object, so it is reset before each test as
    // well as after it.
    resources::testing::ResourcesLayers::reset();
    server = std::make_unique<tools::ResourceServer>(root / "srv");
    server->Start();
}

void LoaderTest::TearDown() {
    resources::testing::ResourcesLayers::reset();
    engine::FrameLoop::Reset();
    server->Stop();
}

// Every resource gets a manifest record, even one that is neither on the server nor in the
// package; such a record describes a file that cannot be found. In the manifest, dependencies are
// positions: with "a" and then "b" depending on "a", the record of "b" holds the dependency 0.
void LoaderTest::Build(const std::vector<TestResource>& resources, uint32_t bytesEnd, uint32_t firstEnd) {
    std::map<std::string, uint32_t> index;
    // The positions are collected before any record is built, so a resource may depend on one that
    // comes later in the list.
    for (size_t i = 0; i < resources.size(); ++i) index[resources[i].name] = static_cast<uint32_t>(i);
    std::vector<ManifestRecord> records;
    std::string packageIndex;
    for (const TestResource& r : resources) {
        ManifestRecord record{Md5(r.name), Crc(r.content), static_cast<uint32_t>(r.content.size()), {}};
        // A dependency that is not in the list makes at() throw, so a misspelt name ends the test
        // at once.
        for (const std::string& dep : r.deps) record.deps.push_back(index.at(dep));
        records.push_back(record);
        if (r.onServer) WriteFile(root / "srv" / "_Android" / Md5(r.name), r.content);
        if (r.inPackage) {
            // Packaged files carry an extension, while served files have the bare hash as their
            // name.
            WriteFile(root / "streaming" / "Pkg" / (Md5(r.name) + ".bkg"), r.content);
            auto encoded = EncodeDiskRecord(Md5(r.name), Crc(r.content));
            packageIndex.append(encoded.begin(), encoded.end());
        }
    }
    // The two ends are passed here in the opposite order to this method's own parameters. Both are
    // plain integers, so the compiler would not notice a swap.
    std::string manifest = WriteVersionInfo(records, firstEnd, bytesEnd);
    WriteFile(root / "srv" / "_Android" / "VersionInfo", manifest);
    WriteFile(root / "streaming" / "Pkg" / "VersionInfo", manifest);
    WriteFile(root / "streaming" / "Pkg" / "DiskInfo", packageIndex);
}

void LoaderTest::Initialize() {
    // The address and the error callback are set first, because Initialize starts the manifest
    // load that uses the address.
    ResourceLoaderManager::SetSourceAssetBundleURL(server->BaseUrl());
    ResourceLoaderManager::ErrorCallBack = [this](const std::string& name) { errors.push_back(name); };
    core::Ref<LoadVersionInfoOperation> operation = ResourceLoaderManager::Initialize();
    RunUntil([&] { return operation->IsDone(); });
    ASSERT_TRUE(ResourceLoaderManager::IsVersionLoaded());
}

// The cache, the server and its files stay as they are. Request counts start again from zero, so a
// test can tell what the second run fetched. The caller still has to call Initialize.
void LoaderTest::Restart() {
    ResourceLoaderManager::ResetForTests();  // the loader alone starts over, as on a new run
    engine::FrameLoop::Reset(clock);
    server->ResetCounters();
    errors.clear();
}

void LoaderTest::RunUntil(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the loads never finished";
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Unlike RunUntil, this does not sleep, so a count of frames passes in almost no real time. It
// suits checks that something happens within, or does not happen for, a number of frames, but not
// waiting for the network.
void LoaderTest::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
    }
}

std::string LoaderTest::CacheFile(const std::string& plain) const {
    std::ifstream file(cacheDir() / Md5(plain), std::ios::binary);
    if (!file) return "<missing>";
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The whole index is replaced and no resource file is written, so a test can record a file that is
// absent or has another checksum.
void LoaderTest::WriteCacheIndex(const std::vector<std::pair<std::string, uint32_t>>& records) {
    std::string bytes;
    for (const auto& [plain, crc] : records) {
        auto encoded = EncodeDiskRecord(Md5(plain), crc);
        bytes.append(encoded.begin(), encoded.end());
    }
    WriteFile(cacheDir() / "DiskInfo", bytes);
}

uint32_t LoaderTest::StoredCrc(const std::string& plain) const {
    std::ifstream file(cacheDir() / "DiskInfo", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The index is parsed afresh from the disk, so the answer shows what was really saved and not
    // what the loader holds in memory.
    DiskInfo index;
    index.Setup(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return index.GetCRC(Md5(plain));
}

}  // namespace tarvix::resources::test
