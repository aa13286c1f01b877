/*
 * Tests the tutorial guides together with what they share: the saved seen flags, the static step
 * index and the one GuideOverlay. Start rebuilds the scene as a fresh launch, GuidManager and
 * GuidAkManager then show steps during the following frames, and the tests read the active
 * objects, the overlay's holes and the flags. The last test works on an overlay of its own and
 * checks the geometry of its mask.
 */
#include "ServicesFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GuideOverlay.h"
#include "platform/ui/RectTransform.h"
#include "services/GuidAkManager.h"
#include "services/GuidManager.h"

namespace {
// Each Start is a new run of the program on the same saved progress.
class GuideTest : public ServicesTest {
protected:
    GuidManager* guides = nullptr;
    GuidAkManager* further = nullptr;
    std::vector<RectTransform*> steps, akSteps;
    GameObject* finger = nullptr;

    void TearDown() override {
        // The shared overlay outlives a test and refers to its rectangles, so it is emptied before
        // the base class tears down.
        GuideOverlay::Shared().Reset();
        ServicesTest::TearDown();
    }
    void Start(bool withFurther) {
        // Clears what would not survive a real restart: the objects, the overlay and the static
        // index. The saved flags are left alone, as they carry progress from one run to the next.
        // The step lists are emptied because their pointers belong to the old scene.
        ResetEngine();
        GuideOverlay::Shared().Reset();
        GuidAkManager::currentIndex = -1;
        steps.clear();
        akSteps.clear();
        Build([&] {
            Transform& canvas = GameObject::Create("MainMenu")->AddComponent<Canvas>()->transform();
            auto step = [&](const std::string& name, float x) {
                auto* rt = GameObject::Create(name, &canvas)->AddComponent<RectTransform>();
                rt->anchoredPosition = {x, 0};
                rt->gameObject().SetActive(false);
                return rt;
            };
            for (int i = 0; i < 3; ++i) steps.push_back(step("guid" + std::to_string(i), -300.0f + 300.0f * static_cast<float>(i)));
            finger = GameObject::Create("Finger", &steps[0]->transform());
            finger->SetActive(false);
            guides = GameObject::Create("GuidManager")->AddComponent<GuidManager>();
            guides->guid = steps;
            guides->Finger = finger;
            // Without this branch further keeps its earlier value, so only tests that passed true
            // may use it.
            if (withFurther) {
                for (int i = 0; i < 3; ++i) akSteps.push_back(step("ak" + std::to_string(i), 0));
                further = GameObject::Create("GuidAkManager")->AddComponent<GuidAkManager>();
                further->guid = akSteps;
            }
        });
    }
    static bool Seen(int step) { return PlayerPrefs::GetInt("crimsonlantern_guid" + std::to_string(step), 0) == 1; }
};
}  // namespace

TEST_F(GuideTest, TheFirstGuideShowsOnceAcrossRestarts) {
    Start(false);
    Frames(1);
    EXPECT_FALSE(GuideOverlay::Shared().IsShowing()) << "waits 0.05 s";
    Seconds(0.1f);
    EXPECT_TRUE(GuideOverlay::Shared().IsShowing());
    EXPECT_TRUE(steps[0]->gameObject().activeSelf());
    EXPECT_FALSE(steps[1]->gameObject().activeSelf());
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_TRUE(Seen(0));
    std::vector<Rect> holes;
    GuideOverlay::Shared().Holes(Input::screenSize(), holes);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(holes[0].Contains(steps[0]->screenRect().center()));

    // The flag saved by the first run must keep the guide hidden. One second is far beyond the
    // 0.05 s delay, so a late start would be noticed.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Start(false);
        Seconds(1.0f);
        EXPECT_FALSE(GuideOverlay::Shared().IsShowing());
        EXPECT_FALSE(steps[0]->gameObject().activeSelf());
    }
}

