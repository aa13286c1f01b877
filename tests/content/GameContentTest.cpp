// The game's content as start-up reads it from one assets folder, and what it says of a file it cannot use.
#include "LevelFixture.h"
#include "content/GameContent.h"
#include "flow/LevelManager.h"
#include "flow/SaveKeys.h"
#include "platform/physics/Physics.h"
#include "support/GameHarness.h"
#include "track/CollectableHat.h"
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// A copy of the committed assets with one file changed.
struct Hostile {
    // Also becomes the test's name once other characters are replaced, so it must stay unique
    // after that.
    const char* what;
    const char* file;     // under assets/
    // Must match the committed file exactly, spaces and line breaks included. Only the first
    // occurrence is replaced, so it also decides which element the expected message names.
    const char* find;     // text replaced in it; null: the file is removed
    // Put in place of the found text; not read when the file is removed.
    const char* replace;
    const char* expected;  // the start of the first problem: file, element, field and what is expected
};

// Gives each case its own full copy of the assets, so a damaged or removed file never touches the
// committed ones and everything except that file stays valid.
class GameContentHostileTest : public LevelTest, public ::testing::WithParamInterface<Hostile> {
protected:
    fs::path assets;

    void SetUp() override {
        LevelTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder. The copy sits in a subfolder named assets, so the parent can be cleared and
        // removed as a whole.
        assets = fs::temp_directory_path() / ("skein-content-" + std::to_string(::getpid())) / "assets";
        // Clears what an earlier run with the same process id may have left; a folder that does
        // not exist is no error. Without this, the recursive copy would stop at the first file
        // already there.
        fs::remove_all(assets.parent_path());
        fs::create_directories(assets.parent_path());
        fs::copy(kAssets, assets, fs::copy_options::recursive);
    }
    void TearDown() override {
        // Removes the folder named after the process, not just the assets inside it, and does so
        // before the base class tears down.
        fs::remove_all(assets.parent_path());
        LevelTest::TearDown();
    }
};

// Damages one file, loads everything and looks at the first problem only. For "startup loops",
// "loadingSceneId": 3 becomes 0 in config/startup.json; the load must then give no content, and
// its first problem must begin with the file, the field and the range 1 to 3. Text after that
// beginning, and any further problems, are left open.
TEST_P(GameContentHostileTest, IsRefusedNamingFileElementAndField) {
    const Hostile& h = GetParam();
    const fs::path file = assets / h.file;
    // A null search text means the case is about a missing file, so nothing is read or replaced.
    if (h.find == nullptr) {
        fs::remove(file);
    } else {
        std::stringstream text;
        // The temporary stream closes the file at the end of this statement, before the same path
        // is opened for writing below.
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(h.find);
        // Guards the table against changes in the assets. If the text is gone, replacing it is
        // impossible, and the failure says which row to bring up to date instead of blaming the
        // reader.
        ASSERT_NE(at, std::string::npos) << h.file << " no longer holds " << h.find;
        // The length is that of the searched text, not of its replacement, so the two may differ
        // in size: "12.0" can become "1e9".
        s.replace(at, std::string(h.find).size(), h.replace);
        // Truncates first, so no tail of a longer old text remains. The temporary stream flushes
        // and closes here, which the load below depends on.
        std::ofstream(file, std::ios::trunc) << s;
    }
    ContentProblems problems;
    // Problems are collected in a list, not thrown, and the returned optional is empty when the
    // content cannot be used.
    EXPECT_FALSE(GameContent::Load(ContentFolders::At(assets), problems).has_value());
    // Stops here when the list is empty, because the next line reads its first entry.
    ASSERT_FALSE(problems.empty());
    EXPECT_THAT(problems[0].ToString(), ::testing::StartsWith(h.expected));
}

