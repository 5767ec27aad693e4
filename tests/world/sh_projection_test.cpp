// The spherical-harmonics bake: texel geometry, the processor projections and the recorded kernels of
// the shader projections.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "lighting_fixture.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Transform.hpp"
#include "world/lighting/bake/CpuProjection.hpp"
#include "world/lighting/bake/CubemapTexels.hpp"
#include "world/lighting/bake/GpuProjection.hpp"
#include "world/lighting/bake/SphericalHarmonicsBasis.hpp"
#include "world/lighting/bake/TextureConversion.hpp"

namespace tarvix::world {
namespace {

using testing::Near;
using Coefficients = std::vector<core::Vector4>;

// Fills the six faces with size × size copies of one colour. The name "uniform" matters: the
// recorded CopyTexture lines in the kernel test spell it out, so renaming the cubemap here breaks
// that comparison.
core::Ref<engine::Cubemap> UniformCubemap(int32_t size, const core::Color& colour) {
    auto cube = core::MakeRef<engine::Cubemap>(size, engine::RenderTextureFormat::ARGB32, "uniform");
    for (int32_t face = 0; face < 6; ++face)
        cube->SetPixels(face, std::vector<core::Color>(static_cast<size_t>(size * size), colour));
    return cube;
}

// Faces are numbered +x, -x, +y, -y, +z, -z from 0 to 5. The axis is picked by absolute value and
// the sign then picks the face of the pair, so a zero vector, where all three axes tie, lands on
// face 0.
TEST(CubemapTexelsTest, FindFaceTakesTheLargestAxisWithXThenYWinningTies) {
    struct Case {
        core::Vector3 dir;
        int32_t face;
    };
    // For {0, -2, 2}, y and z tie at 2, y wins and its minus sign gives face 3. {0, 0.5, 0.5} ties
    // the same way but is positive, hence face 2.
    for (const Case& c : {Case{{1, 1, 0}, 0}, Case{{0, -2, 2}, 3}, Case{{-3, 1, 1}, 1}, Case{{0, 0, -1}, 5},
                          Case{{0, 0.5f, 0.5f}, 2}, Case{{0.1f, 0.2f, 0.9f}, 4}, Case{{0, 0, 0}, 0}}) {
        // The trace prints the direction, since a failed check would otherwise show nothing but
        // two face numbers.
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.dir.x, c.dir.y, c.dir.z}));
        EXPECT_EQ(CubemapTexels::FindFace(c.dir), c.face);
    }
}

TEST(CubemapTexelsTest, TexelIndicesInvertTheFaceDirections) {
    // The +x axis meets the middle of its face, u = v = 0.5. With four texels a side that is
    // column 2, row 2, so the index is 2 + 4 * 2 = 10.
    EXPECT_EQ(CubemapTexels::GetTexelIndexFromDirection({1, 0, 0}, 4), 10);
    // On a face edge (a coordinate of exactly 1) the last texel, not past it.
    EXPECT_EQ(CubemapTexels::GetTexelIndexFromDirection({1, -1, -1}, 4), 15);
    // The index is local to the face: the centre of face 5 gives 10 again, with no offset for the
    // faces before it.
    EXPECT_EQ(CubemapTexels::GetTexelIndexFromDirection({0, 0, -1}, 4), 10);
    // Every texel centre of every face comes back to its own index.
    constexpr int32_t size = 8;
    for (int32_t face = 0; face < 6; ++face) {
        for (int32_t i = 0; i < size * size; ++i) {
            // The added half moves the sample from the texel's corner to its centre, away from
            // borders where rounding could tip it into a neighbour. For i = 9 and size 8, column 1
            // and row 1 give u = v = 1.5 / 8 = 0.1875.
            float u = (static_cast<float>(i % size) + 0.5f) / size;
            float v = (static_cast<float>(i / size) + 0.5f) / size;
            core::Vector3 dir = CubemapTexels::DirectionFromCubemapTexel(face, u, v);
            // The face is checked before the index because an index means nothing on the wrong
            // face. The fatal form ends the test at the first bad texel instead of reporting up to
            // 384 of them.
            ASSERT_EQ(CubemapTexels::FindFace(dir), face) << i;
            ASSERT_EQ(CubemapTexels::GetTexelIndexFromDirection(dir, size), i) << face;
        }
    }
    // Faces run from 0 to 5; 6 is the first number past them and yields the zero vector, which
    // callers can tell from a real direction.
    EXPECT_EQ(CubemapTexels::DirectionFromCubemapTexel(6, 0.5f, 0.5f), core::Vector3::Zero());
}

