// The committed levels, as the game and the level checker see them.
#include "LevelFixture.h"
#include "content/LevelCatalog.h"
#include "platform/spline/SplineComputer.h"
#include "content/CatalogueConfig.h"
#include <fstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

// Runs the level checker, which returns messages, and the loader, which returns templates, over
// the same folders and compares what they report. The committed levels must have no problems,
// build, and keep within length bounds; a scratch folder with deliberate slips must give exact
// messages and empty template slots. Folder() writes that scratch folder and TearDown removes it.
// The other tests hold the config to its rules on hat ids, field names and colours.
class LevelCatalogTest : public LevelTest {
protected:
    fs::path scratch;

    void TearDown() override {
        // The parent folder, named after the process id, is Folder()'s work too, so it goes as
        // well; an empty path means the test never called Folder().
        if (!scratch.empty()) fs::remove_all(scratch.parent_path());
        LevelTest::TearDown();
    }
    // A levels folder of its own with these files, beside no config folder.
    fs::path Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        scratch = fs::temp_directory_path() / ("skein-levels-" + std::to_string(::getpid())) / "levels";
        // A second call in one test must not see the first call's files: Folder({}) below counts
        // on an empty folder.
        fs::remove_all(scratch.parent_path());
        fs::create_directories(scratch);
        for (const auto& [name, text] : files) std::ofstream(scratch / name) << text;
        return scratch;
    }
};
}  // namespace

TEST_F(LevelCatalogTest, EveryCommittedLevelLoadsAndPassesTheChecker) {
    int count = 0;
    const LevelConfig config = LevelConfig::LoadFromFolder(kAssets / "config");
    EXPECT_EQ(LevelCatalog::CheckAll(kAssets / "levels", config, &count), std::vector<std::string>{});
    // The checks around this agree on any count, so a floor is needed to notice levels lost from
    // the end of the numbering.
    EXPECT_GE(count, 8);
    const LevelCatalog::Loaded loaded = LevelCatalog::LoadAll(kAssets / "levels", config);
    EXPECT_EQ(Lines(loaded.problems), std::vector<std::string>{});
    EXPECT_EQ(static_cast<int>(loaded.templates.size()), count);
    EXPECT_EQ(loaded.playable(), count);
}

TEST_F(LevelCatalogTest, TheLevelsBuildAndGrowLongerAsTheyGrowHarder) {
    const LevelCatalog::Loaded loaded = LevelCatalog::LoadAll(kAssets / "levels", LevelConfig::LoadFromFolder(kAssets / "config"));
    ASSERT_GE(loaded.templates.size(), 30u);
    // Sums split by index: with 31 levels, 0 to 14 add to the first and 15 to 30 to the second.
    float firstHalf = 0.0f, secondHalf = 0.0f;
    for (size_t i = 0; i < loaded.templates.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        GameObject* level = Instantiate(loaded.templates[i]);
        ASSERT_NE(level, nullptr);
        const SplineComputer* path = level->GetComponent<SplineComputer>();
        ASSERT_NE(path, nullptr);
        const float length = path->CalculateLength();
        EXPECT_GE(length, 180.0f);
        EXPECT_LE(length, 420.0f);
        (i < loaded.templates.size() / 2 ? firstHalf : secondHalf) += length;
        Object::Destroy(level);
        Frames(1);
    }
    EXPECT_GT(secondHalf, firstHalf) << "later levels run longer";
}

TEST_F(LevelCatalogTest, EveryHatOfTheUnlockOrderHasAModelInTheHatPickup) {
    const CatalogueConfig catalogue = CatalogueConfig::LoadFromFolder(kAssets / "config");
    const LevelConfig config = LevelConfig::LoadFromFolder(kAssets / "config");
    ASSERT_FALSE(catalogue.hatsUnlockOrder.empty());
    for (const int id : catalogue.hatsUnlockOrder) {
        // Hat ids start at 6 and models at 0, so id 8 is model 2 and needs a model count of at
        // least 3.
        EXPECT_GE(id, 6);
        EXPECT_LT(id - 6, config.hatModelCount) << "hat " << id;
    }
}

TEST_F(LevelCatalogTest, FolderProblemsNameTheFile) {
    const std::string sound = BaseLevel().dump();
    json broken = BaseLevel();
    // The base level holds objects 0 and 1, so this one is the "object 2" of the message below.
    broken["objects"].push_back({{"kind", "Gems"}, {"percent", 2}});
    const fs::path folder = Folder({{"000.json", sound}, {"002.json", broken.dump()}, {"first.json", sound},
                                    {"notes.txt", "not a level"}});
    int count = 0;
    EXPECT_EQ(LevelCatalog::CheckAll(folder, LevelConfig{}, &count),
              (std::vector<std::string>{
                  "levels/first.json: level files are named NNN.json, NNN the zero-based template number",
                  "levels/001.json: missing: template numbers run from 000 without gaps",
                  "levels/002.json: object 2 (Gems): 'percent' must be between 0 and 1",
              }));
    // Counts 000 and 002, the numbered files present, though 002 fails its check; the misnamed
    // file and the gap add nothing.
    EXPECT_EQ(count, 2);
    const LevelCatalog::Loaded loaded = LevelCatalog::LoadAll(folder, LevelConfig{});
    // The highest number is 002, hence three slots: the missing 001 keeps an empty one, and 002
    // stays at index 2 instead of sliding down to 1.
    ASSERT_EQ(loaded.templates.size(), 3u) << "a level number never lands on another level";
    EXPECT_TRUE(loaded.templates[0]);
    EXPECT_FALSE(loaded.templates[1]);
    EXPECT_FALSE(loaded.templates[2]) << "a level that fails its check is never played";
    EXPECT_EQ(Instantiate(loaded.templates[2]), nullptr);
    EXPECT_EQ(LevelCatalog::CheckAll(Folder({}), LevelConfig{}), std::vector<std::string>{"levels: no level files (000.json, 001.json, …)"});
}

TEST_F(LevelCatalogTest, TheLevelConfigNamesAFieldAtFault) {
    EXPECT_THROW(LevelConfig::FromJsonText(R"({"roadWidht": 7})"), ConfigError);
    try {
        LevelConfig::FromJsonText(R"({"roadWidth": "wide"})", "levels.json");
        FAIL();
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "levels.json: 'roadWidth' must be a number");
    }
    // A leading underscore lets an unknown key pass as a note; colours may be hex text or lists of
    // three or four numbers.
    const LevelConfig c = LevelConfig::FromJsonText(R"({"roadWidth": 8, "_roadWidth": "why", "yarnColors":
        {"Blue": "#0000ff", "Red": [1, 0, 0], "Green": [0, 1, 0, 1]}})");
    EXPECT_FLOAT_EQ(c.roadWidth, 8.0f);
    EXPECT_EQ(c.YarnColor(Colors::Blue), Color::blue());
}
