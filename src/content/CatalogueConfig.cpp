/*
 * Turns the catalogue's JSON text into a CatalogueConfig and stops with a ConfigError at the first
 * fault it finds. FromJsonText fills the product stacks first and only then reads the hat order,
 * the offers and the rewards, because those name products by id and are checked against Count. The
 * place of a value travels down through the readers as one string, "file: element", which Fail
 * takes apart again when it builds the error.
 */
#include "CatalogueConfig.h"
#include "ContentColor.h"
#include "ContentFile.h"
#include "OutfitModels.h"
#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

// Indexed by LocalProductType, like kCategoryNames below, so both must keep the order of that
// enum. These are the keys of the file's sections; the names below appear in messages and are also
// the words a reward's 'type' is matched against.
constexpr const char* kCategoryKeys[kProductTypeCount] = {"skins", "hats", "sunglasses"};
constexpr const char* kCategoryNames[kProductTypeCount] = {"skin", "hat", "sunglasses"};
constexpr const char* kLevelKeys[kProductLevelCount] = {"basic", "rare", "epic"};
// Also bounds every number IntField and IdList read, ids included, so lowering it narrows more
// than prices.
constexpr int kMaxPrice = 1000000;

// `where` is the file's label, or "label: element" as the readers below build it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // Splits at the first ": ", so "catalogue.json: skins.basic[2]" gives the file
    // "catalogue.json" and the element "skins.basic[2]". A source name that itself held ": " would
    // be cut in the wrong place. The field stays empty because the message already names it.
    const size_t colon = where.find(": ");
    if (colon == std::string::npos) throw ConfigError({where, "", "", what});
    throw ConfigError({where.substr(0, colon), where.substr(colon + 2), "", what});
}

// Refuses misspelt keys, which would otherwise go unnoticed. Callers check that j is an object
// first.
void OnlyKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& [key, value] : j.items()) {
        if (!key.empty() && key[0] == '_') continue;  // a note
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Fail(where, "unknown field '" + key + "'");
    }
}

Color ReadColor(const json& j, const std::string& field, const std::string& where) {
    const std::optional<Color> c = ContentColor::Parse(j);
    if (!c) Fail(where, "'" + field + "' must be " + ContentColor::kExpected);
    return *c;
}

Color ColorField(const json& product, const char* field, const std::string& where) {
    if (!product.contains(field)) Fail(where, "'" + std::string(field) + "' is missing");
    return ReadColor(product[field], field, where);
}

// The length must be exactly N, and it is checked before any element is indexed. A bad element is
// named by its position, such as 'gradient[3]'.
template <size_t N>
std::array<Color, N> ColorList(const json& product, const char* field, const std::string& where) {
    if (!product.contains(field) || !product[field].is_array() || product[field].size() != N) {
        Fail(where, "'" + std::string(field) + "' must list " + std::to_string(N) + " colours");
    }
    std::array<Color, N> colors{};
    for (size_t i = 0; i < N; ++i) colors[i] = ReadColor(product[field][i], std::string(field) + "[" + std::to_string(i) + "]", where);
    return colors;
}

int IntField(const json& j, const char* field, const std::string& where) {
    if (!j.contains(field)) Fail(where, "'" + std::string(field) + "' is missing");
    if (!j[field].is_number_integer()) Fail(where, "'" + std::string(field) + "' must be a whole number");
    // Read as long long so that a value like 3000000000 is still whole when the range check sees
    // it; after the check the cast to int loses nothing.
    const auto value = j[field].get<long long>();
    if (value < -kMaxPrice || value > kMaxPrice) Fail(where, "'" + std::string(field) + "' is out of range");
    return static_cast<int>(value);
}

