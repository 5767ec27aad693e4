// Script-side Vector2, Vector3, Vector4 and Color: constructors, operators and methods.
#include <gtest/gtest.h>

#include "bridge/valuetype_fixture.hpp"

namespace tarvix::bridge::testing {
namespace {

// Short Lua snippets build, combine and change vectors and colours, and the text of each result is
// compared with a fixed string. Each ScriptCase travels from its table through expectResult to
// run, which wraps the snippet in a function that sees V2, V3, V4, Q and C as locals. All snippets
// run in one shared Lua state, so a change to a global or to a class table would carry over to
// later cases. Constants such as V3.zero can be modified freely, since each read gives a new
// value.
class VectorSnippet : public ValueTypeSnippets {};

// The comparison is exact, so even the sign of a zero counts, as in the expected "-0.000000" of
// one OrthoNormalVector case. Vectors print with six decimals, which hides smaller rounding
// errors, whereas bare numbers appear in Lua's own format, such as "5 25". Only the first result
// of a snippet survives, so cases that check several values join them into one string. The four
// tables below feed this same test, so each needs a prefix of its own.
TEST_P(VectorSnippet, GivesExpectedResult) { expectResult(); }

// The in-place chain runs (1,1,1), (3,3,3), (4,4,4), (3,4,4), then (1.5,2,2). Equality tolerates a
// difference of 0.000001 but not 0.0001, and normalizing a length of 0.000001 gives zero. Lerp
// extrapolates, Slerp clamps. Slerp also blends lengths: halfway from 1 to 3 is 2, and 2 *
// 0.707107 = 1.414214. RotateTowards limits turn and growth separately, so length 1 becomes 1.5.
// SmoothDamp updates the velocity it is given; with 2 / 0.3 = 6.6667 and a step of 0.02, num2 is
// 0.1333. A step that would pass the target stops there with zero velocity.
INSTANTIATE_TEST_SUITE_P(
    Vector3, VectorSnippet,
    ::testing::Values(
        ScriptCase{"return V3(1, 2, 3)", "Vector3(1.000000,2.000000,3.000000)"},
        ScriptCase{"return V3.New(1)", "Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"local v = V3(1, 2, 3) return v.x + v.y * 10 + v.z * 100", "321"},
        ScriptCase{"local v = V3() v.y = 5 return v", "Vector3(0.000000,5.000000,0.000000)"},
        ScriptCase{"return V3(1, 2, 3) + V3(1, 1, 1)", "Vector3(2.000000,3.000000,4.000000)"},
        ScriptCase{"return V3(1, 2, 3) - V3(1, 1, 1)", "Vector3(0.000000,1.000000,2.000000)"},
        ScriptCase{"return V3(1, 2, 3) * 2", "Vector3(2.000000,4.000000,6.000000)"},
        ScriptCase{"return 2 * V3(1, 2, 3)", "Vector3(2.000000,4.000000,6.000000)"},
        ScriptCase{"return V3(2, 4, 6) / 2", "Vector3(1.000000,2.000000,3.000000)"},
        ScriptCase{"return -V3(1, -2, 3)", "Vector3(-1.000000,2.000000,-3.000000)"},
        ScriptCase{"return V3(1, 2, 3) == V3(1, 2, 3.000001)", "true"},
        ScriptCase{"return V3(1, 2, 3) == V3(1, 2, 3.0001)", "false"},
        ScriptCase{"return V3(3, 4, 0).magnitude .. ' ' .. V3(3, 4, 0).sqrMagnitude", "5 25"},
        ScriptCase{"return V3(0, 3, 4).normalized", "Vector3(0.000000,0.600000,0.800000)"},
        ScriptCase{"return tostring(V3.up) .. tostring(V3.back) .. tostring(V3.left)",
                    "Vector3(0.000000,1.000000,0.000000)Vector3(0.000000,0.000000,-1.000000)"
                    "Vector3(-1.000000,0.000000,0.000000)"},
        ScriptCase{"local a = V3.zero a.x = 1 return V3.zero", "Vector3(0.000000,0.000000,0.000000)"},
        ScriptCase{
            "local v = V3(1, 1, 1) V3.Mul(v, 3) V3.Add(v, V3.one) V3.Sub(v, V3.right) V3.Div(v, 2) return v",
            "Vector3(1.500000,2.000000,2.000000)"},
        ScriptCase{"local v = V3(1, 2, 3) local c = V3.Clone(v) c.x = 9 return v",
                    "Vector3(1.000000,2.000000,3.000000)"},
        ScriptCase{"local v = V3(1, 2, 3) v:Set(7) return v:ToString()",
                    "Vector3(7.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.Dot(V3(1, 2, 3), V3(4, 5, 6))", "32"},
        ScriptCase{"return V3.Cross(V3.right, V3.up)", "Vector3(0.000000,0.000000,1.000000)"},
        ScriptCase{"return V3.Distance(V3(1, 1, 1), V3(1, 4, 5))", "5"},
        ScriptCase{
            "return tostring(V3.Min(V3(1, 5, 3), V3(2, 4, 3))) .. tostring(V3.Max(V3(1, 5, 3), V3(2, 4, 3)))",
            "Vector3(1.000000,4.000000,3.000000)Vector3(2.000000,5.000000,3.000000)"},
        ScriptCase{"local v = V3(1, 2, 3) local s = v:Scale(V3(2, 2, 2)) return tostring(v) .. tostring(s)",
                    "Vector3(1.000000,2.000000,3.000000)Vector3(2.000000,4.000000,6.000000)"},
        // Normalized changes in place, Normalize on the class copies, Normalize on a value changes it.
        ScriptCase{"local v = V3(0, 0, 5) V3.Normalized(v) return v", "Vector3(0.000000,0.000000,1.000000)"},
        ScriptCase{"local v = V3(0, 0, 5) local n = V3.Normalize(v) return tostring(v) .. tostring(n)",
                    "Vector3(0.000000,0.000000,5.000000)Vector3(0.000000,0.000000,1.000000)"},
        ScriptCase{"local v = V3(0, 5, 0) v:Normalize() return v", "Vector3(0.000000,1.000000,0.000000)"},
        ScriptCase{"return V3.Normalize(V3.zero)", "Vector3(0.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.Normalize(V3(0.000001, 0, 0))", "Vector3(0.000000,0.000000,0.000000)"},
        ScriptCase{"return string.format('%.4f', V3.Angle(V3.right, V3.up))", "90.0000"},
        ScriptCase{"return string.format('%.4f', V3.Angle(V3.right, -V3.right))", "180.0000"},
        // Cosines that round past 1 are clamped instead of giving NaN.
        ScriptCase{"for i = 1, 1000 do local v = V3(i * 0.37, i * 0.11, i * 0.71)"
                    " local a = V3.Angle(v, v * 3) if a ~= a or a > 0.01 then return a end end return 'ok'",
                    "ok"},
        ScriptCase{"return V3.Lerp(V3(0, 0, 0), V3(10, 20, 30), 1.5)",
                    "Vector3(15.000000,30.000000,45.000000)"},
        ScriptCase{"return V3.Slerp(V3.right, V3.up, 0.5)", "Vector3(0.707107,0.707107,0.000000)"},
        ScriptCase{"return V3.Slerp(V3.right, V3.up * 3, 0.5)", "Vector3(1.414214,1.414214,0.000000)"},
        ScriptCase{"return V3.Slerp(V3.right, V3.up, -1)", "Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.Slerp(V3.right, V3.up, 2)", "Vector3(0.000000,1.000000,0.000000)"},
        ScriptCase{
            "local r = V3.Slerp(V3.right, V3.left, 0.5) return string.format('%.4f %.4f', r.magnitude,"
            " V3.Dot(r, V3.right))",
            "1.0000 0.0000"},
        ScriptCase{"return V3.OrthoNormalVector(V3.forward)", "Vector3(0.000000,-1.000000,0.000000)"},
        ScriptCase{"return V3.OrthoNormalVector(V3.right)", "Vector3(-0.000000,1.000000,0.000000)"},
        ScriptCase{"return V3.MoveTowards(V3.zero, V3(10, 0, 0), 3)", "Vector3(3.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.MoveTowards(V3.zero, V3(10, 0, 0), 30)",
                    "Vector3(10.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.RotateTowards(V3.right, V3.up * 2, math.pi / 4, 0.5)",
                    "Vector3(1.060660,1.060660,0.000000)"},
        ScriptCase{"return V3.RotateTowards(V3.right, V3.up, math.pi, 0)",
                    "Vector3(0.000000,1.000000,0.000000)"},
        ScriptCase{"local u, v, w = V3(2, 0, 0), V3(1, 1, 0), V3(1, 1, 1) V3.OrthoNormalize(u, v, w)"
                    " return tostring(u) .. tostring(v) .. tostring(w)",
                    "Vector3(1.000000,0.000000,0.000000)Vector3(0.000000,1.000000,0.000000)"
                    "Vector3(0.000000,0.000000,1.000000)"},
        ScriptCase{"return V3.ClampMagnitude(V3(3, 4, 0), 1)", "Vector3(0.600000,0.800000,0.000000)"},
        ScriptCase{"return V3.ClampMagnitude(V3(3, 4, 0), 10)", "Vector3(3.000000,4.000000,0.000000)"},
        ScriptCase{"return V3.Reflect(V3(1, -1, 0), V3.up)", "Vector3(1.000000,1.000000,0.000000)"},
        ScriptCase{"return V3.Project(V3(1, 1, 0), V3(2, 0, 0))", "Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.Project(V3(1, 1, 0), V3.zero)", "Vector3(0.000000,0.000000,0.000000)"},
        ScriptCase{"return V3.ProjectOnPlane(V3(1, 1, 0), V3.up)", "Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"local r, vel = V3.SmoothDamp(V3.zero, V3(10, 0, 0), V3.zero, 0.3, nil, 0.02)"
                    " return string.format('%.4f %.4f %.4f %.4f %.4f', r.x, vel.x, num, num2, num3)",
                    "0.0796 7.7807 6.6667 0.1333 0.8753"},
        ScriptCase{
            "local vel = V3(1, 2, 3) local _, out = V3.SmoothDamp(V3.zero, V3.right, vel, 0.3, 1, 0.02)"
            " return rawequal(vel, out)",
            "true"},
        ScriptCase{
            "local vel = V3(1000, 0, 0) local r = V3.SmoothDamp(V3.zero, V3(10, 0, 0), vel, 0.3, nil, 0.02)"
            " return tostring(r) .. tostring(vel)",
            "Vector3(10.000000,0.000000,0.000000)Vector3(0.000000,0.000000,0.000000)"}));

// These types do not follow Vector3 everywhere. V2.Normalize changes its argument, where
// V3.Normalize returns a copy. Normalizing a zero V2 gives NaN in both components, which the
// snippet detects by a value not being equal to itself. Set on V2 and V4 stores omitted arguments
// as nil, so V4 Set(9, 8) prints "98nilnil", while V3 fills in zeros; the constructors of all
// three do use zero. Unary minus binds first in the scaling case: (-1,-2) becomes (-2,-4), then
// (-0.5,-1).
INSTANTIATE_TEST_SUITE_P(
    OtherVectors, VectorSnippet,
    ::testing::Values(
        ScriptCase{"return V2(1)", "Vector2(1.000000,0.000000)"},
        ScriptCase{"local v = V2(1, 2) return v.x * 10 + v.y", "12"},
        ScriptCase{"return V2(1, 2) + V2(3, 4) - V2(1, 1)", "Vector2(3.000000,5.000000)"},
        ScriptCase{"return -V2(1, 2) * 2 / 4", "Vector2(-0.500000,-1.000000)"},
        ScriptCase{"return V2(1, 2) == V2(1.000001, 2)", "true"},
        ScriptCase{
            "return V2(3, 4).magnitude .. ' ' .. V2(3, 4).sqrMagnitude .. ' ' .. V2.Magnitude(V2(6, 8))",
            "5 25 10"},
        ScriptCase{"return V2(0, 2).normalized", "Vector2(0.000000,1.000000)"},
        ScriptCase{"local n = V2.zero.normalized return n.x ~= n.x and n.y ~= n.y", "true"},
        ScriptCase{"local v = V2(0, 4) V2.Normalize(v) return v", "Vector2(0.000000,1.000000)"},
        ScriptCase{"local v = V2(1, 2) v:Set(5) return tostring(v.x) .. tostring(v.y)", "5nil"},
        ScriptCase{"return tostring(V2.up) .. tostring(V2.left) .. tostring(V2.one)",
                    "Vector2(0.000000,1.000000)Vector2(-1.000000,0.000000)Vector2(1.000000,1.000000)"},
        ScriptCase{"return V4(1, 2, 3)", "Vector4(1.000000,2.000000,3.000000,0.000000)"},
        ScriptCase{"return V4(1, 2, 3, 4) + V4.one", "Vector4(2.000000,3.000000,4.000000,5.000000)"},
        ScriptCase{"return V4(1, 1, 1, 1).magnitude", "2"},
        ScriptCase{
            "local v = V4(1, 2, 3, 4) v:Set(9, 8) return v.x .. v.y .. tostring(v.z) .. tostring(v.w)",
            "98nilnil"},
        ScriptCase{"local v = V4(1, 2, 3, 4) v.w = 7 return v",
                    "Vector4(1.000000,2.000000,3.000000,7.000000)"}));

// Alpha defaults to 1, and arithmetic includes it: gray times 2 has alpha 2, and white minus gray
// has alpha 0. Unlike the vectors, equality has no tolerance, so 0.000001 already makes a
// difference, and two colours multiply component by component. Lerp clamps its factor, so 2 gives
// white. The conversion to linear works by range: 0.02 / 12.92 = 0.001548, 0.5 becomes ((0.5 +
// 0.055) / 1.055)^2.4 = 0.214041, and 2 becomes 2^2.4 = 5.278032. Alpha 0.3 passes through both
// conversions unchanged.
INSTANTIATE_TEST_SUITE_P(
    Colors, VectorSnippet,
    ::testing::Values(
        ScriptCase{"return C.New(1, 0, 0)", "Color(1.000000,0.000000,0.000000,1.000000)"},
        ScriptCase{"return C()", "Color(0.000000,0.000000,0.000000,1.000000)"},
        ScriptCase{"local c = C(0.1, 0.2, 0.3, 0.4) return c.r + c.g * 10 + c.b * 100 + c.a * 1000",
                    "432.1"},
        ScriptCase{"return C(1, 0, 0) == C.red", "true"},
        ScriptCase{"return C(1, 0, 0) == C(1, 0, 0.000001)", "false"},
        ScriptCase{"return C(0.5, 0.5, 0.5, 1) + C(0.25, 0, 0, 0)",
                    "Color(0.750000,0.500000,0.500000,1.000000)"},
        ScriptCase{"return C.white - C.gray", "Color(0.500000,0.500000,0.500000,0.000000)"},
        ScriptCase{"return tostring(2 * C.gray) .. tostring(C.gray * 2)",
                    "Color(1.000000,1.000000,1.000000,2.000000)Color(1.000000,1.000000,1.000000,2.000000)"},
        ScriptCase{"return C(0.5, 1, 0, 1) * C(0.5, 0.5, 0.5, 0.5)",
                    "Color(0.250000,0.500000,0.000000,0.500000)"},
        ScriptCase{"return C.white / 4", "Color(0.250000,0.250000,0.250000,0.250000)"},
        ScriptCase{"return C.Lerp(C.black, C.white, 2)", "Color(1.000000,1.000000,1.000000,1.000000)"},
        ScriptCase{"return C.Lerp(C.black, C.white, 0.25)", "Color(0.250000,0.250000,0.250000,1.000000)"},
        ScriptCase{
            "return tostring(C.yellow) .. tostring(C.clear) .. tostring(C.grey == C.gray)",
            "Color(1.000000,0.921569,0.015686,1.000000)Color(0.000000,0.000000,0.000000,0.000000)true"},
        ScriptCase{"return C(1, 1, 1).grayscale", "1"},
        ScriptCase{"return C(0.5, 0.02, 2, 0.3).linear", "Color(0.214041,0.001548,5.278032,0.300000)"},
        ScriptCase{"return C(0.214041, 0.001, 2, 0.3).gamma",
                    "Color(0.500006,0.012920,1.334834,0.300000)"}));

// Operator errors name the operand types from left to right, so 2 * V2.one reports number first;
// V3 accepts a number on that side, V2 does not. Reading an unknown field gives nil, but writing
// one raises an error, on a value and on the class alike. Dot belongs to the class and cannot be
// reached from a value, unlike Set or Scale. That last message is Lua's own wording, so it depends
// on the Lua version. run restores the stack after each failure, which keeps the shared state
// usable.
INSTANTIATE_TEST_SUITE_P(
    Failures, VectorSnippet,
    ::testing::Values(ScriptCase{"return V3.one * V3.one",
                                  "error: snippet:3: unexpect type of arguments, got Vector3,Vector3"},
                      ScriptCase{"return 2 * V2.one",
                                  "error: snippet:3: unexpect type of arguments, got number,Vector2"},
                      ScriptCase{"return V4.one * V4.one",
                                  "error: snippet:3: unexpect type of arguments, got Vector4,Vector4"},
                      ScriptCase{"local v = V3.one v.q = 1", "error: snippet:3: Not found q"},
                      ScriptCase{"return V3.one.q", "nil"},
                      ScriptCase{"V3.q = 1", "error: snippet:3: Not found q"},
                      ScriptCase{"return V3.x", "nil"},
                      ScriptCase{"return V3.one:Dot(V3.one)",
                                  "error: snippet:3: attempt to call method 'Dot' (a nil value)"}));

}  // namespace
}  // namespace tarvix::bridge::testing
