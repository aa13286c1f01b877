/*
 * Loads the catalogue the game ships and checks its contents, then damages it one edit at a time
 * and checks what the refusal says. The shipped file is parsed afresh for each use, so an edit
 * made for one case cannot reach the next. Edited documents go back to text before they are read,
 * so they take the same road through the reader as a real file.
 */
#include "content/CatalogueConfig.h"
#include "content/StartupConfig.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {
using json = nlohmann::json;

json Shipped() {
    std::ifstream in(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config" / "catalogue.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

// Gives the message of the ConfigError, or an empty text when the catalogue is accepted. No
// fragment can be found in an empty text, so a bad edit that slips through fails its case. An
// exception of another type is not caught here and fails the test.
std::string ErrorOf(const json& j) {
    try {
        CatalogueConfig::FromJsonText(j.dump(), "catalogue.json");
    } catch (const ConfigError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(CatalogueConfigTest, TheShippedCatalogueLoadsWithEnoughOfEverything) {
    const CatalogueConfig c = CatalogueConfig::FromJsonText(Shipped().dump());
    EXPECT_GE(c.Count(LocalProductType::Skin), 18);
    EXPECT_GE(c.Count(LocalProductType::Hat), 12);
    EXPECT_GE(c.Count(LocalProductType::Sunglasses), 12);
    EXPECT_EQ(c.hatsUnlockOrder, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    // Stack 1 continues after stack 0: the seventh hat is the first of the rare stack.
    EXPECT_EQ(c.Products(LocalProductType::Hat)[6].name, c.stacks[1][1][0].name);
    // The casts need the product types to be numbered from 0 without gaps. A discoverable product
    // must carry the price -1; ids that are not discoverable are passed over.
    for (int t = 0; t < kProductTypeCount; ++t) {
        const auto products = c.Products(static_cast<LocalProductType>(t));
        for (size_t id = 0; id < products.size(); ++id) {
            if (CatalogueConfig::IsDiscoverable(static_cast<LocalProductType>(t), static_cast<int>(id))) {
                EXPECT_EQ(products[id].price, -1) << products[id].name;
            }
        }
    }
}

TEST(CatalogueConfigTest, ProblemsNameTheFileTheProductAndTheField) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*edit)(json&);
        // Each fragment must be in the message, in no fixed order. Place and id are both asked
        // for: hats.rare[2] is hat 8, because the six basic hats come first (6 + 2).
        std::vector<std::string> mentions;
    } cases[] = {
        {"a price on a discoverable hat", [](json& j) { j["hats"]["rare"][2]["price"] = 500; },
         {"catalogue.json", "hats.rare[2]", "Party Hat", "hat 8", "'price'"}},
        {"a price below -1", [](json& j) { j["skins"]["epic"][0]["price"] = -5; }, {"skins.epic[0]", "Gold", "'price'"}},
        {"a price for the default", [](json& j) { j["sunglasses"]["basic"][0]["price"] = 10; }, {"sunglasses.basic[0]", "'price'"}},
        {"seven colours", [](json& j) { j["skins"]["basic"][1]["gradient"].erase(0); }, {"skins.basic[1]", "Mint", "'gradient'"}},
        {"a bad colour", [](json& j) { j["skins"]["basic"][2]["accents"][1] = "red"; }, {"Sunset", "'accents[1]'"}},
        {"an unknown model", [](json& j) { j["hats"]["epic"][1]["model"] = "sombrero"; }, {"Halo", "'model'", "sombrero"}},
        {"a stack of seven", [](json& j) { j["hats"]["basic"].push_back(j["hats"]["basic"][1]); }, {"hats.basic", "1 to 6"}},
        {"a missing stack", [](json& j) { j["sunglasses"].erase("epic"); }, {"sunglasses.epic"}},
        {"an unknown field", [](json& j) { j["hats"]["basic"][1]["colour"] = "#ffffff"; }, {"Beanie", "'colour'"}},
        {"a hat order below 6", [](json& j) { j["hatsUnlockOrder"][0] = 3; }, {"hatsUnlockOrder[0]", "at least 6"}},
        {"a reward not in the catalogue", [](json& j) { j["raceRewards"][0]["id"] = 40; }, {"raceRewards[0]", "'id'"}},
        {"a price that is not whole", [](json& j) { j["skins"]["rare"][5]["price"] = 9.5; }, {"Zebra", "'price'"}},
    };
    for (const Case& c : cases) {
        json j = Shipped();
        c.edit(j);
        const std::string error = ErrorOf(j);
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.what << ": " << error;
    }
}