TEST(CubemapTexelsTest, SolidAnglesCoverTheSphereAndPanoramaHelpersMapAsGiven) {
    constexpr int32_t size = 16;
    double total = 0;
    // Sums the texels of one face, in double so that 256 small terms lose little precision. Here u
    // and v are the texel's lower corner, without the half texel used in the round trip above.
    for (int32_t i = 0; i < size * size; ++i)
        total += CubemapTexels::DifferentialSolidAngle(size, static_cast<float>(i % size) / size,
                                                       static_cast<float>(i / size) / size);
    // The six faces are equal by symmetry, so six times one face must give the full sphere, 4π ≈
    // 12.566.
    EXPECT_NEAR(total * 6, 4 * std::numbers::pi, 1e-3);
    // On an 8 by 4 image u = 0.5 is column 4 and v = 0.25 is row 1; rows are stored one after
    // another, giving 12.
    EXPECT_EQ(CubemapTexels::UVtoTextureIndex({0.5f, 0.25f}, 8, 4), 4 + 8 * 1);
    // The alpha drives the strength: at alpha 1 each colour channel is multiplied by
    // log2(14.48538) ≈ 3.86, while the alpha itself passes through unchanged.
    EXPECT_TRUE(Near(
        CubemapTexels::AddSun({1, 0.5f, 0.25f, 1}),
        core::Color(std::log2(14.48538f), 0.5f * std::log2(14.48538f), 0.25f * std::log2(14.48538f), 1)));
    // At alpha 0.01 the colour comes out as zero rather than negative, and the alpha is still
    // kept.
    EXPECT_TRUE(Near(CubemapTexels::AddSun({1, 1, 1, 0.01f}), core::Color(0, 0, 0, 0.01f)));
    // Only y is checked, because at the pole all longitudes meet and x carries no information.
    core::Vector2 up = CubemapTexels::ToRadialCoords({0, 1, 0});
    EXPECT_NEAR(up.y, 1, 1e-5);
}

class ShProjectionTest : public testing::LightingTest {};

TEST_F(ShProjectionTest, AWhiteCubemapProjectsOntoTheConstantBasisAlone) {
    // Directions are taken at the texel corners, so the other coefficients shrink with the texel size.
    auto white = UniformCubemap(128, core::Color::White());
    // A white map is 1 in every direction, so the integral is the sphere's area times the constant
    // basis value. White's alpha is 1 as well, which is why all four channels expect the same
    // number.
    const float expected = 4 * std::numbers::pi_v<float> * 0.2820948f;  // ≈ 3.5449
    Coefficients uniform(9);
    ASSERT_TRUE(CpuProjection::CPU_Project_Uniform_9Coeff(white.get(), uniform));
    EXPECT_TRUE(Near(uniform[0], core::Vector4(expected, expected, expected, expected), 1e-3f));
    for (size_t j = 1; j < 9; ++j) EXPECT_TRUE(Near(uniform[j], core::Vector4(), 0.03f)) << j;

    // A fixed seed makes the random directions repeat from run to run, so the tolerances below
    // cannot fail by chance.
    engine::Random::InitState(5);
    Coefficients sampled(9);
    ASSERT_TRUE(CpuProjection::CPU_Project_MonteCarlo_9Coeff(white.get(), sampled, 20000));
    // The constant term stays exact even with random directions, since each sample adds the same
    // amount. The other terms carry noise of about 4π * 0.282 / √20000 ≈ 0.025, so their tolerance
    // of 0.1 is roughly four deviations.
    EXPECT_TRUE(Near(sampled[0], core::Vector4(expected, expected, expected, expected), 1e-3f));
    for (size_t j = 1; j < 9; ++j) EXPECT_TRUE(Near(sampled[j], core::Vector4(), 0.1f)) << j;
}

TEST_F(ShProjectionTest, ALitFaceLeansTheFirstBandTowardsIt) {
    // The clear colour is zero in all channels, alpha included, so whatever the projection returns
    // comes from the one lit face.
    auto cube = UniformCubemap(64, core::Color::Clear());
    cube->SetPixels(2, std::vector<core::Color>(64 * 64, core::Color(1, 0.5f, 0, 1)));  // +y only
    Coefficients output(9);
    ASSERT_TRUE(CpuProjection::CPU_Project_Uniform_9Coeff(cube.get(), output));
    EXPECT_GT(output[1].x, 0.5f);  // Y1 = y
    // The projection is linear and treats channels separately: green is half of red in the input
    // and stays half in the result, and blue stays exactly zero.
    EXPECT_NEAR(output[1].y, output[1].x * 0.5f, 1e-4);
    EXPECT_EQ(output[1].z, 0);
    // Coefficients 2 and 3 belong to z and x. The +y face is symmetric about both, so they nearly
    // cancel; sampling at texel corners leaves a small rest, hence a bound relative to the y term
    // rather than zero.
    EXPECT_LT(std::abs(output[2].x), output[1].x / 20);
    EXPECT_LT(std::abs(output[3].x), output[1].x / 20);
}