// Per reader: a number no double holds, the wrong type, a value out of range, the file missing.
INSTANTIATE_TEST_SUITE_P(
    EveryReader, GameContentHostileTest,
    ::testing::Values(
        Hostile{"startup huge", "config/startup.json", "\"defaultValue\": 1", "\"defaultValue\": 1e400",
                "config/startup.json: 'defaultValue' is 1e400, too large a number"},
        Hostile{"startup loops", "config/startup.json", "\"loadingSceneId\": 3", "\"loadingSceneId\": 0",
                "config/startup.json: 'loadingSceneId' must be between 1 and 3"},
        Hostile{"startup type", "config/startup.json", "\"isAbTest\": true", "\"isAbTest\": 1",
                "config/startup.json: 'isAbTest' must be true or false"},
        Hostile{"startup missing", "config/startup.json", nullptr, nullptr, "config/startup.json: cannot be read"},
        Hostile{"startup group", "config/startup.json", "\"group\": \"\"", "\"group\": \"C\"",
                "config/startup.json: 'group' must be \"A\", \"B\" or \"\" (the A/B test decides), not \"C\""},
        Hostile{"motorcycle range", "config/motorcycle.json", "\"frameThickness\": 0.06", "\"frameThickness\": 0",
                "config/motorcycle.json: 'frameThickness' must be"},
        Hostile{"motorcycle colour", "config/motorcycle.json", "\"tyreColor\": \"#34323a\"", "\"tyreColor\": \"dark\"",
                "config/motorcycle.json: 'tyreColor' must be a colour"},
        Hostile{"motorcycle missing", "config/motorcycle.json", nullptr, nullptr, "config/motorcycle.json: cannot be read"},
        Hostile{"services huge", "config/services.json", "\"readyDelay\": 0.2", "\"readyDelay\": 1e400",
                "config/services.json: publisher: 'readyDelay' is 1e400"},
        Hostile{"services missing", "config/services.json", nullptr, nullptr, "config/services.json: cannot be read"},
        Hostile{"layers huge", "config/layers.json", "\"Ground\": 8", "\"Ground\": 1e400",
                "config/layers.json: layers: 'Ground' is 1e400"},
        Hostile{"layers range", "config/layers.json", "\"Ground\": 8", "\"Ground\": 32",
                "config/layers.json: layers: 'Ground' must be between 0 and 31"},
        Hostile{"collisions name", "config/layers.json", "\"ignores\": [\"Ground\"", "\"ignores\": [\"Grund\"",
                "config/layers.json: collisions.Body Sensor: 'ignores[0]' names \"Grund\""},
        Hostile{"runner huge", "config/runner.json", "\"windingsPerUnit\": 12", "\"windingsPerUnit\": 1e400",
                "config/runner.json: 'windingsPerUnit' is 1e400"},
        Hostile{"runner range", "config/runner.json", "\"windingsPerUnit\": 12.0", "\"windingsPerUnit\": 1e9",
                "config/runner.json: 'windingsPerUnit' must be at most 60"},
        Hostile{"runner missing", "config/runner.json", nullptr, nullptr, "config/runner.json: cannot be read"},
        Hostile{"camera huge", "config/camera.json", "\"rigHeight\": 3.0", "\"rigHeight\": -1e400",
                "config/camera.json: 'rigHeight' is -1e400"},
        Hostile{"camera type", "config/camera.json", "\"rigHeight\": 3.0", "\"rigHeight\": [3]",
                "config/camera.json: 'rigHeight' must be a number"},
        Hostile{"themes name", "config/themes.json", "\"name\": \"Morning\"", "\"name\": 7",
                "config/themes.json: themes[0]: 'name' must be text"},
        Hostile{"themes huge", "config/themes.json", "\"fog\": \"#ebe2f4\"", "\"fog\": 1e400",
                "config/themes.json: themes[1]: 'fog' is 1e400"},
        Hostile{"themes colour", "config/themes.json", "\"fog\": \"#ebe2f4\"", "\"fog\": \"#ebzz34\"",
                "config/themes.json: themes[1]: 'fog' must be a colour"},
        Hostile{"levels.json huge", "config/levels.json", "\"roadWidth\": 7.0", "\"roadWidth\": 1e400",
                "config/levels.json: 'roadWidth' is 1e400"},
        Hostile{"levels.json range", "config/levels.json", "\"roadWidth\": 7.0", "\"roadWidth\": 1e30",
                "config/levels.json: 'roadWidth' must be between 1 and 40"},
        Hostile{"levels.json broken", "config/levels.json", "\"roadWidth\": 7.0", "\"roadWidth\": ",
                "config/levels.json: not valid JSON (at roadWidth)"},
        Hostile{"catalogue range", "config/catalogue.json", "[\n  6,", "[\n  5,",
                "config/catalogue.json: hatsUnlockOrder[0]: hat 5 must be a hat of the catalogue with an id of at least 6"},
        Hostile{"catalogue model", "config/catalogue.json", "[\n  6,", "[\n  12,",
                "config/catalogue.json: 'hatsUnlockOrder[0]' is hat 12, but hat pickups carry models for hats 6 to 11"},
        Hostile{"chest skin", "config/chest.json", "[1, 2, 3,", "[1, 18, 3,",
                "config/chest.json: 'bestRewardSkins[1]' is skin 18, but the catalogue's skins are 1 to 17"},
        Hostile{"catalogue missing", "config/catalogue.json", nullptr, nullptr, "config/catalogue.json: cannot be read"},
        Hostile{"layout huge", "ui/win.json", "\"radius\": 48", "\"radius\": 1e400",
                "ui/win.json: children[0].children[1].image: 'radius' is 1e400"},
        Hostile{"layout colour", "ui/win.json", "\"color\": \"#1B2440E6\"", "\"color\": 5",
                "ui/win.json: element 'gemRewardScreen' (Win/Content/gemRewardScreen): 'image.color' must be a colour"},
        Hostile{"layout missing", "ui/win.json", nullptr, nullptr, "ui/win.json: is missing"},
        Hostile{"level huge", "levels/004.json", "\"percent\": 0.97952", "\"percent\": 1e400",
                "levels/004.json: objects[1]: 'percent' is 1e400"},
        Hostile{"level range", "levels/004.json", "\"percent\": 0.97952", "\"percent\": 2",
                "levels/004.json: object 1 (YarnLine): 'percent' must be between 0 and 1"},
        Hostile{"level type", "levels/004.json", "\"count\": 6, \"color\": \"Blue\"", "\"count\": \"six\", \"color\": \"Blue\"",
                "levels/004.json: object 1 (YarnLine): 'count' must be a whole number"},
        Hostile{"level missing", "levels/004.json", nullptr, nullptr,
                "levels/004.json: missing: template numbers run from 000 without gaps"}),
    [](const ::testing::TestParamInfo<Hostile>& info) {
        // Test names may hold only letters, digits and underscores, so "levels.json huge" becomes
        // levels_json_huge. Two rows that end up with the same name would be rejected as
        // duplicates.
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters where char is signed: passing a negative value to isalnum is
            // undefined.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// The counterpart of the damaged copies: the committed folder must load without a single problem,
// or those cases could fail for reasons of their own.
TEST_F(LevelTest, TheCommittedAssetsLoadWholeWithEveryLevelPlayable) {
    ContentProblems problems;
    const std::optional<GameContent> content = GameContent::Load(ContentFolders::At(kAssets), problems);
    // Reports each problem before the assertion below ends the test, so one run shows everything
    // that is wrong.
    for (const ContentProblem& p : problems) ADD_FAILURE() << p.ToString();
    ASSERT_TRUE(content);
    EXPECT_GE(content->levels.size(), 30u);
    // A level in the list still has to convert to true; the count above alone would not notice one
    // that does not.
    for (const Template& level : content->levels) EXPECT_TRUE(level);
    EXPECT_EQ(content->catalogue.hatsUnlockOrder, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    // Asks the physics settings by layer name, not the loaded content, so what counts is the
    // collision table in force. The two pairs expected to collide keep a table that ignores
    // everything from passing.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Body Sensor"), LayerMask::NameToLayer("Ground")));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Thrown"), LayerMask::NameToLayer("Yarn")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Thrown"), LayerMask::NameToLayer("Ramp")));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Ground")));
}

// Level 3 is the first with a hat pickup. With the catalogue's unlock order in the scene, the pickup
// offers the first hat the player does not own instead of hiding itself.
class HatPickupInALevelTest : public GameTest {};

// Follows the unlock order through a real scene: hat 6 is marked as owned, so from 6, 7, 8 and on
// the pickup must settle on 7.
TEST_F(HatPickupInALevelTest, OffersAHatThePlayerDoesNotOwn) {
    ContentProblems problems;
    std::optional<GameContent> loaded = GameContent::Load(ContentFolders::At(kAssets), problems);
    ASSERT_TRUE(loaded) << (problems.empty() ? "" : problems[0].ToString());
    // The content has to be in the fixture before the scene is loaded, as do the two saved values
    // below.
    content = std::move(*loaded);
    // The saved level counts from 0, so 2 is level 3.
    store.SetInt(SaveKeys::LEVEL, 2);
    store.SetInt(SaveKeys::Hat(6), 1);  // the first hat of the order is owned already
    LoadMainSceneOnly();
    // Runs past the frames the level manager uses for placement, with two to spare, before looking
    // for the pickup.
    Frames(LevelManager::kPlacementFrames + 2);
    std::vector<CollectableHat*> pickups;
    World::Get().FindObjectsOfType(pickups, true);
    // Exactly one is needed: the checks below read the first entry, and a second pickup would
    // leave unclear which one they speak of.
    ASSERT_EQ(pickups.size(), 1u);
    EXPECT_EQ(pickups[0]->hatID, 7);
    // Being found does not prove that the pickup is shown, so this is checked on its own, through
    // its parents as well.
    EXPECT_TRUE(pickups[0]->gameObject().activeInHierarchy()) << "the pickup stays in the level";
}
}  // namespace
