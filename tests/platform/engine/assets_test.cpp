// Asset objects: textures from PNG and JPEG, sprites, materials, audio clips from WAV and Ogg, built-in
// texture resources, and unloading one asset or every unused one.
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>

#include "platform/core/Exception.hpp"
#include "platform/engine/AsyncOperation.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/assets/AnimationClip.hpp"
#include "platform/engine/assets/AudioClip.hpp"
#include "platform/engine/assets/Material.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "services_fixture.hpp"
#include "support/MediaSamples.hpp"

namespace tarvix::engine::test {
namespace {

using core::Color32;

// Encodes rows given top row first, as image files store them.
std::string Encode(int width, int height, const std::vector<uint8_t>& rgba, bool jpeg) {
    // Both encoders take four bytes a pixel, so rgba must hold width * height * 4 of them. The
    // result is a string rather than a vector so that the tests can cut it with substr, list it
    // beside text literals and hand it to folder.Write.
    std::vector<uint8_t> bytes = jpeg ? EncodeJpeg(width, height, rgba) : EncodePng(width, height, rgba);
    return std::string(bytes.begin(), bytes.end());
}

// Makes a view, not a copy, so the string must outlive the span. Passing Bytes(Encode(...))
// straight into a call works because the temporary string lives until the end of that full
// expression; a span kept in a variable from such a temporary would dangle.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Top row red, green; bottom row blue, white half transparent.
const std::vector<uint8_t> kPixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};

using AssetTest = ServicesTest;

// The files store the top row first while GetPixel counts y from the bottom, so decoding has to
// flip the rows. Pixel (0, 0) is therefore the third pixel of kPixels, blue, and (0, 1) is the
// first, red. Both rows are checked, since a missing flip would swap them.
TEST_F(AssetTest, TexturesDecodePngAndJpegWithTheBottomRowFirst) {
    auto png = Texture2D::Decode(Bytes(Encode(2, 2, kPixels, false)), "icon");
    EXPECT_EQ(png->Width(), 2);
    EXPECT_EQ(png->Height(), 2);
    EXPECT_EQ(png->GetPixel(0, 0), Color32(0, 0, 255, 255));
    EXPECT_EQ(png->GetPixel(1, 0), Color32(255, 255, 255, 128));
    EXPECT_EQ(png->GetPixel(0, 1), Color32(255, 0, 0, 255));
    // A flat grey image, because JPEG is lossy: with no edges the decoded value stays near 128 and
    // a tolerance of 3 is enough. PNG is lossless, which is why the pixels above are compared
    // exactly.
    std::vector<uint8_t> grey(8 * 4 * 4, 128);
    auto jpeg = Texture2D::Decode(Bytes(Encode(8, 4, grey, true)));
    EXPECT_EQ(jpeg->Width(), 8);
    EXPECT_EQ(jpeg->Height(), 4);
    EXPECT_NEAR(jpeg->GetPixel(3, 2).r, 128, 3);
    // Columns of a 2 wide texture run from 0 to 1, so x = 2 is the first one out of range.
    EXPECT_THROW(png->GetPixel(2, 0), core::Exception);
}

// The two entry points report the same bad bytes differently: LoadImage returns false and keeps
// the texture, while Decode, which has no texture to keep, throws.
TEST_F(AssetTest, BadImageBytesFailClearlyAndLeaveTheTextureAsItWas) {
    auto texture = core::MakeRef<Texture2D>(3, 1);
    // No bytes, bytes with no image signature, and a PNG cut after 40 bytes. The signature and
    // header chunk of a PNG take 8 + 25 = 33 bytes, so the last one still announces a 2 x 2 image
    // but lacks its pixels. The texture starts 3 wide so that a size taken over too early would
    // show as 2.
    for (const std::string& bad :
         {std::string(), std::string("not an image"), Encode(2, 2, kPixels, false).substr(0, 40)}) {
        EXPECT_FALSE(texture->LoadImage(Bytes(bad)));
        EXPECT_EQ(texture->Width(), 3);
        EXPECT_THROW(Texture2D::Decode(Bytes(bad)), core::Exception);
    }
    // The same object must still accept a good image after the failed ones, and takes its size
    // from it.
    EXPECT_TRUE(texture->LoadImage(Bytes(Encode(2, 2, kPixels, false))));
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_THROW(core::MakeRef<Texture2D>(0, 4), core::Exception);
}

// A rectangle must lie wholly within the texture. The first ends at x = 32 of 64; the refused one
// starts at 40 and would end at 40 + 32 = 72.
TEST_F(AssetTest, SpritesCutRectanglesInsideTheirTexture) {
    auto texture = core::MakeRef<Texture2D>(64, 32);
    auto sprite = Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0}, "half");
    EXPECT_EQ(sprite->GetTexture(), texture.get());
    EXPECT_EQ(sprite->GetRect().width, 32);
    EXPECT_THROW(Sprite::Create(texture, {40, 0, 32, 32}), core::Exception);
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0, 1, 1}), core::Exception);
}

