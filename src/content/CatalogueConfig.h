#pragma once
#include "meta/LocalProductType.h"
#include "platform/math/Color.h"
#include <array>
#include <filesystem>
#include <string>
#include <vector>

// The customization catalogue of assets/config/catalogue.json: every skin, hat and pair of sunglasses
// the shop lists, in three stacks per category, with prices and looks; the hat unlock order of the hat
// pickups; the skins the character offer goes through; and the race challenge's rewards.
//
// A product's id is its position when a category's three stacks are laid end to end, so stack 1's first
// product follows stack 0's last. Id 0 of every category is the default (the starting skin, no hat, no
// glasses).
struct CatalogueConfig {
    struct Product {
        std::string name;
        int price = -1;  // gems; −1 is not for sale (the default product, and those won through offers)
        // Skins: the yarn's tint, three accent colours (shoes and bands, bones, eyes) and the body's
        // gradient of eight colours, bottom first.
        Color rope = Color::white();
        std::array<Color, 3> accents{Color::white(), Color::white(), Color::white()};
        std::array<Color, 8> gradient{};
        // Hats and glasses: a model of OutfitModels ("beanie", "round"; "none" for id 0), its colours.
        std::string model = "none";
        Color color = Color::white();
        Color accent = Color::white();
    };
    struct RewardEntry {
        LocalProductType type = LocalProductType::Skin;
        int id = 0;
    };

    // [category][level]: each stack holds 1 to 6 products.
    std::array<std::array<std::vector<Product>, kProductLevelCount>, kProductTypeCount> stacks;
    std::vector<int> hatsUnlockOrder;  // hat ids, each at least 6
    std::vector<int> characterOffers;  // skin ids the character offer goes through, in order
    std::vector<RewardEntry> raceRewards;
    RewardEntry defaultReward;

    // The products of a category in id order.
    std::vector<Product> Products(LocalProductType type) const;
    int Count(LocalProductType type) const;
    // Discoverable products are won through offers, never bought: skins 5 to 10, hats and glasses 6 to 11.
    static bool IsDiscoverable(LocalProductType type, int id);

    // Throws ConfigError naming the file, the product and the field.
    static CatalogueConfig FromJsonText(const std::string& text, const std::string& sourceName = "catalogue.json");
    static CatalogueConfig LoadFromFolder(const std::filesystem::path& folder);
};
