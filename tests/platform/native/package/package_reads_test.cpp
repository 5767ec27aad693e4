// The package reads, MD5 names, the pattern match, the clock and the memory figures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/native/common/Easy.hpp"
#include "platform/native/common/EasyCommon.hpp"
#include "platform/native/download/EasyDL.hpp"
#include "platform/native/package/EasyPackage.hpp"

namespace tarvix::native {
namespace {

namespace fs = std::filesystem;

// Each test works in a directory tree of its own. The package path, cache state and cache path are
// set through calls that take no handle, so they carry over from one test to the next. SetUp
// therefore sets the first two again each time.
class PackageReads : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs apart, as in
        // tarvix_pkg_1234_FilesByPlainAndByMd5Name.
        root = fs::temp_directory_path() / ("tarvix_pkg_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "app");
        // The package is the app subdirectory, not root, so tests can place files beside it that
        // count as outside the package.
        ASSERT_EQ(Easy::SetAPKPath((root / "app").string()), 1);
        // ConcurrentReadsSeeWholeFiles leaves the cache on, so the next test must not start with
        // that state.
        Easy::SetCacheState(false);
    }
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary: it is flushed and closed at the end of the statement, so a read
    // that follows sees the complete file.
    void put(const std::string& name, const std::string& content) {
        std::ofstream(root / "app" / name, std::ios::binary) << content;
    }
    // The MD5 name replaces the whole plain path, so "script/Main.lua" becomes one flat file and
    // needs no script directory.
    void putPlain(const std::string& plainPath, const std::string& content) {
        put(Easy::MD5String(plainPath), content);
    }

    fs::path root;
};

TEST_F(PackageReads, Md5NamesAreLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::string text;
        const char* digest;
    };
    using namespace std::string_literals;
    for (const Case& c : std::initializer_list<Case>{
             {"", "d41d8cd98f00b204e9800998ecf8427e"},
             {"abc", "900150983cd24fb0d6963f7d28e17f72"},
             {"\xE4\xB8\xAD", "aed1dfbc31703955e64806b799b67645"},  // one CJK character, 3 bytes
             // Every byte of the given length counts, a zero byte too: these name other files.
             {"bundles/a\0evil"s, "78a9e050686f98fe92f00352cfb2b470"},
             {"\0"s, "93b885adfe0da089cdf634904fd59f71"},
         })
        EXPECT_EQ(Easy::MD5String(c.text), c.digest) << c.text;
    // The same text as the "bundles/a\0evil" case up to its zero byte, but with another digest:
    // hashing does not stop at the zero byte.
    EXPECT_EQ(Easy::MD5String("bundles/a"), "1e4110e1143dc6e01323d329597a2482");
    EXPECT_EQ(Easy_MD5String(nullptr, 0), nullptr);
    EXPECT_EQ(Easy_MD5String("abc", -1), nullptr);
}

