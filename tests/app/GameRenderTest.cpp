#include "app/Bot.h"
#include "app/Game.h"
#include "body/StringEmitter.h"
#include "body/StringPart.h"
#include "platform/physics/LayerMask.h"
#include "character/StringCharacter.h"
#include "platform/scene/World.h"
#include "flow/SaveKeys.h"
#include "meta/ChestRoomController.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenGameTest.h"
#include <string>
#include "platform/ui/TextLabel.h"
#include "platform/render/Camera.h"
#include "flow/GameManager.h"
#include "ui/UIManager.h"
#include "ui/CutFeedback.h"
#include "platform/input/Input.h"
#include "flow/LevelData.h"
#include "track/ColorChanger.h"
#include <type_traits>
#include "platform/math/Bounds.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include <algorithm>
#include <vector>

namespace {
// The real game drawn offscreen, frame by frame, as a player would see it at 270 × 480.
using GameRenderTest = OffscreenGameTest;

bool Yarn(int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 90; }          // a strong colour
bool RoadGrey(int r, int g, int b) { return r > 150 && std::abs(r - g) < 20 && std::abs(g - b) < 25; }   // light grey
bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }
}  // namespace

TEST_F(GameRenderTest, TheMainMenuAndARunOfLevelOneLookLikeTheGame) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 0, true));  // a returning player: no first-time guide masks the view
    for (int i = 0; i < 30; ++i) game.Frame(kFrame);

    Draw();
    EXPECT_GT(Count(0.2f, 0.08f, 0.8f, 0.2f, White), 50) << "the level caption and the milestone bar at the top";
    EXPECT_GT(Count(0.3f, 0.55f, 0.7f, 0.8f, Yarn), 100) << "the runner's yarn below the middle";

    Bot bot;
    Play(game, bot, 60 * 3);
    ASSERT_NE(UIManager::agent, nullptr);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay);
    Draw();
    EXPECT_GT(Count(0.3f, 0.5f, 0.7f, 0.8f, Yarn), 100) << "the runner's yarn around the centre";
    EXPECT_GT(Count(0.0f, 0.85f, 1.0f, 1.0f, RoadGrey), 500) << "the road below the runner";
    EXPECT_GT(Count(0.1f, 0.05f, 0.9f, 0.18f, Gold), 20) << "the level bar at the top";
    game.Shutdown();
}

// Group B's bonus level 5 is ridden on the motorcycle: two seconds into the run the red string bike
// and its dark tyres show under the runner, the road around it. The frame is written to
// skein-riding.png in the test image folder.
TEST_F(GameRenderTest, TheRunnerRidesTheMotorcycleOnABonusLevel) {
    Game game(GameOptions("B"));
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 5));
    Bot bot;
    Play(game, bot, 60 * 6);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay);
    DrawTo("skein-riding.png");
    auto bikeRed = [](int r, int g, int b) { return r > 150 && g < 110 && b < 100 && r - g > 80; };
    auto tyre = [](int r, int g, int b) { return std::max({r, g, b}) < 75; };
    EXPECT_GT(Count(0.25f, 0.5f, 0.75f, 0.95f, bikeRed), 80) << "the bike's red frame under the runner";
    EXPECT_GT(Count(0.25f, 0.5f, 0.75f, 0.95f, tyre), 60) << "its dark tyres";
    EXPECT_GT(Count(0.3f, 0.45f, 0.7f, 0.85f, Yarn), 100) << "the rider's yarn";
    game.Shutdown();
}

