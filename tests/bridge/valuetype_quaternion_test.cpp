// Script-side Quaternion: construction, products, interpolation, angle-axis, and agreement with the
// engine's own quaternion on Euler angles and rotated vectors.
#include <gtest/gtest.h>

#include <cstdio>

#include "bridge/valuetype_fixture.hpp"
#include "platform/core/Quaternion.hpp"

namespace tarvix::bridge::testing {
namespace {

// The script's quaternion is checked in two ways: fixed snippets compared as text, and computed
// angles and vectors compared as numbers with core::Quaternion. The snippets share one Lua state
// through ValueTypeSnippets, while each comparison with the engine builds its own. Both paths go
// through run, which returns text, so the numeric test has to parse its results back.
class QuaternionSnippet : public ValueTypeSnippets {};

TEST_P(QuaternionSnippet, GivesExpectedResult) { expectResult(); }

INSTANTIATE_TEST_SUITE_P(
    Quaternion, QuaternionSnippet,
    ::testing::Values(
        ScriptCase{"return Q(1, 2)", "Quaternion(1.000000,2.000000,0.000000,0.000000)"},
        ScriptCase{"return Q.identity", "Quaternion(0.000000,0.000000,0.000000,1.000000)"},
        ScriptCase{"local q = Q(1, 2, 3, 4) return q.x + q.y * 10 + q.z * 100 + q.w * 1000", "4321"},
        ScriptCase{
            "local q = Q.identity local c = Q.Clone(q) c:Set(1, 2, 3, 4) return tostring(q) .. tostring(c)",
            "Quaternion(0.000000,0.000000,0.000000,1.000000)Quaternion(1.000000,2.000000,3.000000,4.000000)"},
        ScriptCase{"return Q.Euler(0, 90, 0)", "Quaternion(0.000000,0.707107,0.000000,0.707107)"},
        ScriptCase{"return Q.Euler(0, 90, 0) == Q(0, math.sin(math.pi / 4), 0, math.cos(math.pi / 4))",
                    "true"},
        ScriptCase{"return Q.Euler(V3(30, 45, 60)) == Q.Euler(30, 45, 60)", "true"},
        // Left-handed: +90 about y turns forward to right; angles apply z, then x, then y.
        ScriptCase{"return Q.Euler(0, 90, 0) * V3.forward == V3.right", "true"},
        ScriptCase{"return Q.Euler(90, 0, 0) * V3.forward == V3.down", "true"},
        ScriptCase{"return Q.Euler(0, 0, 90) * V3.right == V3.up", "true"},
        ScriptCase{"return Q.Euler(90, 90, 0) * V3.up == V3.right", "true"},
        ScriptCase{"return Q.Euler(30, 45, 60) == Q.Euler(0, 45, 0) * Q.Euler(30, 0, 0) * Q.Euler(0, 0, 60)",
                    "true"},
        ScriptCase{"local a = Q.Euler(0, 45, 0) local r = Q.Mul(a, Q.Euler(0, 45, 0))"
                    " return tostring(r) .. tostring(a == Q.Euler(0, 90, 0))",
                    "niltrue"},
        ScriptCase{"return Q(2, 4, 6, 8) / 2", "Quaternion(1.000000,2.000000,3.000000,4.000000)"},
        ScriptCase{"return Q.Dot(Q(1, 2, 3, 4), Q(1, 1, 1, 1))", "10"},
        ScriptCase{"return Q.identity == Q(0, 0, 0, -1)", "false"},
        ScriptCase{"return Q.Normalize(Q(0, 0, 0, 2))", "Quaternion(0.000000,0.000000,0.000000,1.000000)"},
        ScriptCase{"return Q.Normalize(Q(1, 1, 1, 1))", "Quaternion(0.500000,0.500000,0.500000,0.500000)"},
        ScriptCase{"return Q.Lerp(Q.identity, Q.Euler(0, 90, 0), 0.5) == Q.Euler(0, 45, 0)", "true"},
        ScriptCase{"return Q.Lerp(Q.identity, Q(0, 0, 0, -1), 0.5)",
                    "Quaternion(0.000000,0.000000,0.000000,1.000000)"},
        ScriptCase{"return Q.Slerp(Q.identity, Q.Euler(0, 120, 0), 0.25) == Q.Euler(0, 30, 0)", "true"},
        ScriptCase{"return Q.Slerp(Q.identity, Q.Euler(0, 10, 0), 0.5) == Q.Euler(0, 5, 0)", "true"},
        ScriptCase{"return Q.Slerp(Q.identity, Q.Euler(0, 90, 0), 2) == Q.Euler(0, 90, 0)", "true"},
        ScriptCase{
            "local a, b = Q.identity, Q(0, -0.7071068, 0, -0.7071068) local r = Q.Slerp(a, b, 0.5)"
            " return tostring(a) .. tostring(b) .. tostring(r == Q.Euler(0, 45, 0))",
            "Quaternion(0.000000,0.000000,0.000000,1.000000)Quaternion(0.000000,-0.707107,0.000000,-0.707107)"
            "true"},
        ScriptCase{"local angle, axis = Q.Euler(0, 90, 0):ToAngleAxis()"
                    " return string.format('%.5f ', angle) .. tostring(axis)",
                    "1.57080 Vector3(0.000000,1.000000,0.000000)"},
        ScriptCase{"local angle, axis = Q.identity:ToAngleAxis() return angle .. ' ' .. tostring(axis)",
                    "0 Vector3(1.000000,0.000000,0.000000)"},
        // w just above 1 is clamped; near a zero or full turn the axis is (1, 0, 0), never NaN.
        ScriptCase{
            "local angle, axis = Q(0, 0, 0, 1.0000001):ToAngleAxis() return angle .. ' ' .. tostring(axis)",
            "0 Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"local angle, axis = Q(0, 0, 0, -1):ToAngleAxis()"
                    " return string.format('%.5f ', angle) .. tostring(axis)",
                    "6.28319 Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"local angle, axis = Q(0.001, 0, 0, 0.9999995):ToAngleAxis() return tostring(axis)",
                    "Vector3(1.000000,0.000000,0.000000)"},
        ScriptCase{"return Q.identity * 2",
                    "error: snippet:3: unexpect type of arguments, got Quaternion,number"},
        ScriptCase{"return V3.one * Q.identity",
                    "error: snippet:3: unexpect type of arguments, got Vector3,Quaternion"},
        ScriptCase{"return Q.identity.eulerAngles", "nil"}));

// Angles in degrees about each axis.
struct EulerCase {
    float x, y, z;
};

class QuaternionMatchesEngine : public ::testing::TestWithParam<EulerCase> {};

// Components are compared with their signs, so the script must match the engine's choice between q
// and -q, not just the rotation.
TEST_P(QuaternionMatchesEngine, EulerAndRotatedVectors) {
    const EulerCase c = GetParam();
    const core::Quaternion expected = core::Quaternion::Euler(c.x, c.y, c.z);
    ValueTypeState state;
    // snprintf cuts off text that does not fit, so a longer snippet needs a larger buffer.
    char snippet[160];
    std::snprintf(snippet, sizeof snippet,
                  "local q = Q.Euler(%g, %g, %g) return q.x .. ' ' .. q.y .. ' ' .. q.z .. ' ' .. q.w", c.x,
                  c.y, c.z);
    float q[4];
    // An "error: ..." text holds no leading number, so sscanf returns 0 and the assertion stops
    // the test before the unset floats are read.
    ASSERT_EQ(std::sscanf(state.run(snippet).c_str(), "%f %f %f %f", &q[0], &q[1], &q[2], &q[3]), 4);
    EXPECT_NEAR(q[0], expected.x, 1e-5);
    EXPECT_NEAR(q[1], expected.y, 1e-5);
    EXPECT_NEAR(q[2], expected.z, 1e-5);
    EXPECT_NEAR(q[3], expected.w, 1e-5);

    // Two unit axes show single columns of the rotation; the third vector mixes all components
    // with a negative and a fraction.
    for (const core::Vector3& v :
         {core::Vector3(1, 0, 0), core::Vector3(0, 1, 0), core::Vector3(0.3f, -2, 5)}) {
        const core::Vector3 rotated = expected * v;
        // %g keeps six significant digits, so 0.3f reaches the script as 0.3, a difference far
        // below the tolerance.
        std::snprintf(snippet, sizeof snippet,
                      "local r = Q.Euler(%g, %g, %g) * V3(%g, %g, %g) return r.x .. ' ' .. r.y .. ' ' .. r.z",
                      c.x, c.y, c.z, v.x, v.y, v.z);
        float r[3];
        ASSERT_EQ(std::sscanf(state.run(snippet).c_str(), "%f %f %f", &r[0], &r[1], &r[2]), 3);
        // The tolerance is ten times wider than for the quaternion, since errors grow with the
        // vector's length, about 5.4 for the last one.
        EXPECT_NEAR(r[0], rotated.x, 1e-4);
        EXPECT_NEAR(r[1], rotated.y, 1e-4);
        EXPECT_NEAR(r[2], rotated.z, 1e-4);
    }
}

// Single axes come first, so a wrong sign or axis shows up alone; the mixed cases then depend on
// the order of rotation. Angles past 180 matter for the sign: 200 halves to 100 degrees, whose
// cosine is negative.
INSTANTIATE_TEST_SUITE_P(EulerAngles, QuaternionMatchesEngine,
                         ::testing::Values(EulerCase{0, 90, 0}, EulerCase{90, 0, 0}, EulerCase{0, 0, 90},
                                           EulerCase{30, 45, 60}, EulerCase{-120, 200, 15},
                                           EulerCase{89, 359, -45}));

}  // namespace
}  // namespace tarvix::bridge::testing
