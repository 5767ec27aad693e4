/*
 * Builds bundles in memory with BundleWriter, opens them through AssetBundle from a file, from
 * memory or by a polled request, and checks what can be loaded from them. Most of the tests share
 * SampleBundle, whose order of entries decides the order and counts they expect. An open bundle is
 * also visible globally, in the list of loaded bundles and through its scenes in SceneManager, so
 * the fixture closes whatever is left open after a test. Files go to a temporary folder that lasts
 * for one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../scene_fixture.hpp"
#include "../support/MediaSamples.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/TextAsset.hpp"
#include "platform/engine/assets/AnimationClip.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/engine/assets/Texture2D.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"
#include "platform/engine/bundles/AssetBundleRequest.hpp"

namespace tarvix::engine::test {
namespace {

namespace fs = std::filesystem;

// A 4 x 2 PNG image.
std::vector<uint8_t> Png() { return EncodePng(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200)); }

// Seven entries: six assets and one scene, which loading assets does not count. The atlas has to
// be added before its sprites, because they pass on the number that Add returned for it. The name
// hero appears twice under different kinds on purpose.
std::vector<uint8_t> SampleBundle() {
    BundleWriter writer;
    writer.Add("readme", AssetKind::Text, std::string_view("hello"));
    writer.Add("hero", AssetKind::Template, std::string_view("object Hero\n"));
    uint32_t atlas = writer.Add("atlas", AssetKind::Texture, Png());
    writer.Add("icon_a", AssetKind::Sprite, std::string_view("0 0 2 2"), atlas);
    writer.Add("icon_b", AssetKind::Sprite, std::string_view(""), atlas);
    writer.Add("town_s", AssetKind::Scene, std::string_view("object TownRoot\n"));
    writer.Add("hero", AssetKind::AnimationClip, std::string_view("CLIP"));
    return writer.Finish();
}

class BundleTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("tarvix_bundle_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Some tests leave their bundle open. Closing it here matters to later tests, one of which
        // expects the list of loaded bundles to be empty.
        for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles()) bundle->Unload(false);
        fs::remove_all(dir);
        SceneTest::TearDown();
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement and the
    // returned path can be opened at once. Writing a name again replaces the file, which the
    // damage cases rely on.
    fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    fs::path dir;
};

TEST_F(BundleTest, LoadsByNameKindAllOfAKindAndWithSubAssets) {
    core::Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(Write("ui.bundle", SampleBundle()));
    ASSERT_TRUE(bundle);

    auto text = bundle->LoadAsset("readme", AssetKind::Text);
    ASSERT_TRUE(text);
    EXPECT_EQ(static_cast<TextAsset*>(text.get())->Text(), "hello");
    // The same name under two kinds: the kind decides.
    auto hero = bundle->LoadAsset("hero", AssetKind::Template);
    ASSERT_TRUE(hero && hero->GetType().Is(ObjectTemplate::StaticType()));
    auto clip = bundle->LoadAsset("hero", AssetKind::AnimationClip);
    ASSERT_TRUE(clip && clip->GetType().Is(AnimationClip::StaticType()));
    // An asset loads once.
    EXPECT_EQ(bundle->LoadAsset("readme").get(), text.get());
    // A name that exists under another kind is a miss, not a fallback to what is there.
    EXPECT_FALSE(bundle->LoadAsset("readme", AssetKind::Font));
    EXPECT_FALSE(bundle->LoadAsset("missing"));
    EXPECT_FALSE(bundle->LoadAsset("town_s")) << "scenes are not assets";

    auto sprites = bundle->LoadAllAssets(AssetKind::Sprite);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->Name(), "icon_a");
    EXPECT_EQ(sprites[1]->Name(), "icon_b");
    auto* a = static_cast<Sprite*>(sprites[0].get());
    auto* b = static_cast<Sprite*>(sprites[1].get());
    EXPECT_EQ(a->GetRect().width, 2.0f);
    EXPECT_EQ(b->GetRect().width, 4.0f) << "no rectangle: the whole texture";
    // Loading a sprite brings in its texture as the same object that a direct load of the atlas
    // gives, so the sprites share one texture.
    EXPECT_EQ(a->GetTexture(), bundle->LoadAsset("atlas").get());
    EXPECT_EQ(static_cast<Texture2D*>(bundle->LoadAsset("atlas").get())->Height(), 2);

    // The asset itself comes first, then the sprites added with its number in the order they were
    // written: 1 + 2 = 3.
    auto withSubs = bundle->LoadAssetWithSubAssets("atlas");
    ASSERT_EQ(withSubs.size(), 3u);
    EXPECT_EQ(withSubs[0]->Name(), "atlas");
    EXPECT_EQ(withSubs[2]->Name(), "icon_b");
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"town_s"});
    EXPECT_EQ(bundle->LoadAllAssets().size(), 6u);
}

// The bundle is well formed and opens; only its contents are wrong, and each fails by itself when
// loaded. The orphan is a sprite added without a texture entry, and the bad template begins with
// an indented line.
TEST_F(BundleTest, AssetsThatDoNotDecodeLoadAsNothing) {
    BundleWriter writer;
    writer.Add("broken", AssetKind::Texture, std::string_view("not an image"));
    writer.Add("orphan", AssetKind::Sprite, std::string_view(""));
    writer.Add("noise", AssetKind::AudioClip, std::string_view("hum"));
    writer.Add("bad", AssetKind::Template, std::string_view("  object Indented\n"));
    core::Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(writer.Finish(), "broken");
    ASSERT_TRUE(bundle);
    for (const char* name : {"broken", "orphan", "noise", "bad"})
        EXPECT_FALSE(bundle->LoadAsset(name)) << name;
}

// Runs both modes on a new bundle. The local references keep the objects' memory, so IsAlive can
// still be asked after they have been destroyed. Only the assets depend on the flag; the bundle
// itself closes either way.
TEST_F(BundleTest, UnloadKeepsOrDestroysLoadedAssets) {
    for (bool destroy : {false, true}) {
        core::Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(SampleBundle(), "ui");
        ASSERT_TRUE(bundle);
        auto text = bundle->LoadAsset("readme");
        auto texture = bundle->LoadAsset("atlas");
        bundle->Unload(destroy);
        EXPECT_TRUE(bundle->IsUnloaded());
        EXPECT_EQ(EngineObject::IsAlive(text.get()), !destroy);
        EXPECT_EQ(EngineObject::IsAlive(texture.get()), !destroy);
        EXPECT_FALSE(bundle->LoadAsset("readme")) << "an unloaded bundle loads nothing";
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

// One way to spoil a valid bundle; damage edits the bytes in place.
struct Corruption {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
};

// XOR with a non-zero value is sure to change the byte. The two flips in data and table keep the
// length, so a size check alone would miss them, while the appended byte shows that the length
// must match exactly rather than merely suffice.
TEST_F(BundleTest, ValidityTestRejectsEveryDamagedFile) {
    const std::vector<Corruption> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut header", [](auto& b) { b.resize(10); }},
        {"bad magic", [](auto& b) { b[0] ^= 1; }},
        {"other version", [](auto& b) { b[4] = 9; }},
        {"flipped data byte", [](auto& b) { b[b.size() - 3] ^= 0x40; }},
        {"flipped table byte", [](auto& b) { b[20] ^= 0x01; }},
        {"short body", [](auto& b) { b.resize(b.size() - 1); }},
        {"appended byte", [](auto& b) { b.push_back(0); }},
    };
    for (const Corruption& c : cases) {
        // Starts from a sound bundle in every round, so each case has just its own damage.
        std::vector<uint8_t> bytes = SampleBundle();
        c.damage(bytes);
        fs::path path = Write("bad.bundle", bytes);
        std::string error;
        EXPECT_FALSE(AssetBundle::IsValidFile(path, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(AssetBundle::LoadFromFile(path)) << c.what;
    }
    EXPECT_TRUE(AssetBundle::IsValidFile(Write("good.bundle", SampleBundle())));
    // A missing file is simply not valid, and the error argument may be left out.
    EXPECT_FALSE(AssetBundle::IsValidFile(dir / "absent.bundle"));
}

TEST_F(BundleTest, AsyncOpenFinishesWhenPolledAndReportsFailure) {
    auto good = AssetBundle::LoadFromFileAsync(Write("good.bundle", SampleBundle()));
    // A failed open must finish as well, with no bundle and an error text; otherwise the polling
    // loop would never end.
    auto bad = AssetBundle::LoadFromFileAsync(dir / "absent.bundle");
    while (!good->Poll() || !bad->Poll()) Step();
    ASSERT_TRUE(good->assetBundle());
    EXPECT_TRUE(good->IsDone());
    EXPECT_TRUE(good->assetBundle()->Contains("atlas"));
    EXPECT_FALSE(bad->assetBundle());
    EXPECT_FALSE(bad->Error().empty());

    auto request = good->assetBundle()->LoadAssetWithSubAssetsAsync("atlas", AssetKind::Texture);
    // Done at the first poll, with no Step in between.
    EXPECT_TRUE(request->Poll());
    EXPECT_EQ(request->allAssets().size(), 3u);
    EXPECT_EQ(request->asset()->Name(), "atlas");
}

TEST_F(BundleTest, BundleScenesLoadThroughTheSceneManager) {
    core::Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(SampleBundle(), "town");
    // Opening the bundle is enough for SceneManager to know its scene; no asset has to be loaded
    // first.
    ASSERT_TRUE(SceneManager::HasScene("town_s"));
    auto load = SceneManager::LoadSceneAsync("town_s");
    while (!load->IsDone()) Step();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "town_s");
    auto roots = SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "TownRoot");
}

}  // namespace
}  // namespace tarvix::engine::test