// The chest room after a win with three keys, three boxes opened: nine chests in a 3 × 3 grid, the
// opened ones warm-coloured with their reward and a check mark, the others closed. The frame is written
// to skein-chest-room.png in the test image folder.
TEST_F(GameRenderTest, TheChestRoomShowsNineBoxesWithTheOpenedOnesRewards) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game));
    PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, 3);
    UIManager::agent->EnableChestRoom();
    game.Frame(kFrame);
    ChestRoomController* room = ChestRoomController::ins();
    ASSERT_NE(room, nullptr);
    for (const int b : {0, 4, 8}) room->LootboxSelected(b);
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the open animations play out

    DrawTo("skein-chest-room.png");
    // Each box's centre, in fractions of the frame from the top-left: the grid's columns and rows.
    auto chest = [](int r, int g, int b) { return r > 120 && r < 235 && g > 60 && g < 180 && b < 110 && r - b > 70; };
    auto openChest = [](int r, int g, int b) { return r > 195 && g > 140 && g < 185 && b > 70 && b < 110; };
    const float xs[] = {0.236f, 0.5f, 0.764f};
    const float ys[] = {0.276f, 0.422f, 0.568f};
    for (int b = 0; b < 9; ++b) {
        const float x = xs[b % 3], y = ys[b / 3];
        const bool opened = b == 0 || b == 4 || b == 8;
        EXPECT_GT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, chest), 150) << "box " << b << " is drawn";
        if (opened) {
            EXPECT_GT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, openChest), 150) << "box " << b << " is open";
        } else {
            EXPECT_LT(Count(x - 0.1f, y - 0.06f, x + 0.1f, y + 0.06f, openChest), 20) << "box " << b << " is closed";
        }
    }
    game.Shutdown();
}

// Level 12 teaches the rope swing: halfway across its first gap the runner hangs from the rope it threw,
// seen by the swing camera. The frame is written to skein-swing.png in the test image folder.
TEST_F(GameRenderTest, TheRunnerHangsFromItsRopeOverTheGap) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 12));
    Bot bot;
    const StringCharacter* runner = nullptr;
    int64_t f = 0;
    for (; f < 60 * 20 && !(runner != nullptr && runner->isSwinging); ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        runner = World::Get().FindObjectOfType<StringCharacter>();
    }
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->isSwinging) << "the first swing of the level";
    for (int i = 0; i < 24; ++i, ++f) {  // about halfway across, the camera settled on the swing
        bot.Feed(f);
        game.Frame(kFrame);
    }
    ASSERT_TRUE(runner->isSwinging);

    DrawTo("skein-swing.png");
    // The swing camera looks from the left and behind: the runner right of the middle, its rope rising
    // from its hand to the knot at the top.
    EXPECT_GT(Count(0.5f, 0.55f, 0.8f, 0.75f, Yarn), 300) << "the runner's yarn body";
    EXPECT_GT(Count(0.55f, 0.15f, 0.8f, 0.55f, Yarn), 150) << "the rope above the runner";
    EXPECT_GT(Count(0.55f, 0.0f, 0.85f, 0.1f, [](int r, int g, int b) { return r > 120 && g < 80 && b < 100; }), 20)
        << "the knot the rope is tied to";
    game.Shutdown();
}

