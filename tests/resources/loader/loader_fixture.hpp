// Shared fixture of the loader tests: an application root with a package folder, a loopback
// resource server over a server tree, and the loader on a stepped frame loop.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResourceServer.hpp"
#include "platform/engine/Clock.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/resources_layers.hpp"

namespace tarvix::resources::test {

// One resource of a test build.
struct TestResource {
    TestResource(std::string name, std::string content, std::vector<std::string> deps = {},
                 bool onServer = true, bool inPackage = false)
        : name(std::move(name)),
          content(std::move(content)),
          deps(std::move(deps)),
          onServer(onServer),
          inPackage(inPackage) {}
    std::string name;               // plain name
    std::string content;            // file bytes
    std::vector<std::string> deps;  // plain names of its dependencies
    bool onServer = true;           // served under its MD5 name
    bool inPackage = false;         // in the package folder and its index
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the manifest (served and packaged), the server tree and the package folder.
    // `bytesEnd` and `firstEnd` are the manifest's B and F.
    void Build(const std::vector<TestResource>& resources, uint32_t bytesEnd = 0, uint32_t firstEnd = 0);
    // Initialises the loader against the server and waits for the manifest.
    void Initialize();
    // Shuts the loader down and forgets its state, as between two runs.
    void Restart();
    void RunUntil(const std::function<bool()>& done);
    void Frames(int count);

    static std::string Md5(const std::string& plain);
    // A bundle holding one text asset "readme" with `text` and one template "hero".
    static std::string BundleBytes(const std::string& text);
    std::string CacheFile(const std::string& plain) const;
    void WriteCacheIndex(const std::vector<std::pair<std::string, uint32_t>>& records);
    // The CRC that the cache index on storage records for `plain`, 0 when none.
    uint32_t StoredCrc(const std::string& plain) const;
    static uint32_t Crc(const std::string& text);

    support::TempRoot temp{"tarvix-loader"};
    std::filesystem::path root = temp.path();
    std::filesystem::path cacheDir() const { return root / "persistent" / "Android"; }
    std::unique_ptr<tools::ResourceServer> server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::vector<std::string> errors;  // names passed to ErrorCallBack
};

}  // namespace tarvix::resources::test