// Reads one product whose id the caller has already worked out from its position. The name comes
// first because every later message carries it, as in "hats.rare[0] (Crown, hat 6)"; until it is
// known, faults are placed by `at` alone.
CatalogueConfig::Product ReadProduct(const json& j, LocalProductType type, int id, const std::string& at) {
    if (!j.is_object()) Fail(at, "must be an object");
    CatalogueConfig::Product p;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) Fail(at, "'name' must be a text");
    p.name = j["name"].get<std::string>();
    const std::string where = at + " (" + p.name + ", " + kCategoryNames[static_cast<int>(type)] + " " + std::to_string(id) + ")";
    p.price = IntField(j, "price", where);
    // IntField lets through 0 and negative numbers, so they are caught here; -1 is the one
    // negative price with a meaning.
    if (p.price != -1 && (p.price < 1 || p.price > kMaxPrice)) {
        Fail(where, "'price' must be from 1 to " + std::to_string(kMaxPrice) + " gems, or -1 for not for sale");
    }
    if (id == 0 && p.price != -1) Fail(where, "'price' must be -1: product 0 is the default, never bought");
    if (CatalogueConfig::IsDiscoverable(type, id) && p.price != -1) {
        Fail(where, "'price' must be -1: this product is won through an offer, never bought");
    }
    // A skin returns from this branch with model, color and accent at their defaults. Each kind of
    // product has its own key list, so a hat with a 'rope' is refused.
    if (type == LocalProductType::Skin) {
        OnlyKeys(j, {"name", "price", "rope", "accents", "gradient"}, where);
        p.rope = ColorField(j, "rope", where);
        p.accents = ColorList<3>(j, "accents", where);
        p.gradient = ColorList<8>(j, "gradient", where);
        return p;
    }
    OnlyKeys(j, {"name", "price", "model", "color", "accent"}, where);
    if (!j.contains("model") || !j["model"].is_string()) Fail(where, "'model' must name a model");
    p.model = j["model"].get<std::string>();
    const bool hat = type == LocalProductType::Hat;
    // Id 0 returns before the colours are read, so color and accent stay white even if the file
    // gives them.
    if (id == 0) {
        if (p.model != "none") Fail(where, "'model' must be \"none\": product 0 is wearing nothing");
        return p;
    }
    if (!(hat ? OutfitModels::IsHat(p.model) : OutfitModels::IsGlasses(p.model))) {
        Fail(where, "'model' \"" + p.model + "\" is not one of the " + (hat ? "hat" : "glasses") + " models (" +
                        (hat ? OutfitModels::HatNames() : OutfitModels::GlassesNames()) + ")");
    }
    p.color = ColorField(j, "color", where);
    p.accent = ColorField(j, "accent", where);
    return p;
}

LocalProductType ReadType(const json& j, const std::string& where) {
    if (j.is_string()) {
        for (int t = 0; t < kProductTypeCount; ++t) {
            if (j.get<std::string>() == kCategoryNames[t]) return static_cast<LocalProductType>(t);
        }
    }
    // Reached both by an unknown word and by a value that is not a string. Fail never returns, so
    // no result is needed after it.
    Fail(where, "'type' must be \"skin\", \"hat\" or \"sunglasses\"");
}

// Needs the stacks of `c` to be complete: the id is checked against Count, which would be 0 for a
// category not yet read.
CatalogueConfig::RewardEntry ReadReward(const json& j, const CatalogueConfig& c, const std::string& where) {
    if (!j.is_object()) Fail(where, "must be an object like {\"type\": \"hat\", \"id\": 12}");
    OnlyKeys(j, {"type", "id"}, where);
    if (!j.contains("type")) Fail(where, "'type' is missing");
    CatalogueConfig::RewardEntry r;
    r.type = ReadType(j["type"], where);
    r.id = IntField(j, "id", where);
    if (r.id < 0 || r.id >= c.Count(r.type)) Fail(where, "'id' " + std::to_string(r.id) + " is not in the catalogue");
    return r;
}

// Checks only that the list has at least one entry and that each is a whole number from 0 to
// kMaxPrice. Whether an id exists in the catalogue is left to the caller, which knows the
// category.
std::vector<int> IdList(const json& j, const char* field, const std::string& file) {
    const std::string where = file + ": " + field;
    if (!j.contains(field) || !j[field].is_array() || j[field].empty()) Fail(where, "must be a list of ids");
    std::vector<int> ids;
    for (size_t i = 0; i < j[field].size(); ++i) {
        const json& v = j[field][i];
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxPrice) {
            Fail(where + "[" + std::to_string(i) + "]", "must be a product id");
        }
        ids.push_back(v.get<int>());
    }
    return ids;
}
}  // namespace

// The ranges are fixed while ids follow from stack lengths, so adding a product to an early stack
// shifts later ones into or out of them, and ReadProduct then demands a price of -1 from different
// products. With six hats in basic, ids 6 to 11 are the first six after that stack.
bool CatalogueConfig::IsDiscoverable(LocalProductType type, int id) {
    if (type == LocalProductType::Skin) return id >= 5 && id <= 10;
    return id >= 6 && id <= 11;
}

// Joins the stacks in the same order in which FromJsonText counts ids, so the element at index n
// is the product with id n. The products are copies.
std::vector<CatalogueConfig::Product> CatalogueConfig::Products(LocalProductType type) const {
    std::vector<Product> all;
    for (const auto& stack : stacks[static_cast<size_t>(type)]) all.insert(all.end(), stack.begin(), stack.end());
    return all;
}

// Valid ids run from 0 to one less than this.
int CatalogueConfig::Count(LocalProductType type) const {
    size_t n = 0;
    for (const auto& stack : stacks[static_cast<size_t>(type)]) n += stack.size();
    return static_cast<int>(n);
}