// Gems picked up during a run fly over the HUD to the gem counter at the top right, and the win screen
// counts the score up. Both frames are written to the test image folder (skein-gems-flying.png,
// skein-win-count-up.png).
TEST_F(GameRenderTest, GemsFlyToTheCounterAndTheWinScreenCountsTheScoreUp) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game));
    Bot bot;
    Play(game, bot, 60 * 2);
    UIManager* ui = UIManager::agent;
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->currentScreen, ScreenType::Gameplay);
    // Five gems picked up a moment apart just ahead of the runner.
    const Vector3 ahead = Camera::main()->transform().position() + Camera::main()->transform().forward() * 12.0f;
    for (int k = 0; k < 5; ++k) {
        ui->CreateScreenDiamond(ahead);
        for (int i = 0; i < 6; ++i) game.Frame(kFrame);
    }
    DrawTo("skein-gems-flying.png");
    auto gemBlue = [](int r, int g, int b) { return b > 170 && b > r + 50 && g > 90; };
    // The path from the middle of the screen to the counter (top right): gems on the way, not only at the ends.
    EXPECT_GT(Count(0.55f, 0.05f, 0.95f, 0.4f, gemBlue), 40) << "gems on their way up to the counter";
    EXPECT_EQ(ui->gemsInFlight(), 5);

    const int score = GameManager::agent->Score();
    GameManager::agent->Win(0.0f, 25);
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the win screen shows at 0.5 s; the count runs from 0.5 s
    ASSERT_EQ(ui->currentScreen, ScreenType::Win);
    for (int i = 0; i < 25; ++i) game.Frame(kFrame);
    const int shown = std::stoi(ui->endScore->text);
    EXPECT_GT(shown, score) << "counting";
    EXPECT_LT(shown, score + 25) << "not there yet";
    DrawTo("skein-win-count-up.png");
    EXPECT_GT(Count(0.2f, 0.1f, 0.8f, 0.2f, Gold), 50) << "the title";
    EXPECT_GT(Count(0.3f, 0.25f, 0.7f, 0.36f, White), 20) << "the score being counted";

    // The hat offer: the offered hat's model stands in front of the camera, seen through the panel.
    ui->ReportHatOffer(6);
    ui->ShowHatOffer();
    for (int i = 0; i < 20; ++i) game.Frame(kFrame);
    DrawTo("skein-hat-offer.png");
    ASSERT_FALSE(ui->hatsModels.empty());
    EXPECT_TRUE(ui->hatsModels[0]->activeInHierarchy());
    game.Shutdown();
}

namespace {
// A label or element of the loaded screens by its object's name, active or not.
RectTransform* Element(const char* name) {
    std::vector<RectTransform*> all;
    World::Get().FindObjectsOfType<RectTransform>(all, true);
    for (RectTransform* rt : all) {
        if (rt->gameObject().name == name) return rt;
    }
    return nullptr;
}

// The screen rectangle (pixels, origin bottom-left) round everything the renderers below `root` draw.
Rect OnScreen(const GameObject& root, const Camera& camera, Vector2 screen) {
    std::vector<Renderer*> renderers;
    root.GetComponentsInChildren<Renderer>(renderers);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Renderer* r : renderers) {
        const Bounds b = r->bounds();
        if (b.size().magnitude() <= 0.0f) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y, corner & 4 ? b.max().z : b.min().z);
            const Vector3 s = camera.WorldToScreenPoint(p, screen);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    }
    return x1 < x0 ? Rect() : Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Rim(int r, int g, int b) { return r < 80 && g < 90 && b < 120; }  // the texts' dark navy outline
}  // namespace

