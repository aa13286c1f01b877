// Screen layouts: the game's files load clean and hold what the scene builder hands to the UI manager;
// a bad file says where it is wrong; a build makes the canvas hierarchy the file describes.
#include "content/UiLayout.h"
#include "platform/ui/UIShineEffect.h"
#include "ui/ShineUI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/EngineHarness.h"
#include <filesystem>

namespace {
class UiLayoutTest : public EngineTest {};

// The element that holds `name` as a child, and whether `name` is its first child.
const UiElementData* ParentOf(const UiElementData& e, const std::string& name, bool* first) {
    // Searches depth first: a child is compared by name, then its own subtree is searched before
    // the next sibling. The root's own name is not compared, since it has no parent here. The
    // result points into the tree passed in, so it lasts only as long as that layout; null means
    // the name was not found, and then `first` is left as the caller set it.
    for (size_t i = 0; i < e.children.size(); ++i) {
        if (e.children[i].name == name) {
            *first = i == 0;
            return &e;
        }
        if (const UiElementData* p = ParentOf(e.children[i], name, first)) return p;
    }
    return nullptr;
}

// Parses a text that must be refused and returns its problems as printable lines, in the order
// they were recorded. The check is an EXPECT because gtest's ASSERT macros return without a value,
// which a function returning a vector cannot do.
std::vector<std::string> ProblemsOf(const std::string& text) {
    ContentProblems problems;
    EXPECT_FALSE(UiLayout::Parse(text, "ui/test.json", problems).has_value()) << text;
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(p.ToString());
    return lines;
}
}  // namespace

TEST_F(UiLayoutTest, TheGameLayoutsLoadCleanAndHoldEveryNamedPart) {
    ContentProblems problems;
    const auto layouts = UiLayout::LoadFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "ui", problems);
    // Each problem becomes a failure of its own and the test goes on, so one run lists every
    // mistake in the layout files.
    for (const ContentProblem& p : problems) ADD_FAILURE() << p.ToString();

    // `file` is the key in the loaded map, `root` the name at the top of the tree, and `names` the
    // elements that must exist at whatever depth; where they sit is checked for some of them in
    // the next test.
    struct Screen {
        const char* file;
        const char* root;  // the screen canvas's name
        std::vector<const char*> names;
    };
    const Screen screens[] = {
        {"main_menu", "MainMenu", {"levelText", "menuHighScore", "MilestoneBar", "milestone1", "milestone1Number", "milestone10",
                                   "giftIcon", "tap2race", "bonusLevel", "motorButton", "shopButton", "raceChallengeButton",
                                   "comingSoonText", "tapToPlay"}},
        {"gameplay", "Gameplay", {"LevelSlider", "HealthBarSlider", "CannonSlider", "from", "to", "scoreText", "shootText",
                                  "FeverIcon", "MagnetIcon", "ShieldIcon", "SlowmoIcon", "KeyIcon"}},
        {"win", "Win", {"endScore", "multiplier", "totalGems", "highScore", "gemRewardScreen", "characterProgressionScreen",
                        "diamondsPoint", "collectButton", "collectX2Button", "collectx2text", "nothxcollect", "characterSlider",
                        "characterSliderPercentageText", "plus20Button", "nothxplusButton", "nextButton"}},
        {"lose", "Lose", {"retryButton"}},
        {"character_offer", "CharacterOffer", {"unlockCharacterButton", "closeCharacterOffer"}},
        {"hat_offer", "HatOffer", {"hatOfferUI", "hatOfferButtons", "unlockHatButton", "closeHatOffer"}},
        {"chest_room", "ChestRoom", {"closeChestRoom"}},
        {"new_veh", "NewVeh", {"closeVehScreen"}},
        {"race_challange", "RaceChallange", {"closeRaceChallange"}},
        {"overlay", "Overlay", {"diamondCounter", "diamoundText", "KeyRow", "keySlot1", "keySlot3", "key", "screenGem1",
                                "feedback1"}},
        {"loading", "Loading", {"debugStatus"}},
    };
    for (const Screen& s : screens) {
        const auto it = layouts.find(s.file);
        // An assert, because the iterator is dereferenced next and a missing layout would give
        // end().
        ASSERT_NE(it, layouts.end()) << s.file;
        const UiLayout& layout = it->second;
        EXPECT_EQ(layout.root().name, s.root) << s.file;
        for (const char* name : s.names) EXPECT_TRUE(layout.Has(name)) << s.file << " lacks " << name;
        // The overlay and loading layouts are exempt: they need no child called Content, and
        // nothing is said here about what they show at the start.
        if (std::string(s.file) != "overlay" && std::string(s.file) != "loading") {
            // A screen is shown by switching its canvas and the canvas's first child.
            ASSERT_FALSE(layout.root().children.empty()) << s.file;
            EXPECT_EQ(layout.root().children[0].name, "Content") << s.file;
            EXPECT_EQ(layout.root().children[0].active, std::string(s.file) == "main_menu") << s.file << ": only the menu starts shown";
        }
    }
}

