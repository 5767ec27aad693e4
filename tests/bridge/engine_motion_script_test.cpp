// Transform motion, scene-wide queries, object flags, layer names and random directions from a
// script through the bridge.
#include "server_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

using EngineMotionScriptTest = ServerFixture;

// One object yawed 90 degrees (its forward is +x) at (10, 0, 0).
TEST_F(EngineMotionScriptTest, TransformsMoveAndTurnInBothSpaces) {
    // The helper near allows 1e-4 on each axis, because turning through 90 degrees leaves small
    // rounding errors that an exact comparison would reject.
    ASSERT_TRUE(
        script("t = Engine.GameObject('mover').transform t.position = Engine.Vector3(10, 0, 0)"
               " t.eulerAngles = Engine.Vector3(0, 90, 0)"
               " function near(v, x, y, z) return math.abs(v.x - x) < 1e-4 and math.abs(v.y - y) < 1e-4"
               " and math.abs(v.z - z) < 1e-4 end"));
    // The cases share one transform and build on each other, so their order matters. Forward is
    // +x, so a local step of 2 gives x 12, and the world step then gives z 2. Turning 90 degrees
    // about (12, 0, 0) carries the offset (0, 0, 2) to (2, 0, 0), hence x 14 and forward -z. Two
    // more yaws lead through -x to +z, and the world pitch points forward down. In the last case
    // world +x is the object's own forward, so it reads (0, 0, 1).
    expectCases({
        {"t:Translate(Engine.Vector3(0, 0, 2)) return near(t.position, 12, 0, 0)", "true"},
        {"t:Translate(Engine.Vector3(0, 0, 2), Engine.Space.World) return near(t.position, 12, 0, 2)",
         "true"},
        {"t:RotateAround(Engine.Vector3(12, 0, 0), Engine.Vector3.up, 90) return near(t.position, 14, 0, 0)"
         " and near(t.forward, 0, 0, -1)",
         "true"},
        {"t:Rotate(Engine.Vector3(0, 90, 0)) return near(t.forward, -1, 0, 0)", "true"},
        {"t:Rotate(Engine.Vector3.up, 90) return near(t.forward, 0, 0, 1)", "true"},
        {"t:Rotate(Engine.Vector3.right, 90, Engine.Space.World) return near(t.forward, 0, -1, 0)", "true"},
        {"t.forward = Engine.Vector3(1, 0, 0) return near(t.forward, 1, 0, 0) and near(t.up, 0, 1, 0)",
         "true"},
        {"t.up = Engine.Vector3(0, 0, -1) return near(t.up, 0, 0, -1)", "true"},
        {"t.right = Engine.Vector3(0, 1, 0) return near(t.right, 0, 1, 0)", "true"},
        {"t.rotation = Engine.Quaternion.Euler(0, 90, 0)"
         " return near(t:InverseTransformDirection(Engine.Vector3(1, 0, 0)), 0, 0, 1)",
         "true"},
    });
}

TEST_F(EngineMotionScriptTest, ScenesFlagsLayersAndDirections) {
    ASSERT_TRUE(
        script("a = Engine.GameObject('a') b = Engine.GameObject('b') b.transform:SetParent(a.transform)"
               " helper = Engine.GameObject('LookAtTarget') helper.hideFlags = 61"));
    // The flagged helper is still found by type but is missing from the scene's roots. An unknown
    // layer name gives -1 instead of an error. Seeding makes the direction repeatable, and its
    // squared length is compared with 1 within 1e-5.
    expectCases({
        {"local seen = {} local all = Engine.Object.FindObjectsOfType(Engine.Transform)"
         " for i = 1, #all do seen[all[i].gameObject.name] = true end"
         " return seen.a and seen.b and seen.LookAtTarget",
         "true"},
        {"return helper.hideFlags", "61"},
        // Not saved: the helper left the active scene's roots.
        {"local roots = Engine.SceneManager.GetActiveScene():GetRootGameObjects()"
         " for i = 1, #roots do if roots[i].name == 'LookAtTarget' then return 'kept' end end return 'gone'",
         "gone"},
        {"return Engine.LayerNames.NameToLayer('Water')", "4"},
        {"return Engine.LayerNames.LayerToName(0)", "Default"},
        {"return Engine.LayerNames.NameToLayer('Nowhere')", "-1"},
        {"Engine.Random.InitState(5) local d = Engine.Random.onUnitSphere"
         " return math.abs(d.x * d.x + d.y * d.y + d.z * d.z - 1) < 1e-5",
         "true"},
    });
}

}  // namespace
}  // namespace tarvix::bridge::testing
