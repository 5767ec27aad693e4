// The entry component's package version check: the version text read from the package.
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Application.hpp"
#include "shell/reports/report_fixture.hpp"
#include "shell/settings/SystemDefine.hpp"

namespace tarvix::shell::testing {
namespace {

// Writes a version text into the package folder, runs the entry's check and compares the resulting
// SystemDefine values with the lines logged on the way. The check needs frames to finish, so the
// helper steps until a line with one of four known beginnings appears. The table shows that a text
// is applied as a whole or not at all, and that the fields after the first "|" count only while
// bPingIOS is set.
class VersionCheckTest : public ReportFixture {
protected:
    // Writes the package's version text, runs the check and answers the lines it logged.
    std::vector<std::string> check(const std::string& text) {
        std::filesystem::create_directories(engine::Application::StreamingAssetsPath());
        std::ofstream(engine::Application::StreamingAssetsPath() + "/version.txt", std::ios::binary) << text;
        // Lines of an earlier case would otherwise end the wait at once and be returned as the
        // result of this one.
        capture.messages.clear();
        entry->initCheckData();
        std::vector<std::string> lines;
        // Runs again after every frame and therefore rebuilds the list from the start; appending
        // would repeat lines already found.
        const auto collect = [&] {
            lines.clear();
            for (const engine::LogMessage& message : capture.messages)
                for (const char* start :
                     {"initVersion", "sPingIOSResVersion", "CheckUpdateVersion:", "loadingBgPath"})
                    if (message.text.starts_with(start)) lines.push_back(message.text);
            return !lines.empty();
        };
        EXPECT_TRUE(framesUntil(collect, 100000)) << text;
        // The wait stops at the first matching line. Two more frames and a second pass pick up
        // lines logged shortly after it.
        frames(2);
        collect();
        return lines;
    }
};

TEST_F(VersionCheckTest, EveryFieldParsesBeforeAnySettingChanges) {
    struct Case {
        const char* text;
        bool review;             // bPingIOS
        int64_t version;         // afterwards
        std::string resVersion;  // sPingIOSResVersion afterwards
        int32_t serverId;        // nPingIOSServerId afterwards
        bool failed;             // "CheckUpdateVersion:" was logged
    };
    // The failing cases must still show this value after Reset, so it is read before the loop
    // changes anything.
    const int64_t before = SystemDefine::version;
    const int64_t next = (1 << 24) + (2 << 16) + (3 << 8) + 4;
    const Case cases[] = {
        {"1.2.3.4", false, next, "", 0, false},
        {"1.2.3.4|res|prod|12\r\n", true, next, "res", 12, false},
        {"1.2.3.4|res|prod|-7", true, next, "res", -7, false},
        {"1.2.3.4|res|prod|12abc", true, before, "", 0, true},
        {"1.2.3.4|res|prod|4294967296", true, before, "", 0, true},
        {"1.2.x.4|res|prod|12", true, before, "", 0, true},
        {"1.2.3.4|res|prod|12abc", false, next, "", 0, false},  // the review fields are not read
    };
    for (const Case& c : cases) {
        // Reset has to come before the flag is set, and it also removes what the previous case
        // applied.
        SystemDefine::Reset();
        SystemDefine::bPingIOS = c.review;
        const std::vector<std::string> lines = check(c.text);
        EXPECT_EQ(SystemDefine::version, c.version) << c.text;
        EXPECT_EQ(SystemDefine::sPingIOSResVersion, c.resVersion) << c.text;
        // The table has no column for the product: it is set together with the resource version or
        // not at all.
        EXPECT_EQ(SystemDefine::sPingIOSProduct, c.resVersion.empty() ? "" : "prod") << c.text;
        EXPECT_EQ(SystemDefine::nPingIOSServerId, c.serverId) << c.text;
        ASSERT_FALSE(lines.empty()) << c.text;
        const char* first = c.failed ? "CheckUpdateVersion:" : "initVersion old=";
        EXPECT_TRUE(lines[0].starts_with(first)) << c.text << ": " << lines[0];
        if (c.failed) {
            EXPECT_EQ(lines.size(), 1u) << c.text << ": nothing changed, nothing more logged";
        }
    }
}

}  // namespace
}  // namespace tarvix::shell::testing
