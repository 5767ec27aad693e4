/*
 * Writes a bundle from two small source files in a temp folder, then either opens it with the
 * engine's own loader or checks that bad asset descriptions leave no bundle behind. An asset is
 * one string, kind:name=path, where the name may be sub@parent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "mkres/BundleCommand.hpp"
#include "platform/engine/bundles/AssetBundle.hpp"

namespace tarvix::mkres {
namespace {

namespace fs = std::filesystem;

class BundleCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvix_mkres_bundle_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "hero.tmpl") << "object Hero\n";
        std::ofstream(dir / "atlas.png") << "PIX";
    }
    // Both tests use the same folder name within one process, so the removal keeps the out.bundle
    // of one from the other's final check.
    void TearDown() override { fs::remove_all(dir); }
    std::string In(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(BundleCommandTest, WritesABundleTheEngineOpens) {
    WriteBundle(dir / "out.bundle", {"template:hero=" + In("hero.tmpl"), "text:notes=" + In("atlas.png"),
                                     "text:page@notes=" + In("atlas.png")});
    core::Ref<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(dir / "out.bundle");
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->LoadAsset("hero", engine::AssetKind::Template));
    // Two, because page@notes hangs under notes: the asset itself and one sub-asset.
    EXPECT_EQ(bundle->LoadAssetWithSubAssets("notes").size(), 2u);
    bundle->Unload(true);
}

TEST_F(BundleCommandTest, RejectsMalformedAssets) {
    // In order: no kind, an unknown kind, an empty name, an empty path, and a parent that is not
    // in the list.
    const std::vector<std::string> bad = {"hero", "widget:hero=" + In("hero.tmpl"),
                                          "template:=" + In("hero.tmpl"),
                                          "template:hero=", "sprite:a@none=" + In("atlas.png")};
    for (const std::string& asset : bad) {
        EXPECT_THROW(WriteBundle(dir / "out.bundle", {asset}), std::invalid_argument) << asset;
    }
    // A well-formed description of a missing file is a failure of another type, and neither
    // exception type derives from the other.
    EXPECT_THROW(WriteBundle(dir / "out.bundle", {"text:t=" + In("absent")}), std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "out.bundle"));
}

}  // namespace
}  // namespace tarvix::mkres
