// Start-up refuses content it cannot play, saying which file is at fault.
#include "app/Game.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineHarness.h"
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class GameBootTest : public EngineTest {
protected:
    fs::path root;

    void SetUp() override {
        EngineTest::SetUp();
        PhysicsWorld::Get().Reset();
        root = fs::temp_directory_path() / ("skein-boot-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(SKEIN_SOURCE_DIR) / "assets", root / "assets", fs::copy_options::recursive);
    }
    void TearDown() override {
        EngineTest::TearDown();
        PhysicsWorld::Get().Reset();
        fs::remove_all(root);
    }
    std::string BootError() {
        Options o;
        o.headless = true;
        o.dataDir = (root / "data").string();
        o.assetsDir = (root / "assets").string();
        Game game(o);
        EXPECT_FALSE(game.Boot()) << "booted with broken content";
        return game.error();
    }
};
}  // namespace

// A level slot left empty would lose every try at that level in a tenth of a second: the game does not
// start with one, and says which file to mend.
TEST_F(GameBootTest, ALevelThatFailsItsCheckStopsStartUp) {
    std::ofstream(root / "assets" / "levels" / "006.json", std::ios::trunc) << R"({"name": "Broken", "objects": []})";
    EXPECT_THAT(BootError(), ::testing::HasSubstr("levels/006.json: 'path' is missing"));
}

TEST_F(GameBootTest, AMissingScreenLayoutStopsStartUpNamingTheFile) {
    fs::remove(root / "assets" / "ui" / "main_menu.json");
    EXPECT_THAT(BootError(), ::testing::StartsWith("ui/main_menu.json: is missing"));
}

namespace {
// Start-up says which yarn the runner wears: the cooked file's, or without it the computed helix; a
// cooked file that is there but broken stops start-up naming it.
TEST_F(GameBootTest, StartUpSaysWhichYarnTheRunnerWears) {
    const auto boot = [&] {
        Options o;
        o.headless = true;
        o.dataDir = (root / "data").string();
        o.assetsDir = (root / "assets").string();
        Game game(o);
        ::testing::internal::CaptureStdout();
        const bool booted = game.Boot();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(booted) << game.error();
        return out;
    };
    EXPECT_THAT(boot(), ::testing::HasSubstr("runner yarn: cooked, runner/cooked.json ("));
    fs::remove(root / "assets" / "runner" / "cooked.json");
    EXPECT_THAT(boot(), ::testing::HasSubstr("runner yarn: computed helix (no runner/cooked.json)"));
    std::ofstream(root / "assets" / "runner" / "cooked.json") << R"({"parts": []})";
    EXPECT_THAT(BootError(), ::testing::HasSubstr("runner/cooked.json: 'parts' has no yarn for \"Shin.L\""));
}
}  // namespace