TEST_F(GuideTest, FurtherStepsAreMarkedOneByOneAndTheGuideRetiresWhenAllAreSeen) {
    // Marks the first guide as seen before the launch, leaving the further steps free to begin.
    // Their index is one behind the saved number: akSteps[0] marks flag 1, Display(1) marks flag 2
    // and Display(2) marks flag 3.
    store.SetInt("crimsonlantern_guid0", 1);
    Start(true);
    Frames(1);
    EXPECT_TRUE(Seen(1));
    EXPECT_TRUE(akSteps[0]->gameObject().activeSelf());
    EXPECT_TRUE(further->gameObject().activeSelf()) << "steps 2 and 3 are unseen";
    EXPECT_TRUE(GuideOverlay::Shared().IsShowing()) << "the background steps 1 and 2 of the first guide";
    further->Display(1);
    EXPECT_TRUE(Seen(2));
    EXPECT_FALSE(Seen(3));
    further->Hide();

    Start(true);
    Frames(1);
    EXPECT_FALSE(GuideOverlay::Shared().IsShowing()) << "step 1 was seen: nothing shows by itself";
    EXPECT_TRUE(further->gameObject().activeSelf());
    further->Display(2);
    EXPECT_TRUE(Seen(3));

    // Flags 1 to 3 are all set now, so the manager switches its own object off within the first
    // frame.
    Start(true);
    Frames(1);
    EXPECT_FALSE(further->gameObject().activeSelf());
}

TEST_F(GuideTest, DisplayOverAShowingOverlaySwitchesTheStepOnly) {
    Start(false);
    // One frame is shorter than the first guide's delay, so it is GuidBg that opens the overlay
    // and not the guide itself.
    Frames(1);
    guides->GuidBg();  // the overlay now shows steps 1 and 2
    guides->Display(0);
    EXPECT_TRUE(steps[0]->gameObject().activeSelf());
    std::vector<Rect> holes;
    GuideOverlay::Shared().Holes(Input::screenSize(), holes);
    EXPECT_EQ(holes.size(), 2u) << "the old targets stay";
    // Switching steps under an open overlay saves nothing, so step 0 still counts as unseen.
    EXPECT_FALSE(Seen(0));
}

TEST_F(GuideTest, TheMaskDarkensAllButTheHolesAndNothingOnceTheirScreenIsGone) {
    GuideOverlay overlay;
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
    GameObject* screen = nullptr;
    Build([&] {
        screen = GameObject::Create("MainMenu");
        screen->AddComponent<Canvas>();
        a = GameObject::Create("a", &screen->transform())->AddComponent<RectTransform>();
        b = GameObject::Create("b", &screen->transform())->AddComponent<RectTransform>();
        b->anchoredPosition = {50, 50};  // overlaps a
    });
    overlay.padding = 0;
    overlay.SetTargets({a, b});
    overlay.Show(0);
    const Vector2 size(540, 960);
    std::vector<Rect> holes, pieces;
    std::vector<float> xs, ys;
    // Fills holes and pieces, with holes in target order: 0 is a, 1 is b. The formulas below
    // depend on that order and on b lying up and to the right of a.
    overlay.MaskPieces(size, holes, xs, ys, pieces);
    float dark = 0;
    for (const Rect& p : pieces) {
        dark += p.width * p.height;
        for (const Rect& h : holes) EXPECT_FALSE(h.Contains(p.center()));
    }
    // Both rectangles have the same default size, so twice one area less the shared part is what
    // the holes cover. Two holes of 50 × 50 sharing 25 × 25 would leave 518400 - 4375 = 514025
    // dark. Pieces that overlapped each other would push the sum above this.
    const float ha = holes[0].width * holes[0].height;
    const float overlap = (holes[0].xMax() - holes[1].x) * (holes[0].yMax() - holes[1].y);
    EXPECT_NEAR(dark, size.x * size.y - (2 * ha - overlap), 1.0f) << "the screen minus both holes, counted once";

    // The vectors still hold the previous result, so MaskPieces has to empty pieces itself once
    // the targets' screen is inactive.
    screen->SetActive(false);
    overlay.MaskPieces(size, holes, xs, ys, pieces);
    EXPECT_TRUE(pieces.empty());
}
