// A temporary application root whose package holds one asset bundle, and the resource loader
// started on it with its manifest taken from the package, so that loads come from there.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.hpp"
#include "platform/engine/bundles/BundleFormat.hpp"
#include "platform/native/common/Easy.hpp"
#include "resources/cache/DiskRecord.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/manifest/VersionInfoWriter.hpp"
#include "resources/operations/WaitOperations.hpp"

namespace tarvix::world::testing {

class PackageBundle {
public:
    // Writes the package with `bundle` under the plain name `name`. The package index and the
    // manifest agree on a made-up CRC, which is all the loader compares without its CRC check.
    PackageBundle(const std::string& name, const std::vector<uint8_t>& bundle)
        : m_root(std::filesystem::temp_directory_path() / ("tarvix_world_" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        fs::remove_all(m_root);
        const fs::path package = m_root / "streaming" / "Pkg";
        fs::create_directories(package);
        const std::string md5 = native::Easy::MD5String(name);
        constexpr uint32_t kCrc = 0x5eed;
        write(package / (md5 + ".bkg"), std::string(bundle.begin(), bundle.end()));
        const auto record = resources::EncodeDiskRecord(md5, kCrc);
        write(package / "DiskInfo", std::string(record.begin(), record.end()));
        write(package / "VersionInfo",
              resources::WriteVersionInfo({{md5, kCrc, static_cast<uint32_t>(bundle.size()), {}}}, 0, 0));
        engine::Application::SetRoot(m_root);
        resources::ResourceLoaderManager::ResetForTests();
        resources::ResourceLoaderManager::bUseCacheVersion = true;
    }
    ~PackageBundle() {
        resources::ResourceLoaderManager::ResetForTests();
        std::filesystem::remove_all(m_root);
    }

    // Starts the loader and steps `frame` until the manifest is in (file reads finish off the
    // main thread, so this waits in real time too).
    void start(const std::function<void()>& frame) {
        resources::ResourceLoaderManager::Initialize();
        runUntil(frame, [] { return resources::ResourceLoaderManager::IsVersionLoaded(); });
    }
    static void runUntil(const std::function<void()>& frame, const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the load never finished";
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

private:
    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path m_root;
};

}  // namespace tarvix::world::testing