// Copying a material copies its values but shares what it refers to. The float changed after the
// copy stays 0.25 in the copy, while the main texture is the same object in both. Shader::Find
// gives the same shader object for the same name.
TEST_F(AssetTest, MaterialsKeepNamedValuesAndCopies) {
    auto material = core::MakeRef<Material>(Shader::Find("UI/Default"));
    EXPECT_EQ(Shader::Find("UI/Default").get(), material->GetShader());
    EXPECT_EQ(material->Color(), core::Color(1, 1, 1, 1));
    material->SetFloat("_Cutoff", 0.25f);
    material->SetColor(core::Color(1, 0, 0, 1));
    auto texture = core::MakeRef<Texture2D>(1, 1);
    material->SetMainTexture(texture);
    auto copy = core::MakeRef<Material>(*material);
    material->SetFloat("_Cutoff", 0.75f);
    EXPECT_EQ(copy->GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(copy->MainTexture(), texture.get());
    EXPECT_TRUE(copy->HasProperty("_Color"));
    EXPECT_FALSE(copy->HasProperty("_Other"));
}

// The original is changed after the copy in its keywords and stencil, so state shared between the
// two would show up in the copy's checks.
TEST_F(AssetTest, MaterialsKeepVectorsKeywordsAndStencilValuesThroughCopies) {
    auto material = core::MakeRef<Material>(Shader::Find("UI/Default"));
    EXPECT_EQ(material->ShaderName(), "UI/Default");
    EXPECT_EQ(core::MakeRef<Material>(nullptr)->ShaderName(), "");
    EXPECT_EQ(material->GetVector("_Offset"), core::Vector4());
    material->SetVector("_Offset", {1, 2, 3, 4});
    // SOFT is enabled first and twice, yet the copy lists CLIP, SOFT: the keywords come back
    // sorted and without duplicates.
    material->EnableKeyword("SOFT");
    material->EnableKeyword("CLIP");
    material->EnableKeyword("SOFT");
    StencilState stencil{.enabled = true,
                         .reference = 3,
                         .compare = StencilCompare::Equal,
                         .operation = StencilOperation::Replace,
                         .readMask = 1,
                         .writeMask = 3};
    material->SetStencil(stencil);
    auto copy = core::MakeRef<Material>(*material);
    material->DisableKeyword("SOFT");
    material->SetStencil({});
    // Disabling a keyword that was never enabled must be accepted without an exception.
    material->DisableKeyword("NEVER_ON");
    EXPECT_EQ(copy->GetVector("_Offset"), core::Vector4(1, 2, 3, 4));
    EXPECT_TRUE(copy->HasProperty("_Offset"));
    EXPECT_EQ(copy->ShaderKeywords(), (std::vector<std::string>{"CLIP", "SOFT"}));
    EXPECT_FALSE(material->IsKeywordEnabled("SOFT"));
    EXPECT_EQ(copy->Stencil(), stencil);
    EXPECT_FALSE(material->Stencil().enabled);
}

TEST_F(AssetTest, TexturePixelsAndSpriteBordersAreChecked) {
    auto texture = core::MakeRef<Texture2D>(4, 2);
    texture->SetPixel(3, 1, core::Color32(1, 2, 3, 4));
    EXPECT_EQ(texture->GetPixel(3, 1), core::Color32(1, 2, 3, 4));
    EXPECT_THROW(texture->SetPixel(4, 0, {}), core::Exception);
    // A resize needs exactly width * height pixels: 2 x 2 wants 4 and gets 3. Arguments have to be
    // checked before the texture is touched, as the width check below relies on the old size.
    EXPECT_THROW(texture->Resize(2, 2, std::vector<core::Color32>(3)), core::Exception);
    EXPECT_THROW(texture->Resize(0, 2, {}), core::Exception);
    EXPECT_EQ(texture->Width(), 4);  // a refused resize changes nothing
    texture->Resize(1, 3, std::vector<core::Color32>(3, core::Color32(9, 9, 9, 9)));
    EXPECT_EQ(texture->Height(), 3);
    EXPECT_EQ(texture->GetPixel(0, 2), core::Color32(9, 9, 9, 9));
    // The rectangle is 10 wide and 8 high, and the border has to fit that rectangle, not the 16 x
    // 16 texture.
    auto sprite = Sprite::Create(core::MakeRef<Texture2D>(16, 16), {0, 0, 10, 8});
    sprite->SetBorder({2, 1, 3, 4});
    EXPECT_EQ(sprite->Border(), core::Vector4(2, 1, 3, 4));
    // The first and third border values share the width: 2 + 3 = 5 fits into 10, but 6 + 5 = 11
    // does not. Negative values are refused too, and a refused border leaves the earlier one in
    // place.
    EXPECT_THROW(sprite->SetBorder({6, 0, 5, 0}), core::Exception);
    EXPECT_THROW(sprite->SetBorder({-1, 0, 0, 0}), core::Exception);
    EXPECT_EQ(sprite->Border(), core::Vector4(2, 1, 3, 4));
}

// A RIFF WAVE file of one format chunk and one data chunk.
std::string Wav(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    // RIFF numbers are little-endian, so the low byte goes first: 8000 is 0x1F40 and is written as
    // 40 1F 00 00. Shifting by hand keeps this independent of the machine's byte order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // These fields add up to 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, the chunk size written below. For
    // 44100 Hz stereo at 16 bits the byte rate is 44100 * 2 * 16 / 8 = 176400 and a frame takes 4
    // bytes.
    std::string fmt = u16(encoding) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                      u16(static_cast<uint16_t>(channels * bits / 8)) + u16(bits);
    // The RIFF size counts what follows it, so it leaves out the 8 bytes of the tag and the size
    // itself. A file comes to 44 bytes plus its data.
    std::string body =
        "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(uint32_t(data.size())) + data;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

// The samples field counts per channel: 8 bytes of 16-bit stereo are 4 bytes a frame, hence 2
// samples. The first field is the value expected after conversion to float.
struct WavCase {
    const char* name;
    std::string bytes;
    int32_t samples, channels, frequency;
    float first;  // first sample value
};

// Joins the services fixture to the parameter interface, so each WavCase runs as its own test with
// a fresh fixture.
class WavTest : public ServicesTest, public ::testing::WithParamInterface<WavCase> {};

TEST_P(WavTest, DecodesLengthChannelsFrequencyAndSamples) {
    const WavCase& c = GetParam();
    auto clip = AudioClip::FromWav(Bytes(c.bytes), c.name);
    EXPECT_EQ(clip->Samples(), c.samples);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_FLOAT_EQ(clip->Length(), float(c.samples) / float(c.frequency));
    EXPECT_NEAR(clip->Data().front(), c.first, 1e-4);
}

// Lives at namespace scope so that the float case below can take its raw bytes. It is not const
// because reinterpret_cast to char* may not drop a const.
float kHalf = 0.5f;
// Expected first values by hand: unsigned 8-bit is centred on 128, so 0xC0 gives (192 - 128) / 128
// = 0.5; the 16-bit bytes 00 C0 are 0xC000 = -16384, and -16384 / 32768 = -0.5; the float case
// passes its value through.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavTest,
    ::testing::Values(
        WavCase{"u8mono", Wav(1, 1, 8000, 8, std::string{char(0xC0), char(0x80), char(0x40), char(0)}), 4, 1,
                8000, 0.5f},
        WavCase{"s16stereo", Wav(1, 2, 44100, 16, std::string{0, char(0xC0), 0, 0x40, 0, 0, 0, 0}), 2, 2,
                44100, -0.5f},
        WavCase{"f32mono", Wav(3, 1, 22050, 32, std::string(reinterpret_cast<char*>(&kHalf), 4)), 1, 1, 22050,
                0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetTest, BadAudioBytesFailWithTheReason) {
    struct Bad {
        std::string bytes;
        const char* reason;
    };
    // A valid 48-byte file, 44 of headers and 4 of data. Two bytes fewer leave the data chunk
    // claiming more than there is; the first 36 bytes hold the RIFF header (12) and the format
    // chunk (24) and stop just before the data chunk.
    std::string good = Wav(1, 1, 8000, 16, std::string(4, 0));
    for (const Bad& bad :
         {Bad{"", "no RIFF WAVE header"}, Bad{good.substr(0, good.size() - 2), "runs past the end"},
          Bad{Wav(1, 1, 8000, 12, std::string(4, 0)), "only PCM"},
          Bad{Wav(1, 0, 8000, 16, std::string(4, 0)), "no channels"},
          Bad{good.substr(0, 36), "no data chunk"}}) {
        try {
            AudioClip::FromWav(Bytes(bad.bytes));
            // Reached only if nothing was thrown; without it a bad file that decoded would pass
            // unnoticed.
            ADD_FAILURE() << bad.reason;
        } catch (const core::Exception& failure) {
            EXPECT_THAT(failure.Message(), ::testing::HasSubstr(bad.reason));
        }
    }
    // First a wrong signature, then the right Ogg signature followed by junk, so that the failure
    // has to come from deeper in the decoder.
    EXPECT_THROW(AudioClip::FromOggVorbis(Bytes("RIFF")), core::Exception);
    EXPECT_THROW(AudioClip::FromOggVorbis(Bytes(std::string("OggS") + std::string(60, '\1'))),
                 core::Exception);
}

TEST_F(AssetTest, TexturesLoadFromTheBuiltInResourcesButNotThroughLinksOutside) {
    folder.Write("app/Resources/ui/icon.png", Encode(2, 2, kPixels, false));
    folder.Write("secret/outside.png", Encode(2, 2, kPixels, false));
    // Three links: a file link and a directory link that lead out of app/Resources, and one that
    // stays inside. The decision must follow from where a path ends up, since all three look like
    // ordinary resource names.
    std::filesystem::create_symlink(folder.Path() / "secret/outside.png",
                                    folder.Path() / "app/Resources/ui/leak.png");
    std::filesystem::create_symlink(folder.Path() / "secret", folder.Path() / "app/Resources/dir");
    std::filesystem::create_symlink(folder.Path() / "app/Resources/ui/icon.png",
                                    folder.Path() / "app/Resources/ui/alias.png");
    LogRecorder log;
    auto icon = Resources::Load<Texture2D>("ui/icon");
    ASSERT_NE(icon, nullptr);
    // The name is the last part of the resource path, without folder or extension.
    EXPECT_EQ(icon->Name(), "icon");
    EXPECT_NE(Resources::Load<Texture2D>("ui/alias"), nullptr);  // a link that stays inside is fine
    EXPECT_EQ(Resources::Load<Texture2D>("ui/leak"), nullptr);
    EXPECT_EQ(Resources::Load<Texture2D>("dir/outside"), nullptr);
    // Exactly two errors, one for each refused load; the loads of icon and alias must log none.
    EXPECT_THAT(log.Texts(LogType::Error),
                ::testing::ElementsAre(::testing::HasSubstr("outside the resource folder"),
                                       ::testing::HasSubstr("outside the resource folder")));
}

TEST_F(AssetTest, UnloadFreesOneAssetAndUnusedAssetsGoInTheNextFrame) {
    auto held = core::MakeRef<Texture2D>(4, 4, "held");
    core::Ref<Texture2D> inMaterial = core::MakeRef<Texture2D>(4, 4, "in material");
    // The material's own reference is dropped at the end of this statement, yet it stays a live
    // asset until the unused ones are unloaded.
    core::MakeRef<Material>(Shader::Find("Plain"))->SetMainTexture(inMaterial);
    inMaterial = nullptr;  // now only the unheld material holds it
    core::MakeRef<AnimationClip>("walk", 1.5f);
    // Taken after the assets are made, so the check below compares a difference and does not
    // depend on what else is alive.
    int32_t before = Asset::LiveCount();
    // The call only schedules the work: nothing is freed and the operation is not done until the
    // next frame runs.
    core::Ref<AsyncOperation> unload = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(unload->IsDone());
    EXPECT_EQ(Asset::LiveCount(), before);
    Step();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(Asset::LiveCount(), before - 3);  // the material, then its texture, and the clip
    EXPECT_FALSE(held->IsDestroyed());
    // Unloading by hand works even though held still refers to the texture. The object remains as
    // a destroyed shell whose pixels are gone, so the reference stays valid to ask.
    Resources::UnloadAsset(held.get());
    EXPECT_TRUE(held->IsDestroyed());
    EXPECT_TRUE(held->Pixels().empty());
    auto object = core::MakeRef<GameObject>("not an asset");
    EXPECT_THROW(Resources::UnloadAsset(object.get()), core::Exception);
}

}  // namespace
}  // namespace tarvix::engine::test