TEST_F(UiLayoutTest, PartsTheGameFindsThroughTheirParentsSitWhereItLooks) {
    ContentProblems problems;
    const auto layouts = UiLayout::LoadFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "ui", problems);
    // One parent and child pair that must hold in a layout. A false `first` means the position is
    // not checked, not that the child must come later.
    struct Case {
        const char* file;
        const char* child;
        const char* parent;
        bool first;  // the game takes the parent's first child
    };
    const Case cases[] = {
        {"overlay", "key", "KeyRow", false},                   // the key row is the flying key's parent
        {"gameplay", "FeverIcon", "FeverFrame", true},         // an icon's parent is its frame
        {"gameplay", "KeyIcon", "KeyFrame", true},
        {"gameplay", "LevelFill", "LevelSlider", true},
        {"win", "characterSlider", "characterSliderFrame", true},  // the meter is the fill's parent
        {"hat_offer", "hatOfferButtons", "hatOfferUI", true},  // an unlock hides the panel's first child
        {"main_menu", "milestone1Number", "milestone1", true}, // a done milestone hides its first child
    };
    for (const Case& c : cases) {
        const auto it = layouts.find(c.file);
        ASSERT_NE(it, layouts.end()) << c.file;
        // Declared afresh for each case, since ParentOf writes it only when it finds the name; a
        // value kept from the case before could hide a miss.
        bool first = false;
        const UiElementData* parent = ParentOf(it->second.root(), c.child, &first);
        ASSERT_NE(parent, nullptr) << c.file << ": " << c.child;
        EXPECT_EQ(parent->name, c.parent) << c.file << ": " << c.child;
        if (c.first) {
            EXPECT_TRUE(first) << c.file << ": " << c.child << " must be the first child";
        }
    }
}

