// The boot against its stand-ins: the sample data laid out as the demo does (mkpkg, mkres), a
// resource server on its server tree, and the report server as the version, telemetry and
// error-report services, all on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ReportServer.hpp"
#include "ResourceServer.hpp"

namespace tarvix::boot_testing {

inline constexpr const char* kSigningKey = "00112233445566778899aabbccddeeff";  // the sample's test key

// The whole text of a file, empty when it is missing.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        work = std::filesystem::temp_directory_path() /
               ("tarvix-boot-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(work);
        root = work / "root";
        const std::filesystem::path sample = std::filesystem::path(TARVIX_SOURCE_DIR) / "sample";
        ASSERT_EQ(run(std::string(TARVIX_MKRES) + " build '" + (sample / "resources").string() + "' '" +
                      (work / "res").string() + "'"),
                  0);
        ASSERT_EQ(run(std::string(TARVIX_MKPKG) + " '" + (sample / "package").string() + "' '" +
                      root.string() + "'"),
                  0);
        for (const auto& entry : std::filesystem::directory_iterator(work / "res" / "app"))
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), root / "app" / entry.path().filename());
        std::filesystem::create_directories(root / "streaming");
        std::filesystem::copy(work / "res" / "streaming" / "Pkg", root / "streaming" / "Pkg");
        for (const auto& entry : std::filesystem::directory_iterator(sample / "streaming"))
            std::filesystem::copy_file(entry.path(), root / "streaming" / entry.path().filename());

        report_server::ServerConfig config;
        config.key = kSigningKey;
        config.manifestVersion = "1.0.0";
        reports = std::make_unique<report_server::ReportServer>(config);
        ASSERT_TRUE(reports->Start());
        resources = std::make_unique<tools::ResourceServer>(work / "res" / "server");
        resources->Start();
        resources->OnServed([this](const std::string& path, int64_t) {
            std::lock_guard lock(servedLock);
            served.push_back(path);
        });
        pointClientAt(reports->Port());
    }

    void TearDown() override {
        resources.reset();
        reports.reset();
        std::filesystem::remove_all(work);
    }

    static int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    // The built-in server address and the build settings: the version service on `versionPort`,
    // the telemetry and error reports on the report server, plain http, the full log.
    void pointClientAt(int versionPort) {
        writeFile(root / "app" / "Resources" / "AssetBundleServerURL.txt",
                  "|http://127.0.0.1:" + std::to_string(resources->Port()));
        const std::string reportHost = "127.0.0.1:" + std::to_string(reports->Port());
        writeFile(root / "app" / "build-settings.txt",
                  std::string("TARVIX_APP_ID=10001\nTARVIX_SIGNING_KEY=") + kSigningKey +
                      "\nTARVIX_TELEMETRY_HOST=" + reportHost + "\nTARVIX_ERROR_REPORT_HOST=" + reportHost +
                      "\nTARVIX_VERSION_HOST=127.0.0.1:" + std::to_string(versionPort) +
                      "\nTARVIX_SERVICE_SCHEME=http\nTARVIX_FULL_LOG=1\n");
    }

    // Resource files served whole since the last call (the manifest and the fallback answer are no
    // resources: every boot asks for them).
    std::vector<std::string> takeServedResources() {
        std::lock_guard lock(servedLock);
        std::vector<std::string> files;
        for (const std::string& path : served) {
            const std::string name = path.substr(path.find_last_of('/') + 1);
            if (name.rfind("VersionInfo_", 0) != 0 && name != "ResVersion") files.push_back(name);
        }
        served.clear();
        return files;
    }

    // The "data" fields of the telemetry posts, in arrival order, once at least `expected` of them
    // arrived or kArrivalBound passed. A client may exit right after its last posts, before the
    // server's threads have read them.
    std::vector<std::string> telemetry(size_t expected = 0) const {
        const auto deadline = std::chrono::steady_clock::now() + kArrivalBound;
        std::vector<std::string> records = telemetryNow();
        while (records.size() < expected && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            records = telemetryNow();
        }
        return records;
    }

    static constexpr std::chrono::seconds kArrivalBound{20};

    std::filesystem::path work;
    std::filesystem::path root;
    std::unique_ptr<report_server::ReportServer> reports;
    std::unique_ptr<tools::ResourceServer> resources;
    std::mutex servedLock;
    std::vector<std::string> served;  // paths served whole, in order

private:
    std::vector<std::string> telemetryNow() const {
        std::vector<std::string> records;
        for (const report_server::RecordedRequest& request :
             reports->Requests(report_server::Service::Telemetry))
            for (const auto& [name, value] : request.form)
                if (name == "data") records.push_back(value);
        return records;
    }
};

// Occurrences of `needle` in `text`.
inline int count(const std::string& text, const std::string& needle) {
    int found = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++found;
    return found;
}

}  // namespace tarvix::boot_testing
