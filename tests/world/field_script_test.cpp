// A whole field run from a script through the bridge: three heroes and monsters that appear one at
// a time over 30 s on a stepped clock. The event log shows halts, attacks, a wrap and dropped items
// reaching the collect root, and is the same on every run.
#include <fstream>
#include <sstream>

#include "field_fixture.hpp"

namespace tarvix::world {
namespace {

class FieldScriptTest : public testing::FieldFixture {
protected:
    // 30 s at 30 frames a second; the script's frame step follows each engine frame.
    std::string runField() {
        std::ifstream file(TARVIX_SOURCE_DIR "/tests/world/scripts/field_run.lua");
        std::stringstream text;
        text << file.rdbuf();
        if (!script(text.str()) || !script("FieldRun.start(42)")) return "the run did not start";
        for (int frame = 0; frame < 900; ++frame) {
            step(1.0 / 30);
            if (!script("FieldRun.frame()")) return "frame " + std::to_string(frame) + " failed";
        }
        return run("return table.concat(FieldRun.log, '\\n')");
    }
};

TEST_F(FieldScriptTest, AFieldRunShowsHaltsAttacksAWrapAndDropsAndRepeatsExactly) {
    const std::string first = runField();
    EXPECT_TRUE(logged(engine::LogType::Error).empty())
        << ::testing::PrintToString(logged(engine::LogType::Error));
    TearDown();
    SetUp();
    const std::string second = runField();
    EXPECT_EQ(first, second);
    for (const char* expected :
         {"scroll halts", "scroll resumes", "hero 1 targets monster 101", "hits monster", "monster 101 falls",
          "monster 105 appears", "wrap: camera root back",
          "drop of monster 101 reached the root (gap 0.000)"})
        EXPECT_THAT(first, ::testing::HasSubstr(expected));
}

}  // namespace
}  // namespace tarvix::world