TEST_F(UiLayoutTest, ProblemsNameTheFileTheElementAndTheKey) {
    // A bad layout text and how its report must begin. Later problems from the same text are not
    // looked at, so each text holds one mistake to keep the first report predictable.
    struct Case {
        const char* text;
        const char* expected;  // the start of the first problem
    };
    // The expected paths run from the root to the element. Names are unique across the whole
    // layout and not just among siblings: 'a' under Win and 'a' under Win/b clash, and the later
    // one, Win/b/a, is reported together with the earlier path. An element without a name cannot
    // be given a path, so it is reported under its parent, and a fault in the canvas block is
    // reported without an element.
    const Case cases[] = {
        {R"({"name": "Win", "children": [{"name": "endScore", "size": [1]}]})",
         "ui/test.json: element 'endScore' (Win/endScore): 'size' must be two numbers [x, y]"},
        {R"({"name": "Win", "children": [{"name": "a", "colour": "#fff"}]})",
         "ui/test.json: element 'a' (Win/a): 'colour' is not an element key"},
        {R"({"name": "Win", "children": [{"name": "a"}, {"name": "b", "children": [{"name": "a"}]}]})",
         "ui/test.json: element 'a' (Win/b/a): the name is already used by 'Win/a'"},
        {R"({"name": "Win", "children": [{"name": "icon", "image": {"sprite": "diamond"}}]})",
         "ui/test.json: element 'icon' (Win/icon): 'image.sprite' must name a UI sprite: 'gem', 'key'"},
        {R"({"name": "Win", "children": [{"name": "icon", "image": {"color": "red"}}]})",
         "ui/test.json: element 'icon' (Win/icon): 'image.color' must be a colour: \"#rrggbb\", \"#rrggbbaa\""},
        {R"({"name": "Win", "children": [{"name": "bar", "slider": {"fill": "Fill"}}]})",
         "ui/test.json: element 'bar' (Win/bar): 'slider.fill' names 'Fill', which is not an element inside 'bar'"},
        {R"({"name": "Win", "children": [{"name": "price", "text": {"text": "9<sprite=40>"}}]})",
         "ui/test.json: element 'price' (Win/price): 'text.text' shows <sprite=40>, but the UI sprites are 0 to"},
        {R"({"name": "Win", "children": [{"name": "b", "image": {"shine": 0}}]})",
         "ui/test.json: element 'b' (Win/b): 'image.shine' must be a number from 0.1"},
        {R"({"name": "Win", "children": [{"name": "t", "text": {"align": "middle"}}]})",
         "ui/test.json: element 't' (Win/t): 'text.align' must be one of 'top-left'"},
        {R"({"name": "Win", "children": [{"anchor": "top"}]})", "ui/test.json: under 'Win': an element has no \"name\""},
        {R"({"name": "Win", "canvas": {"matchWidthOrHeight": 2}})", "ui/test.json: canvas: 'matchWidthOrHeight' must be a number from 0"},
        {R"({"name": "Win", )", "ui/test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = ProblemsOf(c.text);
        // Guards problems[0] below: a text that was wrongly accepted may leave the list empty.
        ASSERT_FALSE(problems.empty()) << c.text;
        // Compares only as many characters as the expected text has. The expectations for shine,
        // align and sprite numbers stop before the upper bound or the rest of the choices, so
        // those can grow without touching this test. A report shorter than the expectation is
        // simply compared whole and fails.
        EXPECT_EQ(problems[0].substr(0, std::string(c.expected).size()), c.expected) << problems[0];
    }
}

TEST_F(UiLayoutTest, BuildMakesTheCanvasHierarchyAndFindsItsParts) {
    ContentProblems problems;
    // One layout covers the element kinds at once: a group with alpha, a shadowed text, a slider
    // whose fill is its own child, an element that starts inactive and scaled, and a disabled
    // button that also has a shining image.
    const auto layout = UiLayout::Parse(R"({
        "name": "Gameplay", "canvas": {"sortingOrder": 3, "matchWidthOrHeight": 1},
        "children": [{"name": "Content", "anchor": "stretch", "size": [0, 0], "group": {"alpha": 0.5}, "children": [
            {"name": "scoreText", "anchor": "top", "pos": [0, -300], "size": [600, 100], "text": {"text": "0", "size": 76, "shadow": "#00000080"}},
            {"name": "LevelSlider", "anchor": "top", "size": [600, 40], "slider": {"fill": "LevelFill", "value": 0.25},
             "children": [{"name": "LevelFill", "anchor": "stretch", "size": [0, 0], "image": {"color": "#FFD23F"}}]},
            {"name": "shootText", "active": false, "scale": 2, "text": {"text": "TAP TO SHOOT!"}},
            {"name": "retryButton", "button": {"interactable": false}, "image": {"shine": 1.5}}
        ]}]})",
                                        "ui/test.json", problems);
    // The message is evaluated only on failure, and it still has to cope with an empty problem
    // list before reading the first entry.
    ASSERT_TRUE(layout) << (problems.empty() ? "" : problems[0].ToString());
    UiScreen screen;
    // The outer Build belongs to the test harness, the inner one to the layout. `screen` is
    // declared outside the lambda so that the built parts can be looked up afterwards.
    Build([&] { screen = layout->Build(); });

    ASSERT_NE(screen.canvas, nullptr);
    EXPECT_EQ(screen.canvas->sortingOrder, 3);
    EXPECT_EQ(screen.canvas->matchWidthOrHeight, 1.0f);
    EXPECT_EQ(screen.root->transform().GetChild(0)->gameObject().name, "Content");
    EXPECT_FLOAT_EQ(screen.Get<CanvasGroup>("Content")->alpha, 0.5f);

    TextLabel* score = screen.Require<TextLabel>("scoreText");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text, "0");
    EXPECT_EQ(score->fontSize, 76.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, so the shadow is half transparent
    // black.
    EXPECT_EQ(score->shadowColor, Color::FromBytes(0, 0, 0, 128));
    // The JSON gives no pivot; the anchor "top" alone sets it to the middle of the upper edge, so
    // a pos of -300 is measured down to the top of the text and not to its centre.
    EXPECT_EQ(score->GetComponent<RectTransform>()->pivot, Vector2(0.5f, 1.0f)) << "a top element hangs from its top edge";

    Slider* bar = screen.Require<Slider>("LevelSlider");
    ASSERT_NE(bar, nullptr);
    // The slider block names its fill by text, and the build must turn that name into the very
    // RectTransform of the child element.
    EXPECT_EQ(bar->fillRect.get(), screen.Get<RectTransform>("LevelFill"));
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    // The file stretches the fill over the whole slider, but the starting value must already have
    // been applied: 0.25 pulls the right anchor in to a quarter of the width.
    EXPECT_FLOAT_EQ(screen.Get<RectTransform>("LevelFill")->anchorMax.x, 0.25f) << "the value shows through the fill";

    GameObject* shoot = screen.RequireObject("shootText");
    EXPECT_FALSE(shoot->activeSelf());
    // A single scale number applies to x and y, while z stays 1.
    EXPECT_EQ(shoot->transform().localScale(), Vector3(2, 2, 1));
    EXPECT_FALSE(screen.Get<Button>("retryButton")->interactable);
    const ShineUI* shine = screen.Get<ShineUI>("retryButton");
    // The "shine" number under the image adds a ShineUI to the same object, becomes its
    // animationSpeed, and the ShineUI is wired to the UIShineEffect beside it.
    ASSERT_NE(shine, nullptr) << "a shining image sweeps by itself";
    EXPECT_EQ(shine->animationSpeed, 1.5f);
    EXPECT_EQ(shine->_shineEffect, screen.Get<UIShineEffect>("retryButton"));
    // The lookups so far must have left no problem behind, so the count of two below comes only
    // from the failing lookups that follow.
    EXPECT_TRUE(screen.problems.empty());

    // Require does not throw on a failed lookup: it returns null and adds a problem to the screen.
    // The two calls show its two failures, first a name that no element has, then an element that
    // exists but lacks the component asked for.
    EXPECT_EQ(screen.Require<Button>("continueButton"), nullptr);
    EXPECT_EQ(screen.Require<Button>("scoreText"), nullptr);
    ASSERT_EQ(screen.problems.size(), 2u);
    EXPECT_EQ(screen.problems[0].ToString(), "ui/test.json: element 'continueButton' is missing");
    EXPECT_EQ(screen.problems[1].ToString(), "ui/test.json: element 'scoreText' has no Button");
}