CatalogueConfig CatalogueConfig::FromJsonText(const std::string& text, const std::string& sourceName) {
    const json j = ContentFile::Parse(text, sourceName);
    if (!j.is_object()) Fail(sourceName, "must be an object");
    OnlyKeys(j, {"hatsUnlockOrder", "skins", "hats", "sunglasses", "characterOffers", "raceRewards", "defaultReward"}, sourceName);

    CatalogueConfig c;
    for (int t = 0; t < kProductTypeCount; ++t) {
        const std::string category = kCategoryKeys[t];
        if (!j.contains(category) || !j[category].is_object()) Fail(sourceName + ": " + category, "must be an object with \"basic\", \"rare\" and \"epic\" stacks");
        const json& stacks = j[category];
        OnlyKeys(stacks, {"basic", "rare", "epic"}, sourceName + ": " + category);
        // Starts again for each category but runs on across its three stacks: with 5 products in
        // basic and 6 in rare, the first epic product has id 11.
        int id = 0;
        for (int l = 0; l < kProductLevelCount; ++l) {
            const std::string at = sourceName + ": " + category + "." + kLevelKeys[l];
            if (!stacks.contains(kLevelKeys[l]) || !stacks[kLevelKeys[l]].is_array()) Fail(at, "is missing (a list of products)");
            const json& list = stacks[kLevelKeys[l]];
            // The lower limit applies to each stack, so every category has at least three products
            // and id 0 always exists.
            if (list.empty() || list.size() > static_cast<size_t>(kProductsPerStack)) {
                Fail(at, "must hold 1 to " + std::to_string(kProductsPerStack) + " products, not " + std::to_string(list.size()));
            }
            for (size_t i = 0; i < list.size(); ++i, ++id) {
                c.stacks[static_cast<size_t>(t)][static_cast<size_t>(l)].push_back(
                    ReadProduct(list[i], static_cast<LocalProductType>(t), id, at + "[" + std::to_string(i) + "]"));
            }
        }
    }

    c.hatsUnlockOrder = IdList(j, "hatsUnlockOrder", sourceName);
    for (size_t i = 0; i < c.hatsUnlockOrder.size(); ++i) {
        const int id = c.hatsUnlockOrder[i];
        // Ids 0 to 5 are refused, but there is no upper limit besides the catalogue's end, so hats
        // after the discoverable ones may be listed too.
        if (id < 6 || id >= c.Count(LocalProductType::Hat)) {
            Fail(sourceName + ": hatsUnlockOrder[" + std::to_string(i) + "]", "hat " + std::to_string(id) + " must be a hat of the catalogue with an id of at least 6");
        }
        // Searches only the entries before this one, so an entry cannot match itself. In [7, 9, 7]
        // the fault is reported at index 2.
        if (std::find(c.hatsUnlockOrder.begin(), c.hatsUnlockOrder.begin() + static_cast<long>(i), id) != c.hatsUnlockOrder.begin() + static_cast<long>(i)) {
            Fail(sourceName + ": hatsUnlockOrder[" + std::to_string(i) + "]", "lists hat " + std::to_string(id) + " a second time");
        }
    }
    c.characterOffers = IdList(j, "characterOffers", sourceName);
    for (size_t i = 0; i < c.characterOffers.size(); ++i) {
        const int id = c.characterOffers[i];
        // IdList lets 0 through, so the default skin is refused here. Unlike hats, a skin may be
        // listed more than once.
        if (id < 1 || id >= c.Count(LocalProductType::Skin)) {
            Fail(sourceName + ": characterOffers[" + std::to_string(i) + "]", "skin " + std::to_string(id) + " must be a skin of the catalogue other than 0");
        }
    }
    // An empty list is accepted here, unlike the two id lists above.
    if (!j.contains("raceRewards") || !j["raceRewards"].is_array()) Fail(sourceName + ": raceRewards", "must be a list of rewards");
    for (size_t i = 0; i < j["raceRewards"].size(); ++i) {
        c.raceRewards.push_back(ReadReward(j["raceRewards"][i], c, sourceName + ": raceRewards[" + std::to_string(i) + "]"));
    }
    if (!j.contains("defaultReward")) Fail(sourceName + ": defaultReward", "is missing");
    c.defaultReward = ReadReward(j["defaultReward"], c, sourceName + ": defaultReward");
    return c;
}

// The label keeps the folder's name, so messages say "config/catalogue.json" when the folder is
// config.
CatalogueConfig CatalogueConfig::LoadFromFolder(const std::filesystem::path& folder) {
    const auto file = folder / "catalogue.json";
    return FromJsonText(ContentFile::ReadText(file), ContentFile::Label(file));
}
