/*
 * Checks how JSON text becomes a ServicesConfig: absent fields keep their defaults, listed ad
 * placements inherit from the default placement, and bad input throws a ServicesConfigError that
 * names the source and the problem. Most tests pass literal text to FromJsonText and read the
 * resulting structs, while the last two go through LoadFromFolder, once with a folder that isn't
 * there and once with the game's own configuration.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdk/IServiceSdk.h"
#include "platform/sdk/ServicesConfig.h"

namespace {

TEST(ServicesConfigTest, EmptyFileKeepsEveryDefault) {
    const ServicesConfig config = ServicesConfig::FromJsonText("{}");
    // Comparing with a default-constructed object keeps this test valid when a default delay or id
    // changes.
    const ServicesConfig defaults;
    EXPECT_EQ(config.publisher.readyDelay, defaults.publisher.readyDelay);
    EXPECT_EQ(config.publisher.loadedNever, false);
    EXPECT_EQ(config.serviceSdk.projectId, defaults.serviceSdk.projectId);
    // Placement answers for a name that isn't listed with the default placement, so callers need
    // no lookup of their own.
    EXPECT_TRUE(config.serviceSdk.Placement("anything").ready);
    EXPECT_EQ(config.analytics.remoteConfigDelay, defaults.analytics.remoteConfigDelay);
}

TEST(ServicesConfigTest, ListedPlacementsStartFromTheDefaultPlacement) {
    // "placements" comes before "defaultPlacement" on purpose: the order in the file must not matter.
    const ServicesConfig config = ServicesConfig::FromJsonText(R"({
        "_comment": "notes are allowed anywhere",
        "serviceSdk": {
            "placements": { "_comment": "here too",
                            "exit_game": { "schedule": [2, 5] },
                            "plaque": { "schedule": { "from": 3, "every": 2, "levels": [1] }, "result": 1 } },
            "defaultPlacement": { "seconds": 4.5, "ready": false }
        },
        "publisher": { "remoteInts": { "NewAdditions": 3 }, "loadedNever": true },
        "analytics": { "remoteConfigs": { "control_g": "a" }, "remoteConfigNever": true }
    })");
    const AdPlacementConfig& exit = config.serviceSdk.Placement("exit_game");
    // "exit_game" sets nothing but its schedule, so 4.5 and the false below come from the default
    // placement.
    EXPECT_EQ(exit.seconds, 4.5f);
    EXPECT_FALSE(exit.ready);
    // A bare list is the short form of a schedule and fills just its levels.
    EXPECT_EQ(exit.schedule.levels, (std::vector<int>{2, 5}));
    const AdPlacementConfig& plaque = config.serviceSdk.Placement("plaque");
    EXPECT_EQ(plaque.result, 1);
    // Level 1 comes from the list of extra levels. Level 5 comes from the repeating rule, 3 + 2,
    // and level 4 falls between two of its steps.
    EXPECT_TRUE(plaque.schedule.Includes(1));
    EXPECT_TRUE(plaque.schedule.Includes(5));
    EXPECT_FALSE(plaque.schedule.Includes(4));
    // Every key in this object is otherwise a placement name, so the note has to be skipped
    // explicitly or it would become an ad.
    EXPECT_FALSE(config.serviceSdk.placements.contains("_comment"));
    EXPECT_EQ(config.publisher.remoteInts.at("NewAdditions"), 3);
    EXPECT_TRUE(config.publisher.loadedNever);
    EXPECT_EQ(config.analytics.remoteConfigs.at("control_g"), "a");
    EXPECT_TRUE(config.analytics.remoteConfigNever);
}

struct BadCase {
    const char* text;
    const char* message;  // part of the error that names the field and the problem
};

TEST(ServicesConfigTest, ErrorsNameTheFileAndTheField) {
    // Each path leads to the exact value, and list positions count from 0: in [1, "two"] the bad
    // entry is schedule[1]. The two forms of a schedule give different paths, schedule[1] and
    // schedule.levels[0]. Unknown names are errors too, so a misspelt field such as "redy" can't
    // silently leave a default in place.
    const BadCase cases[] = {
        {R"({"publisher": {"readyDelay": "soon"}})", "'publisher.readyDelay' must be a number, not a string"},
        {R"({"publisher": {"loadedDelay": -1}})", "'publisher.loadedDelay' must be 0 or more"},
        {R"({"publisher": {"remoteInts": {"NewAdditions": 2.5}}})", "'publisher.remoteInts.NewAdditions' must be a whole number"},
        {R"({"publisher": {"remoteInts": [1]}})", "'publisher.remoteInts' must be an object, not a list"},
        {R"({"serviceSdk": {"testPackage": "yes"}})", "'serviceSdk.testPackage' must be true or false"},
        {R"({"serviceSdk": {"placements": {"pass_mfzs": {"seconds": "3"}}}})", "'serviceSdk.placements.pass_mfzs.seconds' must be a number"},
        {R"({"serviceSdk": {"placements": {"x": {"schedule": {"from": 0}}}}})", "'serviceSdk.placements.x.schedule.from' must be a level number"},
        {R"({"serviceSdk": {"placements": {"x": {"schedule": [1, "two"]}}}})", "'serviceSdk.placements.x.schedule[1]' must be a whole number"},
        {R"({"serviceSdk": {"placements": {"x": {"schedule": {"levels": [0]}}}}})", "'serviceSdk.placements.x.schedule.levels[0]' must be a level number"},
        {R"({"serviceSdk": {"placements": {"x": {"schedule": "often"}}}})", "'serviceSdk.placements.x.schedule' must be a list of level numbers or an object"},
        {R"({"serviceSdk": {"defaultPlacement": {"redy": true}}})", "'serviceSdk.defaultPlacement.redy' is not a known field"},
        {R"({"analytics": {"remoteConfigs": {"control_g": 1}}})", "'analytics.remoteConfigs.control_g' must be a string, not a number"},
        {R"({"analytics": {"remoteConfigDelya": 1}})", "'analytics.remoteConfigDelya' is not a known field"},
        {R"({"ads": {}})", "'ads' is not a known field (known: publisher, serviceSdk, analytics)"},
        {R"([1, 2])", "'(top level)' must be an object"},
        {R"({"publisher": )", "not valid JSON"},
        {R"({"publisher": {"readyDelay": -1e309}})", "not valid JSON"},  // a number no double holds
    };
    for (const BadCase& c : cases) {
        try {
            // The second argument is just the name that messages start with. The text comes from
            // the table, so no such file has to exist.
            ServicesConfig::FromJsonText(c.text, "config/services.json");
            // Reached when nothing was thrown. The failure isn't fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ServicesConfigError& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("config/services.json: ")) << message;
            // Searches for a part, because the table leaves out the file name and, in some cases,
            // the end of the message.
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(ServicesConfigTest, MissingFileSaysWhatToPass) {
    try {
        // Takes the folder alone and adds services.json itself, as the path expected in the
        // message shows.
        ServicesConfig::LoadFromFolder("/nonexistent/skein");
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ServicesConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/skein/services.json"), std::string::npos) << e.what();
        // The message has to name the command-line option too, so that whoever starts the program
        // learns how to point it to another folder.
        EXPECT_NE(std::string(e.what()).find("--config"), std::string::npos) << e.what();
    }
}

// The shipped file: it loads, and it offers what the game asks for at start-up and for its rewarded videos.
TEST(ServicesConfigTest, ShippedFileServesTheGame) {
    // The macro must expand to a string literal, since it is joined with the rest of the path at
    // compile time. This makes the test independent of the working directory.
    const ServicesConfig config = ServicesConfig::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    EXPECT_TRUE(config.publisher.remoteInts.contains("NewAdditions"));
    // With this flag set, the loaded event would never come and the remote integers required above
    // would stay at the caller's fallbacks.
    EXPECT_FALSE(config.publisher.loadedNever);
    EXPECT_TRUE(config.analytics.remoteConfigs.contains("control_g"));
    EXPECT_FALSE(config.analytics.remoteConfigNever);
    EXPECT_LT(config.analytics.remoteConfigDelay, 8.0f);  // inside the loading scene's timeout
    for (const char* placement : {"level_win_mfzs", "pass_mfzs", "add_energy_mfzs", "mission_mfzs", "skin_mfzs",
                                  "level_up_mfzs", "fast_mfzs", "gift_mfzs", "box_mfzs", "buff_mfzs", "load_msg",
                                  "mini_video", "exit_game"}) {
        const AdPlacementConfig& p = config.serviceSdk.Placement(placement);
        // Needed besides the checks on p: Placement falls back to the default for a missing name,
        // so those alone could pass for an ad that isn't listed.
        EXPECT_TRUE(config.serviceSdk.placements.contains(placement)) << placement;
        EXPECT_TRUE(p.ready) << placement;
        EXPECT_EQ(p.result, IServiceSdk::AdWatched) << placement;
    }
}

}  // namespace
