// A child process killed at random points while it downloads never leaves a bad cache behind.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "loader_fixture.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "resources/cache/DiskInfo.hpp"
#include "resources/operations/WaitOperations.hpp"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace tarvix::resources::test {
namespace {

namespace fs = std::filesystem;
using RLM = ResourceLoaderManager;

constexpr int kFiles = 30;
constexpr int kRuns = 50;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The child: loads the start-up set until it is killed (or, as a guard, for a minute).
TEST(KillChild, DownloadsUntilKilled) {
    // In an ordinary run of the test program these variables are not set, and the test is skipped.
    // The parent sets both when it starts the child.
    const char* root = std::getenv("TARVIX_KILL_ROOT");
    const char* url = std::getenv("TARVIX_KILL_URL");
    if (!root || !url) GTEST_SKIP() << "runs only as the child of the kill test";
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Application::SetRoot(root);
    engine::FrameLoop::Reset(clock);
    RLM::SetSourceAssetBundleURL(url);
    auto manifest = RLM::Initialize();
    RLM::SetCheckCRC(true);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    core::Ref<LoadMainDepsOperation> startUp;
    while (std::chrono::steady_clock::now() < giveUp) {
        // The start-up set can be asked for only once the manifest has been loaded. The reference
        // then stays set, so later frames do not ask again.
        if (!startUp && manifest->IsDone() && RLM::IsVersionLoaded()) startUp = RLM::LoadAllDeps(nullptr);
        clock->Advance(1.0 / 60);
        engine::FrameLoop::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class KillTest : public LoaderTest {
protected:
    int ArrivedCount(const std::map<std::string, uint32_t>& crcByName) const {
        int arrived = 0;
        // A bool adds 0 or 1. Only existence counts here; the content is checked elsewhere.
        for (const auto& [name, crc] : crcByName) arrived += fs::exists(cacheDir() / name);
        return arrived;
    }
};

// The 50 children share one root and one cache, so each starts from whatever the previous kill
// left. The cache is checked after each kill, which covers downloads into an empty cache as well
// as resumption from a half-filled one.
TEST_F(KillTest, KilledDownloadsNeverLeaveABadFileOrARecordWithoutItsFile) {
    std::vector<TestResource> files;
    for (int i = 0; i < kFiles; ++i) {
        std::string content(40000 + 1000 * i, '\0');
        // The file number shifts the pattern: file 0 begins 0, 31, 62 and file 1 begins 1, 32, 63.
        // Content stored under the wrong name therefore fails its checksum.
        for (size_t k = 0; k < content.size(); ++k) content[k] = static_cast<char>((k * 31 + i) & 0xFF);
        files.emplace_back("kill/" + std::to_string(i), content);
    }
    Build(files, kFiles, kFiles);
    std::map<std::string, uint32_t> crcByName;
    for (const TestResource& f : files) {
        crcByName[Md5(f.name)] = Crc(f.content);
        // At this rate the smallest file, 40000 bytes, takes about 0.1 seconds and the largest,
        // 69000 bytes, about 0.17. That is within the span of the kill delays, so kills can land
        // in the middle of a transfer.
        server->SetFault("_Android/" + Md5(f.name), {.bytesPerSecond = 400000});
    }
    // The child is this same executable, with a filter that selects only the download test.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string rootVar = "TARVIX_KILL_ROOT=" + root.string();
    std::string urlVar = "TARVIX_KILL_URL=" + server->BaseUrl();
    std::mt19937 random(20261227);
    for (int run = 0; run < kRuns; ++run) {
        std::vector<std::string> env = {rootVar, urlVar};
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        // These pointers lead into the strings of env, which must neither change nor go away
        // before the spawn. The array ends with a null pointer, as posix_spawn requires.
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=KillChild.DownloadsUntilKilled";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // Where it is killed varies from run to run: during start-up, downloads or index writes.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 400)(random)));
        // On a loaded machine the children may all die before any file is whole; the last one
        // lives until one is, so that the check below has something to check.
        if (run == kRuns - 1)
            for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(50);
                 ArrivedCount(crcByName) == 0 && std::chrono::steady_clock::now() < giveUp;)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up or finish a write.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it no longer writes to the cache while the files
        // are read below.
        waitpid(child, &status, 0);

        fs::path cache = root / "persistent" / "Android";
        if (!fs::exists(cache / "DiskInfo")) continue;
        std::string indexBytes = ReadAll(cache / "DiskInfo");
        DiskInfo index;
        index.Setup(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(indexBytes.data()), indexBytes.size()));
        for (const DiskInfo::FileInfo& record : index.Infos()) {
            // Records of other files, such as the manifest, have no expected checksum here and are
            // passed over.
            if (record.CRCValue == 0 || !crcByName.count(record.Name)) continue;
            ASSERT_TRUE(fs::exists(cache / record.Name)) << "run " << run << ": a record without its file";
            EXPECT_EQ(Crc(ReadAll(cache / record.Name)), record.CRCValue) << "run " << run;
        }
        // This is the reverse direction: a file may lack a record, if the kill came between the
        // two writes, but under its final name it must be whole. Temporary names are not in the
        // map and are skipped.
        for (const auto& entry : fs::directory_iterator(cache)) {
            std::string name = entry.path().filename().string();
            if (!crcByName.count(name)) continue;
            EXPECT_EQ(Crc(ReadAll(entry.path())), crcByName[name]) << "run " << run << ": bad file " << name;
        }
    }
    // The runs did get somewhere: some files arrived whole between the kills.
    EXPECT_GT(ArrivedCount(crcByName), 0);
}

}  // namespace
}  // namespace tarvix::resources::test