// The main menu of levels 1 and 10 as a returning player sees it, written to skein-menu-<level>.png in
// the test image folder. Its texts read over the light sky and the white track (light glyphs in a
// dark rim), the start prompt and the best score keep clear of the runner, the first colour gate and the
// first hazard ahead of it, and the race prompt of a tenth level keeps clear of the best score.
TEST_F(GameRenderTest, TheMainMenuTextReadsAndKeepsClearOfTheRunnerAndTheFirstGate) {
    for (const int level : {1, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Options o = GameOptions();
        o.dataDir = (dataDir / std::to_string(level)).string();
        Game game(o);
        ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, level, true));
        for (int i = 0; i < 60; ++i) game.Frame(kFrame);  // the current milestone has swelled
        DrawTo("skein-menu-" + std::to_string(level) + ".png");

        const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
        RectTransform* prompt = Element("tapToPlay");
        RectTransform* best = Element("HighScore");
        RectTransform* caption = Element("levelText");
        ASSERT_TRUE(prompt != nullptr && best != nullptr && caption != nullptr);
        // Pixels inside a screen rectangle (origin bottom-left) that pass `test`.
        auto count = [&](const Rect& r, auto&& test) {
            return Count(r.x / screen.x, 1.0f - r.yMax() / screen.y, r.xMax() / screen.x, 1.0f - r.y / screen.y, test);
        };
        for (RectTransform* text : {prompt, best, caption}) {
            const Rect r = text->GetScreenRect(screen);
            const std::string& name = text->gameObject().name;
            const int light = count(r, [](int r, int g, int b) { return White(r, g, b) || Gold(r, g, b); });
            EXPECT_GT(light, 40) << name << ": its glyphs";
            EXPECT_GT(count(r, Rim), light / 2) << name << ": the dark rim round them";
        }

        const Camera* camera = Camera::top();
        auto* runner = World::Get().FindObjectOfType<StringCharacter>();
        ASSERT_TRUE(camera != nullptr && runner != nullptr);
        const Rect runnerRect = OnScreen(runner->gameObject(), *camera, screen);
        ASSERT_GT(runnerRect.height, 20.0f);
        // The first colour gate and the first hazard: of each kind, the one nearest the runner in view.
        const Vector3 at = runner->transform().position();
        auto firstInView = [&](auto* kind) {
            std::vector<std::remove_pointer_t<decltype(kind)>*> all;
            World::Get().FindObjectsOfType(all);
            const GameObject* nearest = nullptr;
            for (const auto* c : all) {
                const Rect r = OnScreen(c->gameObject(), *camera, screen);
                if (r.height <= 0.0f || !Overlap(r, Rect(0, 0, screen.x, screen.y))) continue;
                if (nearest == nullptr || Vector3::Distance(c->transform().position(), at) < Vector3::Distance(nearest->transform().position(), at)) {
                    nearest = &c->gameObject();
                }
            }
            return nearest;
        };
        const GameObject* gate = firstInView(static_cast<ColorChanger*>(nullptr));
        const GameObject* hazard = firstInView(static_cast<ObstacleData*>(nullptr));
        ASSERT_TRUE(gate != nullptr && hazard != nullptr) << "a colour gate and a hazard ahead in view";
        for (RectTransform* text : {prompt, best}) {
            const Rect r = text->GetScreenRect(screen);
            const std::string& name = text->gameObject().name;
            EXPECT_FALSE(Overlap(r, runnerRect)) << name << " over the runner";
            EXPECT_FALSE(Overlap(r, OnScreen(*gate, *camera, screen))) << name << " over the first gate";
            EXPECT_FALSE(Overlap(r, OnScreen(*hazard, *camera, screen))) << name << " over the first hazard, " << hazard->name;
        }
        RectTransform* race = Element("tap2race");
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(race->gameObject().activeInHierarchy(), level == 10);
        if (level == 10) {
            Rect r = race->GetScreenRect(screen);
            // At the top of its pulse the prompt is 1.3 times its size about its centre.
            r = Rect(r.center().x - r.width * 0.65f, r.center().y - r.height * 0.65f, r.width * 1.3f, r.height * 1.3f);
            EXPECT_FALSE(Overlap(r, best->GetScreenRect(screen))) << "the race prompt over the best score";
        }
        game.Shutdown();
    }
}

// A runner that stops steering after the start meets a hazard: the frame of the cut, written to
// skein-cut.png in the test image folder, shows the spray of hot sparks, and the camera is off
// its rest for the shake.
TEST_F(GameRenderTest, ACutSparksAndShakesTheCamera) {
    Game game(GameOptions("A"));
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 0, true));
    Bot bot;
    Play(game, bot, 30);  // the bot's tap starts the run; then nobody steers
    Input::Reset();
    int frames = 0;
    for (; frames < 60 * 20 && (CutFeedback::agent == nullptr || CutFeedback::agent->flashing() == 0); ++frames) game.Frame(kFrame);
    ASSERT_NE(CutFeedback::agent, nullptr);
    ASSERT_GT(CutFeedback::agent->flashing(), 0) << "a hazard cut the runner within 20 s";
    game.Frame(kFrame);
    game.Frame(kFrame);  // the sparks fly a little way out
    EXPECT_TRUE(CutFeedback::agent->shaking());
    DrawTo("skein-cut.png");
    auto spark = [](int r, int g, int b) { return r > 230 && g > 190 && b > 80 && b < 190; };
    EXPECT_GT(Count(0.0f, 0.3f, 1.0f, 1.0f, spark), 6) << "sparks at the cut";
    game.Shutdown();
}

