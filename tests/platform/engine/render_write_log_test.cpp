// The shared write log of global and material shader writes: entry texts, order, filters and the two
// frames it keeps.
#include <gmock/gmock.h>

#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "platform/engine/assets/Shader.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ShaderWriteLogTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ShaderGlobals::ResetForTests();
        Step();
        sky = core::MakeRef<Material>(Shader::Find("Scene/Sky"));
        sky->SetName("DaySky");
    }

    void TearDown() override {
        ShaderGlobals::ResetForTests();
        SceneTest::TearDown();
    }

    // A frame's writes the filter lets through, as "<name> <value>".
    static std::vector<std::string> Texts(ShaderWriteFilter filter, int64_t frame = Time::FrameCount()) {
        std::vector<std::string> texts;
        for (const ShaderGlobalWrite& write : ShaderGlobals::FrameWrites(frame, filter))
            texts.push_back(write.name + " " + write.value);
        return texts;
    }

    core::Ref<Material> sky;
};

TEST_F(ShaderWriteLogTest, MaterialWritesOfEveryKindJoinTheGlobalOnesInOrder) {
    auto stars = core::MakeRef<RenderTexture>(4, 4);
    stars->SetName("stars");
    ShaderGlobals::SetFloat("FrameTime", 1.5f);
    sky->SetColor("_TintColor", {1, 0.5f, 0.25f, 1});
    sky->SetFloat(Shader::PropertyToID("_Exposure"), 0.75f);
    ShaderGlobals::EnableKeyword("RAIN_ENABLE");
    sky->SetVector("_Tex_ST", {2, 2, 0, 0.5f});
    sky->SetMainTexture(stars);
    sky->SetTexture("_AlphaTex", nullptr);
    sky->EnableKeyword("_FADEPHY_ON");
    sky->DisableKeyword("_FADEPHY_ON");
    sky->SetColor({0, 0, 0, 1});
    sky->SetFloat(-7, 1);  // an id PropertyToID never gave writes nothing
    ShaderGlobals::SetVector("_SunDirect", {0, -1, 0, 0.9f});

    EXPECT_THAT(Texts(ShaderWriteFilter::All),
                ElementsAre("FrameTime float 1.5", "DaySky._TintColor color (1, 0.5, 0.25, 1)",
                            "DaySky._Exposure float 0.75", "RAIN_ENABLE keyword on",
                            "DaySky._Tex_ST vector (2, 2, 0, 0.5)", "DaySky._MainTex texture stars",
                            "DaySky._AlphaTex texture none", "DaySky._FADEPHY_ON keyword on",
                            "DaySky._FADEPHY_ON keyword off", "DaySky._Color color (0, 0, 0, 1)",
                            "_SunDirect vector (0, -1, 0, 0.9)"));
    EXPECT_THAT(
        Texts(ShaderWriteFilter::Globals),
        ElementsAre("FrameTime float 1.5", "RAIN_ENABLE keyword on", "_SunDirect vector (0, -1, 0, 0.9)"));
    EXPECT_EQ(Texts(ShaderWriteFilter::Materials).size(), 8u);
    // The plain read is the global one, which the golden logs of global writes rely on.
    EXPECT_EQ(ShaderGlobals::FrameWrites(Time::FrameCount()),
              ShaderGlobals::FrameWrites(Time::FrameCount(), ShaderWriteFilter::Globals));
    EXPECT_EQ(ShaderGlobals::FrameWrites(Time::FrameCount(), ShaderWriteFilter::Materials)[0],
              (ShaderGlobalWrite{Time::FrameCount(), "DaySky._TintColor", "color (1, 0.5, 0.25, 1)",
                                 ShaderWriteSource::Material}));
    EXPECT_EQ(sky->GetFloat("_Exposure"), 0.75f);  // the writes still land in the material
    EXPECT_FALSE(sky->IsKeywordEnabled("_FADEPHY_ON"));
}

TEST_F(ShaderWriteLogTest, TheLogKeepsExactlyTheCurrentAndThePreviousFrame) {
    int64_t first = Time::FrameCount();
    for (int i = 0; i < 3; ++i) sky->SetFloat("_Blend", static_cast<float>(i));
    Step();
    ShaderGlobals::SetFloat("FrameTime", 1);
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first),
                ElementsAre("DaySky._Blend float 0", "DaySky._Blend float 1", "DaySky._Blend float 2"));
    Step();
    // This frame reuses the first frame's entries: their spares must not show.
    sky->SetFloat("_Blend", 9);
    EXPECT_THAT(Texts(ShaderWriteFilter::All), ElementsAre("DaySky._Blend float 9"));
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first + 1), ElementsAre("FrameTime float 1"));
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first), IsEmpty());

    Step();
    Step();  // two frames on, with no write since, the older frame already reads as empty
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first + 2), IsEmpty());
    sky->EnableKeyword("_FOG_ON");
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first + 3), IsEmpty());
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first + 2), IsEmpty());
    EXPECT_THAT(Texts(ShaderWriteFilter::All), ElementsAre("DaySky._FOG_ON keyword on"));
    EXPECT_THAT(Texts(ShaderWriteFilter::All, first + 5), IsEmpty());  // a frame still to come
}

}  // namespace
}  // namespace tarvix::engine::test
