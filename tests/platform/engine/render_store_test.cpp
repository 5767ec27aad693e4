// The global shader store and its per-frame write log, shader property ids, and the temporary
// render-texture pool's balance.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;
using Writes = std::vector<ShaderGlobalWrite>;

using ShaderStoreTest = SceneTest;

TEST_F(ShaderStoreTest, TheStoreKeepsTheLastValueAndTheLogEveryWriteOfItsFrameInOrder) {
    Step();
    // The number is kept because the log is asked for this frame again after later steps.
    int64_t frame = Time::FrameCount();
    ShaderGlobals::SetFloat("FrameTime", 1.5f);
    ShaderGlobals::EnableKeyword("SHADOW_ON");
    ShaderGlobals::SetVector("VirtualDirectLight0", {0, 0, -1, 0});
    ShaderGlobals::SetFloat("FrameTime", 2);  // the last write in a frame wins
    ShaderGlobals::SetColor("_Brightness", {1, 0.5f, 0.25f, 1});
    ShaderGlobals::DisableKeyword("SHADOW_ON");
    EXPECT_EQ(ShaderGlobals::GetFloat("FrameTime"), 2);
    EXPECT_EQ(ShaderGlobals::GetVector("VirtualDirectLight0"), core::Vector4(0, 0, -1, 0));
    EXPECT_EQ(ShaderGlobals::GetColor("_Brightness"), core::Color(1, 0.5f, 0.25f, 1));
    EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("SHADOW_ON"));
    // The log has six entries for six writes, so the replaced 1.5 and the keyword's first switch
    // are both still there, although the store holds just the final values.
    EXPECT_EQ(ShaderGlobals::FrameWrites(frame),
              (Writes{{frame, "FrameTime", "float 1.5"},
                      {frame, "SHADOW_ON", "keyword on"},
                      {frame, "VirtualDirectLight0", "vector (0, 0, -1, 0)"},
                      {frame, "FrameTime", "float 2"},
                      {frame, "_Brightness", "color (1, 0.5, 0.25, 1)"},
                      {frame, "SHADOW_ON", "keyword off"}}));

    Step();
    ShaderGlobals::EnableKeyword("RAIN_ENABLE");
    EXPECT_EQ(ShaderGlobals::FrameWrites(frame + 1), (Writes{{frame + 1, "RAIN_ENABLE", "keyword on"}}));
    EXPECT_EQ(ShaderGlobals::FrameWrites(frame).size(), 6u);  // the previous frame is still kept
    Step();
    ShaderGlobals::SetFloat("FrameTime", 3);
    // Two steps after the first frame, this write pushes that frame's entries out of the log.
    EXPECT_TRUE(ShaderGlobals::FrameWrites(frame).empty());  // older frames are dropped
    EXPECT_EQ(ShaderGlobals::GetFloat("FrameTime"), 3);
    // The store outlives the log: this keyword was switched on in the previous frame and is still
    // enabled. SHADOW_ON is missing because it was disabled in the first frame.
    EXPECT_THAT(ShaderGlobals::EnabledKeywords(), ElementsAre("RAIN_ENABLE"));
}

