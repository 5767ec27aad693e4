// Field and property writes on value records from scripts: the record the script holds changes.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using ServerValueWritesTest = ServerFixture;

// Builds a fresh value record in each snippet, writes to it and reads it back through the same
// local. A write that landed on a temporary copy would therefore show the old value.
TEST_F(ServerValueWritesTest, AScriptWriteChangesTheRecordItHolds) {
    // The `Rect` edges change the size and not the origin: with x = 1 and y = 2, setting both
    // maxima to 10 gives 10 - 1 = 9 and 10 - 2 = 8. For the byte, 300 - 256 leaves 44. The angle
    // is rounded because it passes through a quaternion and may come back slightly off 90.
    expectCases({
        {"local c = Engine.Color32(1, 2, 3, 4) c.r = 5 return c.r .. ' ' .. c.g", "5 2"},
        {"local c = Engine.Color32(1, 2, 3, 4) c.g = 6 c.b = 7 c.a = 8 return c.g .. c.b .. c.a", "678"},
        // Narrowed to the byte, low bits kept.
        {"local c = Engine.Color32(1, 2, 3, 4) c.r = 300 return c.r", "44"},
        {"local r = Engine.Rect(1, 2, 3, 4) r.x = 5 return r.x .. ' ' .. r.width", "5 3"},
        {"local r = Engine.Rect(1, 2, 3, 4) r.width = 6 r.height = 7 r.y = 0 return r.width .. r.height .. r.y",
         "670"},
        {"local r = Engine.Rect(1, 2, 3, 4) r.xMax = 10 r.yMax = 10 return r.width .. ' ' .. r.height", "9 8"},
        {"local v = Engine.Vector3(1, 2, 3) v.x = 5 return v.x .. ' ' .. v.y", "5 2"},
        {"local v = Engine.Vector2(1, 2) v.y = 5 return v.y", "5"},
        {"local v = Engine.Vector4(1, 2, 3, 4) v.w = 5 return v.w", "5"},
        {"local c = Engine.Color(0, 0, 0, 1) c.g = 0.5 return c.g", "0.5"},
        {"local q = Engine.Quaternion.identity q.eulerAngles = Engine.Vector3(0, 90, 0) "
         "return math.floor(q.eulerAngles.y + 0.5)",
         "90"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
