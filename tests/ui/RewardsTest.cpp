// The reward half of the UI manager: gems and keys flying to the HUD and stored as they land, the end
// screen's score sequence and gem shower, the progression meter and the hat offer.
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "meta/CustomizationManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include "ui/UIManager.h"
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

class RewardsTest : public EngineTest {
protected:
    MemoryStore store;
    UIManager* ui = nullptr;
    GameManager* game = nullptr;
    Transform* canvas = nullptr;

    static RectTransform* Element(const std::string& name, Transform& parent, Vector2 anchor, Vector2 size) {
        auto* rt = GameObject::Create(name, &parent)->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
        rt->sizeDelta = size;
        return rt;
    }
    TextLabel* Label(const std::string& name, float y) {
        RectTransform* rt = Element(name, *canvas, {0.5f, 1.0f}, {800, 100});
        rt->anchoredPosition = {0, y};
        return rt->gameObject().AddComponent<TextLabel>();
    }
    GameObject* Object(const std::string& name, bool active = true) {
        GameObject* go = GameObject::Create(name, canvas);
        go->SetActive(active);
        return go;
    }

    // A UI manager with `gems` flying gem images, the gem counter at the top right, the payout area in
    // the middle, the key row and the end screen's labels and panels.
    void Make(int gems, bool useStore = true) {
        if (useStore) PlayerPrefs::Use(&store);
        Input::SetScreenSize({540, 960});
        Build([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>();
            game = GameObject::Create("GameManager")->AddComponent<GameManager>();
            game->customizationManager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();
            game->customizationManager->hatsUnlockOrder = {6, 7, 8};
            GameObject* root = GameObject::Create("Canvas");
            root->AddComponent<Canvas>();
            canvas = &root->transform();
            ui = root->AddComponent<UIManager>();
            ui->diamoundText = Label("diamoundText", -50);
            ui->diamondCounter = Element("diamondCounter", *canvas, {1, 1}, {80, 80});
            ui->diamondCounter->anchoredPosition = {-40, -40};
            ui->diamondsPoint = Element("diamondsPoint", *canvas, {0.5f, 0.5f}, {700, 260});
            for (int i = 0; i < gems; ++i) {
                RectTransform* gem = Element("screenGem" + std::to_string(i + 1), *canvas, {0.5f, 0.5f}, {70, 70});
                gem->gameObject().AddComponent<Image>()->sprite = "gem";
                gem->gameObject().SetActive(false);
                ui->screenGems.push_back(&gem->gameObject());
            }
            GameObject* row = Object("KeyRow", false);
            for (int i = 0; i < 3; ++i) {
                RectTransform* slot = Element("keySlot" + std::to_string(i + 1), row->transform(), {0, 1}, {80, 80});
                slot->anchoredPosition = {40.0f + 90.0f * static_cast<float>(i), -40};
                Image* image = slot->gameObject().AddComponent<Image>();
                image->color = Color(1, 1, 1, 0.3f);
                ui->keys[static_cast<size_t>(i)] = image;
            }
            ui->key = &Element("key", row->transform(), {0.5f, 0.5f}, {96, 96})->gameObject();
            ui->key->SetActive(false);
            ui->endScore = Label("endScore", -120);
            ui->multiplier = Label("multiplier", -270);
            ui->totalGems = Label("totalGems", -400);
            ui->collectx2text = Label("collectx2text", -500);
            ui->highScore = Label("highScore", -380);
            ui->highScore->gameObject().SetActive(false);
            ui->gemRewardScreen = Object("gemRewardScreen");
            ui->characterProgressionScreen = Object("characterProgressionScreen", false);
            ui->collectButton = Object("collectButton");
            ui->nothxcollect = Object("nothxcollect");
            GameObject* meter = Object("characterSliderFrame");
            ui->characterSlider = GameObject::Create("characterSlider", &meter->transform())->AddComponent<Image>();
            ui->characterSliderPercentageText = Label("characterSliderPercentageText", -700);
            ui->plus20Button = Object("plus20Button");
            ui->nothxplusButton = Object("nothxplusButton");
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
        store.DeleteAll();
    }
    int Gems() const { return PlayerPrefs::GetInt(SaveKeys::GEMS, 0); }
    int Flying() const {
        int n = 0;
        for (Transform* child : canvas->children()) {
            n += child->gameObject().name.starts_with("screenGem") && child->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }
};
}  // namespace

// A gem picked up on the track appears where it was seen, flies 0.65 s to the counter and is stored and
// counted when it lands. With every image in the air a pickup is credited at once: no gem is lost.
TEST_F(RewardsTest, APickedUpGemFliesToTheCounterAndIsStoredWhenItLands) {
    Make(2);
    store.SetInt(SaveKeys::GEMS, 10);
    Frames(1);
    GameObject* gem = ui->screenGems.front().get();
    ui->CreateScreenDiamond(Vector3(0, 1, 10));
    EXPECT_TRUE(gem->activeSelf());
    const Vector2 start = gem->GetComponent<RectTransform>()->position();
    EXPECT_EQ(Gems(), 10) << "not stored before it arrives";
    Seconds(0.33f);
    const Vector2 mid = gem->GetComponent<RectTransform>()->position();
    const Vector2 counter = ui->diamondCounter->position();
    EXPECT_GT(mid.x, start.x);
    EXPECT_LT(mid.x, counter.x) << "on its way";
    ui->CreateScreenDiamond(Vector3(0, 1, 10));
    ui->CreateScreenDiamond(Vector3(0, 1, 10));  // both images flying: this one is credited at once
    EXPECT_EQ(Gems(), 11);
    EXPECT_EQ(ui->collectedGems, 1);
    Seconds(0.7f);
    EXPECT_EQ(Gems(), 13);
    EXPECT_EQ(ui->collectedGems, 3);
    EXPECT_EQ(ui->diamoundText->text, "13");
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(ui->screenGems.size(), 2u) << "both images back in the pool";
    EXPECT_EQ(ui->gemsInFlight(), 0);
}

// The end screen: F = score + reward + 10 is what the high score is judged on; the total paid is the
// gems picked up plus the reward, at least 10; the score counts up to score + reward.
TEST_F(RewardsTest, TheScoreSequenceCountsUpAndJudgesTheHighScore) {
    struct Case {
        const char* name;
        int score, reward, collected, highScore;
        int total;      // totalGemsAmount
        int savedHs;    // "HS" after the sequence
        bool badge;
    };
    const Case cases[] = {
        {"nothing picked up", 0, 25, 0, 0, 25, 35, true},
        {"a small reward is raised to 10", 0, 4, 0, 100, 10, 100, false},
        {"gems picked up count", 120, 30, 7, 0, 37, 160, true},
        {"equal to the high score: no badge", 120, 30, 0, 160, 30, 160, false},
        {"one above it: a badge", 121, 30, 0, 160, 30, 161, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Make(0);
        store.SetInt(SaveKeys::HS, c.highScore);
        Frames(1);
        ui->collectedGems = c.collected;
        ui->DisplayScoreSequence(c.score, c.reward);
        EXPECT_EQ(ui->totalGemsAmount, c.total) << c.name;
        EXPECT_EQ(ui->totalGems->text, "+" + std::to_string(c.total) + "<size=34><sprite=0>") << c.name;
        EXPECT_EQ(ui->collectx2text->text, "+" + std::to_string(2 * c.total)) << c.name;
        EXPECT_EQ(ui->multiplier->text, "+" + std::to_string(c.reward)) << c.name;
        EXPECT_EQ(ui->endScore->text, std::to_string(c.score)) << c.name;
        EXPECT_EQ(ui->multiplier->color.a, 0.0f) << "the reward fades in";
        Seconds(1.0f);  // settled (0.5 s), half-way through the count
        const int shown = std::stoi(ui->endScore->text);
        EXPECT_GT(shown, c.score) << c.name;
        EXPECT_LT(shown, c.score + c.reward) << c.name;
        Seconds(0.7f);
        EXPECT_EQ(ui->endScore->text, std::to_string(c.score + c.reward)) << c.name;
        EXPECT_EQ(store.GetInt(SaveKeys::HS), c.savedHs) << c.name;
        EXPECT_EQ(ui->highScore->gameObject().activeSelf(), c.badge) << c.name;
        EXPECT_EQ(ui->multiplier->transform().localScale(), Vector3::zero()) << "the reward has slid into the score";
    }
}

// A payout of 400: 50 gems fly (the last leaves 49 × 0.12 / 8 s after the first), 350 are stored at once;
// the progression panel follows (50 × 0.12 − 1) / 8 + 1 s after the collect.
TEST_F(RewardsTest, ALargePayoutFlies50GemsAndStoresTheRestAtOnce) {
    Make(60);
    store.SetInt(SaveKeys::GEMS, 5);
    Frames(1);
    ui->totalGemsAmount = 400;
    ui->CollectGems();
    EXPECT_EQ(Gems(), 355);
    EXPECT_EQ(Flying(), 50);
    EXPECT_EQ(ui->gemsInFlight(), 50);
    EXPECT_FALSE(ui->collectButton->activeSelf());
    EXPECT_FALSE(ui->nothxcollect->activeSelf());
    ui->CollectGems();  // a second press pays nothing
    EXPECT_EQ(Gems(), 355);
    Seconds(0.7f);  // the first lands at 0.65 s
    EXPECT_GT(Gems(), 355);
    EXPECT_LT(Gems(), 405) << "landing one by one";
    Seconds(0.75f);  // the last one left at 0.735 s and takes 0.65 s
    EXPECT_EQ(Gems(), 405);
    EXPECT_EQ(ui->gemsInFlight(), 0);
    EXPECT_TRUE(ui->gemRewardScreen->activeSelf()) << "the panel moves on at 1.625 s";
    Seconds(0.2f);
    EXPECT_FALSE(ui->gemRewardScreen->activeSelf());
    EXPECT_TRUE(ui->characterProgressionScreen->activeSelf());
    EXPECT_EQ(store.GetInt(SaveKeys::PROGRESSION_STEPS), 1) << "the meter moved one step";
}

// Gems are written to the store as they land, so a flush in the middle of the shower holds every gem
// credited so far; gems still in the air when the scene goes are stored then.
TEST_F(RewardsTest, AShowerCutShortLosesNoCreditedGem) {
    const fs::path dir = fs::temp_directory_path() / ("skein-rewards-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        SqliteStore disk;
        ASSERT_TRUE(disk.Open(dir / "progress.db"));
        PlayerPrefs::Use(&disk);
        Make(60, false);
        PlayerPrefs::SetInt(SaveKeys::GEMS, 1000);
        Frames(1);
        ui->totalGemsAmount = 100;  // 25 fly, 75 at once
        ui->CollectGems();
        Seconds(0.8f);  // a gem leaves every 0.03 s and flies 0.65 s
        const int landed = ui->collectedGems;
        ASSERT_GT(landed, 0);
        ASSERT_LT(landed, 25);
        ASSERT_TRUE(PlayerPrefs::Save());  // the autosave's flush; a kill right after keeps exactly this
        Seconds(0.1f);  // more gems land after the flush: a kill now would lose only those
        {
            // What a fresh process would read, with the game still running: every gem credited by the flush.
            SqliteStore reader;
            ASSERT_TRUE(reader.Open(dir / "progress.db"));
            EXPECT_EQ(reader.GetInt(SaveKeys::GEMS, 0), 1000 + 75 + landed);
        }

        // The scene goes mid-shower (a restart kills every tween): what was still flying is stored.
        Tweens::KillAll();
        Object::Destroy(&ui->gameObject());
        Frames(1);
        EXPECT_EQ(disk.GetInt(SaveKeys::GEMS, 0), 1100);
        PlayerPrefs::Use(nullptr);
    }
    fs::remove_all(dir);
}

TEST_F(RewardsTest, ARewardBurstPaysEveryGemEvenBelowSix) {
    for (const int n : {3, 6, 200}) {
        TearDown();
        SetUp();
        Make(60);
        Frames(1);
        ui->BurstGems(n);
        Seconds(2.0f);
        EXPECT_EQ(Gems(), n) << n;
        EXPECT_EQ(ui->gemsInFlight(), 0) << n;
    }
    ui->BurstGems(0);
    ui->BurstGems(-5);
    EXPECT_EQ(Gems(), 200);
}

// A key flies to its slot, which turns white when it lands; the fourth key still flies to the third slot
// and the count stays at three. Held keys show white when the scene starts.
TEST_F(RewardsTest, KeysFlyToTheirSlotsAndNeverCountPastThree) {
    store.SetInt(SaveKeys::KEYS_COUNT, 1);
    Make(0);
    Frames(1);
    EXPECT_EQ(ui->keys[0]->color, Color::white()) << "a held key at start";
    EXPECT_LT(ui->keys[1]->color.a, 1.0f);
    ui->AddKey(Vector3(0, 1, 10));
    EXPECT_EQ(store.GetInt(SaveKeys::KEYS_COUNT), 2) << "stored at the pickup";
    EXPECT_TRUE(ui->key->transform().parent()->gameObject().activeSelf()) << "the key row shows";
    EXPECT_TRUE(ui->key->activeSelf());
    EXPECT_LT(ui->keys[1]->color.a, 1.0f) << "not before it lands";
    Seconds(0.7f);
    EXPECT_EQ(ui->keys[1]->color, Color::white());
    EXPECT_FALSE(ui->key->activeSelf());
    ui->AddKey(Vector3(0, 1, 10));
    ui->AddKey(Vector3(0, 1, 10));
    EXPECT_EQ(store.GetInt(SaveKeys::KEYS_COUNT), 3);
    EXPECT_TRUE(ui->canOpenChestRoom());
    Seconds(2.6f);
    EXPECT_FALSE(ui->key->transform().parent()->gameObject().activeSelf()) << "the row hides 2.5 s after a pickup";
}

// Each step fills a fifth of the meter, from the step before; the fifth opens the character offer and
// starts the meter again.
TEST_F(RewardsTest, TheFifthProgressionStepBringsTheCharacterOffer) {
    struct Case {
        int before;
        int stored;
        float fill;
        bool offer;
    };
    for (const Case c : {Case{0, 1, 0.2f, false}, Case{3, 4, 0.8f, false}, Case{4, 0, 1.0f, true}}) {
        TearDown();
        SetUp();
        store.SetInt(SaveKeys::PROGRESSION_STEPS, c.before);
        Make(0);
        Frames(1);
        ui->UpdateCharacterProgression(1);
        EXPECT_EQ(store.GetInt(SaveKeys::PROGRESSION_STEPS), c.stored) << c.before;
        EXPECT_FALSE(ui->plus20Button->activeSelf());
        EXPECT_NEAR(ui->characterSlider->fillAmount, c.fill - 0.2f, 1e-5f) << "starts from the step before";
        Seconds(1.0f);
        EXPECT_NEAR(ui->characterSlider->fillAmount, c.fill, 1e-5f) << c.before;
        EXPECT_EQ(ui->characterSliderPercentageText->text, std::to_string(static_cast<int>(c.fill * 100.0f + 0.5f)) + "%");
        EXPECT_EQ(ui->shouldShowOffer, c.offer);
        EXPECT_EQ(ui->plus20Button->activeSelf(), !c.offer) << "the +20% offer between steps";
    }
}

// The hat offer shows the offered hat's model and moves the unlock order on, wrapping at its end.
TEST_F(RewardsTest, TheHatOfferShowsItsModelAndAdvancesTheUnlockOrder) {
    Make(0);
    std::vector<GameObject*> models;
    Build([&] {
        ui->hatOfferENV = GameObject::Create("HatOfferENV");
        GameObject* hats = GameObject::Create("Hats", &ui->hatOfferENV->transform());
        for (int id = 6; id < 9; ++id) {
            models.push_back(GameObject::Create("Hat " + std::to_string(id), &hats->transform()));
            models.back()->SetActive(false);
        }
        ui->hatOfferENV->SetActive(false);
    });
    ui->hatsModels.assign(models.begin(), models.end());
    store.SetInt(SaveKeys::HAT_STEPS, 1);
    Frames(1);
    ui->ReportHatOffer(7);
    ui->ShowHatOffer();
    EXPECT_TRUE(ui->hatOfferENV->activeSelf());
    EXPECT_TRUE(models[1]->activeSelf());
    EXPECT_FALSE(models[0]->activeSelf());
    EXPECT_EQ(store.GetInt(SaveKeys::HAT_STEPS), 2);
    ui->ShowHatOffer();
    EXPECT_EQ(store.GetInt(SaveKeys::HAT_STEPS), 0) << "three hats in the order: wraps";
    const Vector3 toStage = ui->hatOfferENV->transform().position() - Camera::main()->transform().position();
    EXPECT_GT(Vector3::Dot(toStage, Camera::main()->transform().forward()), 1.0f) << "in front of the camera";
}