TEST_F(ShProjectionTest, APanoramaOfALightAloneFollowsTheLight) {
    auto lamp = core::MakeRef<engine::GameObject>("lamp")->AddComponent<engine::Light>();
    lamp->GetTransform()->SetForward({0, -1, 0});  // shining down: lights the upper half
    lamp->SetColor(core::Color::White());
    lamp->SetIntensity(1);
    engine::Random::InitState(3);
    Coefficients output(9);
    // There is no cubemap here, so the result holds the black background and the lamp's
    // contribution alone.
    ASSERT_TRUE(CpuProjection::CPU_Project_360Panorama(nullptr, output, 20000, false, {lamp}));
    // Black (alpha 1) everywhere plus y: the constant term carries the alpha, Y1 the light.
    EXPECT_NEAR(output[0].x, 0, 0.05);
    EXPECT_NEAR(output[0].w, 4 * std::numbers::pi * 0.2820948, 0.05);
    // The light enters as the signed y, negative below the horizon: that cancels in the constant
    // term, and the integral of y² over the sphere is 4π / 3, giving about 2.047. Clamping the
    // lower half to zero would halve this value and lift the red constant term above zero.
    EXPECT_NEAR(output[1].x, 4 * std::numbers::pi / 3 * 0.48860252, 0.05);
}

TEST_F(ShProjectionTest, AnOutputOfOtherThanNineEntriesIsRefusedUntouched) {
    auto white = UniformCubemap(8, core::Color::White());
    using Projection = std::function<bool(Coefficients&)>;
    // The wrappers give the five projections one signature so that a single loop can hold them to
    // the same contract. They capture the cubemap by reference, so it has to outlive this list.
    const std::vector<std::pair<const char*, Projection>> projections = {
        {"cpu uniform",
         [&](Coefficients& o) { return CpuProjection::CPU_Project_Uniform_9Coeff(white.get(), o); }},
        {"cpu monte carlo",
         [&](Coefficients& o) { return CpuProjection::CPU_Project_MonteCarlo_9Coeff(white.get(), o, 16); }},
        {"cpu panorama",
         [&](Coefficients& o) { return CpuProjection::CPU_Project_360Panorama(nullptr, o, 16, false, {}); }},
        {"gpu uniform",
         [&](Coefficients& o) { return GpuProjection::GPU_Project_Uniform_9Coeff(white.get(), o); }},
        {"gpu monte carlo",
         [&](Coefficients& o) { return GpuProjection::GPU_Project_MonteCarlo_9Coeff(white.get(), o); }},
    };
    for (const auto& [name, project] : projections) {
        SCOPED_TRACE(name);
        // The log is emptied for each projection; otherwise the second one would be compared
        // against two warnings.
        logs.clear();
        // Sevens differ from the zeros of a default vector, so a projection that cleared the
        // output before refusing it would be caught.
        Coefficients eight(8, core::Vector4(7, 7, 7, 7));
        EXPECT_FALSE(project(eight));
        EXPECT_EQ(eight, Coefficients(8, core::Vector4(7, 7, 7, 7)));
        EXPECT_EQ(logged(engine::LogType::Warning),
                  std::vector<std::string>{"output size must be 9 for 9 coefficients"});
    }
    // The recorder is not reset in the loop, so this covers both shader projections: they refuse
    // before any copy, draw or dispatch.
    EXPECT_TRUE(calls().empty());
}

TEST_F(ShProjectionTest, ANonSquareCubemapIsRefusedByTheUniformProjection) {
    Coefficients output(9);
    // A null cubemap takes the same refusal, and the same message, as one that is not square. The
    // output has nine entries, so the size check cannot be what fails.
    EXPECT_FALSE(CpuProjection::CPU_Project_Uniform_9Coeff(nullptr, output));
    EXPECT_EQ(logged(engine::LogType::Warning), std::vector<std::string>{"input cubemap must be square"});
}