TEST_F(PackageReads, FilesByPlainAndByMd5Name) {
    putPlain("script/Main.lua", "print(1)");
    put("VersionInfo", "v1");
    put("empty", "");

    EXPECT_EQ(Easy::GetPkgFileDataAsString("script/Main.lua", true), "print(1)");
    EXPECT_EQ(Easy::GetPkgFileDataAsString("VersionInfo", false), "v1");
    EXPECT_EQ(Easy::GetPkgFileDataAsString("empty", false), "");
    EXPECT_FALSE(Easy::GetPkgFileData("script/Other.lua", true));
    // The file exists under its plain name, but the flag makes the read look for its MD5 name,
    // which was never written.
    EXPECT_FALSE(Easy::GetPkgFileData("VersionInfo", true));

    // Starts at a value other than 0, so the check below proves that a failed read writes the
    // size.
    uint32_t size = 99;
    EXPECT_EQ(Easy_GetPkgFileData("missing", &size, false), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PackageReads, NamesOutsideThePackageFindNothing) {
    // Lies next to app, so "../secret" and "a/../../secret" both lead to it when resolved from the
    // package directory.
    std::ofstream(root / "secret") << "outside";
    for (const char* name : {"../secret", "/etc/hostname", "a/../../secret", ""})
        EXPECT_FALSE(Easy::GetPkgFileData(name, false)) << name;
    // The explicit length 13 covers the 11 letters, the zero byte and the x; without it the string
    // would end at the zero byte.
    EXPECT_FALSE(Easy::GetPkgFileData(std::string("VersionInfo\0x", 13), false));
    EXPECT_EQ(Easy_GetPkgFileData(nullptr, nullptr, false), nullptr);
}

TEST_F(PackageReads, RefusedPackagePathsKeepTheEarlierOne) {
    put("VersionInfo", "v1");
    // Null and empty paths give -1, a directory that does not exist gives -2. The read at the end
    // shows that the fixture's path is still in force.
    EXPECT_EQ(Easy_SetAPKPath(nullptr), -1);
    EXPECT_EQ(Easy::SetAPKPath(""), -1);
    EXPECT_EQ(Easy::SetAPKPath((root / "missing").string()), -2);
    EXPECT_EQ(Easy::GetPkgFileDataAsString("VersionInfo", false), "v1");
}

// A read that would block is released after a while (by opening the other end), so that a
// regression fails the test instead of hanging it.
std::optional<std::string> ReadWithoutHanging(const std::string& plainPath, const fs::path& fifo) {
    // Opening a FIFO for reading blocks until a writer opens it, so the read runs on its own
    // thread, where the wait can time out.
    auto read =
        std::async(std::launch::async, [plainPath] { return Easy::GetPkgFileDataAsString(plainPath, true); });
    if (read.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return read.get();
    // With O_NONBLOCK this open fails at once if no reader is waiting, instead of blocking here
    // too. Opening and closing the write end lets the stuck reader go on to an end of file.
    int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    read.wait();
    ADD_FAILURE() << "the read of " << plainPath << " blocked on the FIFO " << fifo;
    return std::nullopt;
}

TEST_F(PackageReads, AFifoUnderAFileNameIsSkippedWithoutBlocking) {
    const fs::path cache = root / "cache";
    fs::create_directories(cache);
    Easy_SetCachePath(cache.c_str());
    putPlain("script/Main.lua", "in package");
    const fs::path cachedFifo = cache / Easy::MD5String("script/Main.lua");
    ASSERT_EQ(::mkfifo(cachedFifo.c_str(), 0600), 0);
    // The FIFO in the cache directory and the regular file in the package share one MD5 name. The
    // read must pass over the first and return the second.
    EXPECT_EQ(ReadWithoutHanging("script/Main.lua", cachedFifo), "in package");

    const fs::path packagedFifo = root / "app" / Easy::MD5String("script/Other.lua");
    ASSERT_EQ(::mkfifo(packagedFifo.c_str(), 0600), 0);
    EXPECT_EQ(ReadWithoutHanging("script/Other.lua", packagedFifo), std::nullopt);
    // SetUp does not touch the cache path, so the test replaces its own here before TearDown
    // removes that directory.
    Easy_SetCachePath("");
}

TEST_F(PackageReads, TheCacheServesKeptFilesUntilTurnedOff) {
    put("VersionInfo", "v1");
    Easy::SetCacheState(true);
    EXPECT_EQ(Easy::GetPkgFileDataAsString("VersionInfo", false), "v1");
    // The file on disk changes while the cache still holds v1. The next read gives v1, and v2
    // appears once the cache is off.
    put("VersionInfo", "v2");
    EXPECT_EQ(Easy::GetPkgFileDataAsString("VersionInfo", false), "v1");
    Easy::SetCacheState(false);
    EXPECT_EQ(Easy::GetPkgFileDataAsString("VersionInfo", false), "v2");
}

TEST_F(PackageReads, ConcurrentReadsSeeWholeFiles) {
    const std::string content(100000, 'x');
    for (int i = 0; i < 20; ++i) putPlain("f" + std::to_string(i), content);
    Easy::SetCacheState(true);
    std::vector<std::thread> readers;
    // One counter per thread: each thread writes its own element, so no lock is needed, and the
    // counts are read after the joins.
    std::vector<int> whole(4, 0);
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i)
                if (Easy::GetPkgFileDataAsString("f" + std::to_string(i), true) == content) ++whole[t];
        });
    for (std::thread& reader : readers) reader.join();
    for (int count : whole) EXPECT_EQ(count, 20);
}

TEST(EasyMatch, WildcardsMatchTheWholeText) {
    struct Case {
        const char* needle;
        const char* haystack;
        bool matches;
    };
    // A star stands for zero or more characters and a question mark for exactly one, so "a?c"
    // takes "abc" but not "ac". "a*b*c" fails on "axxbyy" because the text must also end in c.
    for (const Case& c : std::initializer_list<Case>{
             {"abc", "abc", true},
             {"abc", "abcd", false},
             {"a*", "abcd", true},
             {"*d", "abcd", true},
             {"a?c", "abc", true},
             {"a?c", "ac", false},
             {"*", "", true},
             {"", "", true},
             {"", "a", false},
             {"a*b*c", "axxbyyc", true},
             {"a*b*c", "axxbyy", false},
             {"**a", "ba", true},
         })
        EXPECT_EQ(Easy::Match(c.needle, c.haystack), c.matches) << c.needle << " ~ " << c.haystack;
    EXPECT_FALSE(Easy_Match(nullptr, "a"));
    EXPECT_FALSE(Easy_Match("a", nullptr));
}

TEST(EasyFigures, ClockAndMemoryAreSensible) {
    const uint64_t first = Easy::GetRealTime();
    // Equal readings are allowed, since both calls can fall within the same clock step.
    EXPECT_GE(Easy::GetRealTime(), first);
    EXPECT_GT(Easy::GetCurrentMemUsageKB(), 0);
    EXPECT_GT(Easy::GetSystemTotalMemeorySizeKB(), Easy::GetCurrentMemUsageKB());
}

}  // namespace
}  // namespace tarvix::native