// A "+1" pop over the white track at its full size, written to skein-pop.png in the test image
// folder: bold gold glyphs inside a dark rim.
TEST_F(GameRenderTest, AYarnPopReadsOverTheTrack) {
    Game game(GameOptions());
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 0, true));
    // The pop at the top of its swell: shown, grown to full size and not yet shrinking.
    auto fullPop = []() -> RectTransform* {
        for (int i = 1; i <= 6; ++i) {
            RectTransform* pop = Element(("feedback" + std::to_string(i)).c_str());
            if (pop != nullptr && pop->gameObject().activeInHierarchy() && pop->transform().localScale().x > 0.97f) return pop;
        }
        return nullptr;
    };
    Bot bot;
    RectTransform* pop = nullptr;
    for (int64_t f = 0; f < 60 * 15 && pop == nullptr; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        pop = fullPop();
    }
    ASSERT_NE(pop, nullptr) << "a yarn collected within 15 s";
    EXPECT_TRUE(pop->GetComponent<TextLabel>()->bold);
    DrawTo("skein-pop.png");
    const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
    const Rect r = pop->GetScreenRect(screen);
    auto count = [&](auto&& test) {
        return Count(std::max(r.x, 0.0f) / screen.x, 1.0f - std::min(r.yMax(), screen.y) / screen.y, std::min(r.xMax(), screen.x) / screen.x,
                     1.0f - std::max(r.y, 0.0f) / screen.y, test);
    };
    const int gold = count(Gold);
    EXPECT_GT(gold, 15) << "the glyphs";
    EXPECT_GT(count(Rim), gold / 2) << "their rim";
    game.Shutdown();
}

// Cut apart mid-run: every part of the runner is torn at once, as a deadly hazard tears them, with no
// yarn left ahead to heal it. The string runs out, the runner collapses and the lose screen comes. Its
// loose strings lie where they fell; none goes on growing from the fallen body or stretching down
// through the road. The frame five seconds after the collapse is written to skein-lose-screen.png in
// the test image folder.
TEST_F(GameRenderTest, TheLoseScreenShowsTheFallenStringsLyingOnTheRoad) {
    Game game(GameOptions("A"));  // on foot
    ASSERT_NO_FATAL_FAILURE(BootToMainMenu(game, 0, true));
    Bot bot;
    bot.steers = false;
    Play(game, bot, 60);
    auto* runner = World::Get().FindObjectOfType<StringCharacter>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->isPlaying);
    // No yarn ahead heals it again.
    const int yarnLayer = LayerMask::NameToLayer("Yarn");
    for (const auto& owned : World::Get().objects()) {
        if (owned->layer == yarnLayer || owned->CompareTag("Super Rope")) owned->SetActive(false);
    }
    for (const Ref<StringPart>& part : runner->stringParts) {
        if (StringPart* p = part.get()) {
            p->isDead = true;
            p->killed = true;
            p->ScheduleDecay(0.0f, 0.6f);
        }
    }
    for (int i = 0; i < 60 * 6; ++i) game.Frame(kFrame);
    ASSERT_NE(UIManager::agent, nullptr);
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Lose);
    EXPECT_FALSE(runner->isPlaying);

    // Every loose string has been let go: none grows on from the body.
    for (const Ref<StringPart>& part : runner->stringParts) {
        const StringEmitter* emitter = part ? part->stringEmitter.get() : nullptr;
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->canEmit) << part->gameObject().name << " still emits";
        EXPECT_FALSE(emitter->stringEffect) << part->gameObject().name << " still draws a string";
    }
    DrawTo("skein-lose-screen.png");
    // Above the far road there is only sky: a string stretching down from the fallen body, as seen from
    // the camera behind it, would stand up the middle of the frame to its top.
    EXPECT_LT(Count(0.3f, 0.0f, 0.7f, 0.18f, Yarn), 30) << "a string standing up to the top of the frame";
    game.Shutdown();
}