TEST_F(ShProjectionTest, TheUniformKernelsRunPerCoefficientAndReduceUntilOneGroupIsLeft) {
    struct Case {
        int32_t size;
        std::vector<std::string> perCoefficient;  // "%" stands for the coefficient number
    };
    // Each pass divides the side by eight, rounding up, until one group is left. Size 8 needs a
    // single pass; 128 gives 16, then 2, then 1. The reduce passes swap work0 and work1, so none
    // reads the buffer it writes, and row_size and face_size keep the first pass's 16 and 16 * 16.
    const std::vector<Case> cases = {
        {8,
         {"Dispatch Reduce_Uniform sh_% 1x1x1 ceiled_size=1 coeff=% face_size=1 input_size=8 row_size=1 "
          "input_data=sh_faces coefficients=coefficients output_buffer=work0"}},
        {128,
         {"Dispatch Reduce_Uniform sh_% 16x16x1 ceiled_size=16 coeff=% face_size=256 input_size=128 "
          "row_size=16 "
          "input_data=sh_faces coefficients=coefficients output_buffer=work0",
          "Dispatch Reduce_Uniform Reduce 2x2x1 ceiled_size=2 coeff=% face_size=256 input_size=16 "
          "row_size=16 "
          "coefficients=coefficients input_buffer=work0 output_buffer=work1",
          "Dispatch Reduce_Uniform Reduce 1x1x1 ceiled_size=1 coeff=% face_size=256 input_size=2 row_size=16 "
          "coefficients=coefficients input_buffer=work1 output_buffer=work0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Without the reset the second case would also see the calls recorded by the first.
        engine::RenderCalls::ResetForTests();
        auto cube = UniformCubemap(c.size, core::Color::White());
        // Starting from ones shows that the output really is overwritten by what is read back.
        Coefficients output(9, core::Vector4(1, 1, 1, 1));
        ASSERT_TRUE(GpuProjection::GPU_Project_Uniform_9Coeff(cube.get(), output));
        EXPECT_EQ(output, Coefficients(9));  // the recorded kernels compute nothing
        // The six faces are copied once, ahead of all coefficients, not again for each of them.
        std::vector<std::string> expected(6, "CopyTexture uniform -> sh_faces");
        for (int32_t coefficient = 0; coefficient < 9; ++coefficient) {
            // The line is taken by value because the template is needed again, unfilled, for the
            // next coefficient.
            for (std::string line : c.perCoefficient) {
                // The placeholder can occur twice in a line, as in "sh_%" and "coeff=%", so the
                // search repeats until none is left. It ends because the digits put in never
                // contain the mark.
                for (size_t at; (at = line.find('%')) != std::string::npos;)
                    line.replace(at, 1, std::to_string(coefficient));
                expected.push_back(line);
            }
        }
        // The whole sequence is compared in order: 6 + 9 * 1 = 15 calls for size 8 and 6 + 9 * 3 =
        // 33 for size 128.
        EXPECT_EQ(calls(), expected);
    }
}

TEST_F(ShProjectionTest, TheMonteCarloShaderDrawsNinePassesAndReducesOverThreeByThreeGroups) {
    auto cube = UniformCubemap(8, core::Color::White());
    Coefficients output(9, core::Vector4(1, 1, 1, 1));
    ASSERT_TRUE(GpuProjection::GPU_Project_MonteCarlo_9Coeff(cube.get(), output));
    EXPECT_EQ(output, Coefficients(9));
    std::vector<std::string> expected;
    // The nine passes draw into the same target without a source texture, and the single dispatch
    // that follows reads that target, so it must come last.
    for (int pass = 0; pass < 9; ++pass)
        expected.push_back("Blit none -> SphericalHarmonics SH/MonteCarloProject pass " +
                           std::to_string(pass));
    expected.push_back(
        "Dispatch Reduce_MC_1024 Reduce_MC_1024 3x3x1 input_data=SphericalHarmonics "
        "coefficients_buffer=coefficients_buffer");
    EXPECT_EQ(calls(), expected);
}

TEST_F(ShProjectionTest, AMissingComputeShaderIsAWarningNotACrash) {
    // Removing the shader folder under the fixture's root has to precede the projections, so that
    // their shader lookup finds nothing.
    std::filesystem::remove_all(root / "app/Resources/Shaders");
    auto cube = UniformCubemap(8, core::Color::White());
    Coefficients output(9);
    EXPECT_FALSE(GpuProjection::GPU_Project_Uniform_9Coeff(cube.get(), output));
    EXPECT_FALSE(GpuProjection::GPU_Project_MonteCarlo_9Coeff(cube.get(), output));
    EXPECT_EQ(logged(engine::LogType::Warning),
              (std::vector<std::string>{"compute shader Shaders/Reduce_Uniform is missing",
                                        "compute shader Shaders/Reduce_MC_1024 is missing"}));
}

TEST(TextureConversionTest, FormatsMapBothWays) {
    using engine::RenderTextureFormat;
    struct Case {
        RenderTextureFormat render;
        // Empty means that no texture format corresponds; the reverse conversion is then skipped,
        // as there is nothing to convert back.
        std::optional<TextureFormat> texture;
    };
    for (const Case& c :
         {Case{RenderTextureFormat::ARGB32, TextureFormat::RGBA32},
          Case{RenderTextureFormat::ARGBHalf, TextureFormat::RGBAHalf},
          Case{RenderTextureFormat::ARGBFloat, TextureFormat::RGBAFloat},
          Case{RenderTextureFormat::RGB565, TextureFormat::RGB565},
          Case{RenderTextureFormat::RGFloat, TextureFormat::RGFloat},
          Case{RenderTextureFormat::Default, std::nullopt}, Case{RenderTextureFormat::Depth, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.render));
        EXPECT_EQ(TextureConversion::ConvertFormat(c.render), c.texture);
        if (c.texture) {
            EXPECT_EQ(TextureConversion::ConvertRenderFormat(*c.texture), c.render);
        }
    }
}

TEST_F(ShProjectionTest, ACubeRenderTextureIsReadFaceByFaceIntoACubemap) {
    // Each of the three refused textures fails exactly one check: this one is square but not a
    // cube, the next is a cube but 8 by 4, and the last is a square cube left in its default
    // format.
    auto flat = core::MakeRef<engine::RenderTexture>(8, 8, 0, engine::RenderTextureFormat::ARGBHalf);
    EXPECT_FALSE(TextureConversion::RenderTextureToCubemap(flat.get()));
    auto wide = core::MakeRef<engine::RenderTexture>(8, 4, 0, engine::RenderTextureFormat::ARGBHalf);
    wide->SetDimension(engine::TextureDimension::Cube);
    EXPECT_FALSE(TextureConversion::RenderTextureToCubemap(wide.get()));
    auto plain = core::MakeRef<engine::RenderTexture>(8, 8);
    plain->SetDimension(engine::TextureDimension::Cube);
    EXPECT_FALSE(TextureConversion::RenderTextureToCubemap(plain.get()));
    EXPECT_EQ(logged(engine::LogType::Warning),
              (std::vector<std::string>{"Input render texture dimension must be cube",
                                        "Input render texture must be square",
                                        "Input render texture format has no texture format"}));
    auto live = core::MakeRef<engine::RenderTexture>(8, 8, 0, engine::RenderTextureFormat::ARGBHalf);
    live->SetName("probe");
    live->SetDimension(engine::TextureDimension::Cube);
    core::Ref<engine::Cubemap> cube = TextureConversion::RenderTextureToCubemap(live.get());
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->Width(), 8);
    EXPECT_EQ(cube->Format(), engine::RenderTextureFormat::ARGBHalf);
    // The pixels are applied once after all faces are set, not once per face.
    EXPECT_EQ(cube->ApplyCount(), 1);
    // One readback per face, from mip 0 and through the shared tmp_face texture; the last one is
    // face 5.
    EXPECT_EQ(calls().size(), 6u);
    EXPECT_EQ(calls().back(), "ReadPixels probe face 5 mip 0 -> tmp_face");
}

TEST(SphericalHarmonicsBasisTest, TheNineFunctionsAtOneDirection) {
    // The direction has unit length, 0.2304 + 0.36 + 0.4096 = 1, and three different components,
    // so a basis function that mixed up two axes would give a different value.
    const core::Vector3 d{0.48f, 0.6f, 0.64f};
    // The order is the contract between the projections and their readers: the constant, then y,
    // z, x, then xy, yz, 3z² - 1, xz and x² - y². Entry 6, for instance, is 0.31539157 * (1.2288 -
    // 1) ≈ 0.0722.
    const std::vector<float> expected = {0.2820948f,
                                         0.48860252f * 0.6f,
                                         0.48860252f * 0.64f,
                                         0.48860252f * 0.48f,
                                         1.0925485f * 0.48f * 0.6f,
                                         1.0925485f * 0.6f * 0.64f,
                                         0.31539157f * (3 * 0.64f * 0.64f - 1),
                                         1.0925485f * 0.48f * 0.64f,
                                         0.54627424f * (0.48f * 0.48f - 0.6f * 0.6f)};
    for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(SphericalHarmonicsBasis::Eval[i](d), expected[i]) << i;
}

}  // namespace
}  // namespace tarvix::world
