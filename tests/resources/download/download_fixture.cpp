/*
 * Gives each download test its own temporary tree, a running server and a frame loop on a manual
 * clock. A test puts files under the served folder, initialises the scheduler, queues requests and
 * then steps frames until its condition holds. Finished requests collect in one vector, which the
 * tests read afterwards together with the cache folder.
 */
#include "download_fixture.hpp"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/FrameLoop.hpp"
#include "platform/native/download/FileDownloader.hpp"

namespace tarvix::resources::test {

namespace fs = std::filesystem;

void DownloadTest::SetUp() {
    // The process id keeps test processes that run at the same time apart, and the removal clears
    // what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("tarvix_sched_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "srv");
    cache = dir / "cache";
    engine::FrameLoop::Reset(clock);
    Download::bWatiForPlayerSure = false;
    server = std::make_unique<tools::ResourceServer>(dir / "srv");
    server->Start();
}

void DownloadTest::TearDown() {
    // The scheduler goes first, while the server still runs and the cache folder still exists,
    // since live downloads use both.
    Download::Dispose();
    native::FileDownloader::SetLowSpeedWindow(native::FileDownloader::kDefaultLowSpeedWindowSeconds);
    engine::FrameLoop::Reset();
    server->Stop();
    fs::remove_all(dir);
}

std::string DownloadTest::Serve(const std::string& name, size_t size) {
    std::string content(size, '\0');
    // The name must not be empty, because its length is the divisor. For "f0", byte 0 is 'f' and
    // byte 7 is '0' + 1, so the content does not simply repeat the name.
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(name[i % name.size()] + i / 7);
    std::ofstream(dir / "srv" / name, std::ios::binary) << content;
    return content;
}

void DownloadTest::InitScheduler(int tries, int preloads) {
    Download::instance()->Init(
        server->BaseUrl(), 10, tries,
        [this](const std::shared_ptr<ReqInfo>& req) { finished.push_back(req); }, preloads, cache.string());
}

void DownloadTest::RunUntil(const std::function<bool()>& done) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        // A fatal assertion leaves only this function, so the calling test goes on with its next
        // line after a timeout.
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the downloads never finished";
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string DownloadTest::Cached(const std::string& name) const {
    std::ifstream file(cache / name, std::ios::binary);
    if (!file) return "<missing>";
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> DownloadTest::TemporaryFiles() const {
    std::vector<std::string> names;
    if (!fs::exists(cache)) return names;
    for (auto& entry : fs::directory_iterator(cache)) {
        std::string name = entry.path().filename().string();
        if (name.find(".part") != std::string::npos) names.push_back(name);
    }
    return names;
}

}  // namespace tarvix::resources::test