TEST_F(ShaderStoreTest, AReadOfAnotherKindOrAnUnsetNameGivesTheDefault) {
    ShaderGlobals::SetFloat("_bias", 0.5f);
    auto texture = core::MakeRef<RenderTexture>(4, 4);
    texture->SetName("ShadowMap depthTexture");
    ShaderGlobals::SetTexture("_ShadowMap", texture);
    // The name holds a float, and a read of another kind does not convert it. A vector read gives
    // zeros and a matrix read gives the identity.
    EXPECT_EQ(ShaderGlobals::GetVector("_bias"), core::Vector4());
    EXPECT_EQ(ShaderGlobals::GetMatrix("_bias"), core::Matrix4x4::Identity());
    ShaderGlobals::SetMatrix("shadow_projector", core::Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(ShaderGlobals::GetMatrix("shadow_projector"), core::Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(ShaderGlobals::GetFloat("unset"), 0);
    EXPECT_EQ(ShaderGlobals::GetTexture("_ShadowMap"), texture.get());
    // Setting null is a write like any other: the name still counts as having a value, and the log
    // gets a "texture none" entry.
    ShaderGlobals::SetTexture("_ShadowMap", nullptr);
    EXPECT_EQ(ShaderGlobals::GetTexture("_ShadowMap"), nullptr);
    EXPECT_TRUE(ShaderGlobals::HasValue("_ShadowMap"));
    std::vector<ShaderGlobalWrite> writes = ShaderGlobals::FrameWrites(Time::FrameCount());
    // The four writes are the float, the texture, the matrix and the null texture. The reads in
    // between add no entries.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[1].value, "texture ShadowMap depthTexture");
    // The matrix is written column by column, so the translation 1, 2, 3 stands in the last four
    // numbers, ahead of the closing 1.
    EXPECT_EQ(writes[2].value, "matrix (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1)");
    EXPECT_EQ(writes[3].value, "texture none");
}

TEST_F(ShaderStoreTest, PropertyIdsAreStableAndDistinctAndWarmUpsAreCounted) {
    int32_t distance = Shader::PropertyToID("_Distance");
    int32_t power = Shader::PropertyToID("_Power");
    // Ids are positive, which leaves 0 free to mean no property; its name reads as empty below.
    EXPECT_GT(distance, 0);
    EXPECT_NE(distance, power);
    EXPECT_EQ(Shader::PropertyToID("_Distance"), distance);
    EXPECT_EQ(Shader::PropertyName(power), "_Power");
    EXPECT_EQ(Shader::PropertyName(0), "");
    EXPECT_TRUE(Shader::Find("Hidden/Bloom")->IsSupported());
    Shader::WarmupAllShaders();
    // The count is 1 after a single warm-up, so this relies on the counter being at zero when the
    // test starts.
    EXPECT_EQ(Shader::WarmupCount(), 1);
}

using RenderTexturePoolTest = SceneTest;

TEST_F(RenderTexturePoolTest, TemporariesBalanceAndComeBackByFormatWithTheirSettingsReset) {
    // The name and dimension changed on this texture must not reach whoever gets it from the pool
    // next.
    auto shadow = RenderTexture::GetTemporary(1024, 1024, 0, RenderTextureFormat::RGB565);
    shadow->SetName("ShadowCameraTexture");
    shadow->SetDimension(TextureDimension::Cube);
    auto other = RenderTexture::GetTemporary(1024, 1024, 0);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 2);
    EXPECT_NE(shadow, other);
    EXPECT_EQ(other->Format(), RenderTextureFormat::Default);

    RenderTexture::ReleaseTemporary(shadow.get());
    RenderTexture::ReleaseTemporary(shadow.get());  // a second release changes nothing
    EXPECT_EQ(RenderTexture::OutstandingCount(), 1);
    EXPECT_EQ(RenderTexture::PooledCount(), 1);
    // The pooled texture has the right size but another format, so a new one is made. The result
    // is dropped here without a release, so it goes on counting as outstanding.
    EXPECT_NE(RenderTexture::GetTemporary(1024, 1024, 0, RenderTextureFormat::ARGB32), shadow);

    auto again = RenderTexture::GetTemporary(1024, 1024, 0, RenderTextureFormat::RGB565);
    // With size and format both matching, the pool hands back the same object, its name and
    // dimension reset.
    EXPECT_EQ(again, shadow);
    EXPECT_EQ(again->Name(), "");
    EXPECT_EQ(again->Dimension(), TextureDimension::Tex2D);
    // The three still out are other, the ARGB32 texture that was never released, and again.
    EXPECT_EQ(RenderTexture::OutstandingCount(), 3);

    auto owned = core::MakeRef<RenderTexture>(8, 8);
    RenderTexture::ReleaseTemporary(owned.get());  // not from the pool: ignored
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 3);
    // The one pooled texture was handed out again, and neither ignored release added to the pool.
    EXPECT_EQ(RenderTexture::PooledCount(), 0);
    // A width of 0 is refused before anything is handed out, so the outstanding count stays at 3.
    EXPECT_THROW(RenderTexture::GetTemporary(0, 4), core::Exception);
    EXPECT_EQ(RenderTexture::OutstandingCount(), 3);
}

}  // namespace
}  // namespace tarvix::engine::test
