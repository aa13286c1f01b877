#include "RunnerFixture.h"
#include "content/OpponentTuning.h"
#include "flow/LevelManager.h"
#include "platform/ui/Slider.h"

namespace {
// The runner's scene with the race opponent of the game's template on its own follower, on the same
// path and road, one unit right of it (the runner one unit left), the dispatcher driving both. Steering
// decisions are left to the tests (changePositionRate far beyond any test) unless a test sets it.
class RaceOpponentTest : public RunnerTest {
protected:
    SplineFollower* opponentFollower = nullptr;
    StringCharacterAI* ai = nullptr;

    void BuildRace(bool active = true) {
        BuildScene();
        Build([&] {
            GameObject* f = GameObject::Create("OpponentFollower");
            opponentFollower = f->AddComponent<SplineFollower>();
            opponentFollower->direction = SplineDirection::Backward;
            opponentFollower->follow = false;
            opponentFollower->spline = follower->spline;
            opponentFollower->startPosition = 1.0;
            f->SetActive(active);
            OpponentTuning tuning;
            tuning.changePositionRate = 1000.0f;
            ai = BuildOpponent(&f->transform(), RunnerTuning{}, ShippedYarn(), tuning)->GetComponent<StringCharacterAI>();
            GlobalUpdateManager::agent->_stringCharacterAI = ai;
            ai->mySlider = GameObject::Create("OpponentSlider")->AddComponent<Slider>();
        });
        Frames(1, kStep);
        runner->transform().SetLocalPosition({-1, 0, 0});
        runner->myRigidbody->isKinematic = false;
        if (!active) return;
        ai->transform().SetLocalPosition({1, 0, 0});
        ai->myRigidbody->isKinematic = false;
        Frames(2, kStep);
    }
    void Start() {
        runner->StartPlaying();
        ai->StartPlaying();
        Frames(2, kStep);
    }

    // A static object ahead of the opponent by `ahead` along the road, `side` units right of it.
    GameObject* Ahead(const char* name, const char* tag, const char* layer, float ahead, float side, Vector3 size, bool trigger) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create(name);
            go->tag = tag;
            go->layer = LayerMask::NameToLayer(layer);
            go->transform().SetPosition(ai->transform().position() + Vector3(side, 0.6f, ahead));
            auto* box = go->AddComponent<BoxCollider>();
            box->size = size;
            box->isTrigger = trigger;
        });
        return go;
    }
};
}  // namespace

// Each steering decision heads for the nearest thing ahead: out of a hazard's way once it is within two
// units (to the probed road farthest from it), toward yarn, back to the middle for anything else.
TEST_F(RaceOpponentTest, SteersAwayFromHazardsAndTowardYarn) {
    struct Case {
        const char* what;
        const char* tag;
        const char* layer;
        float ahead, side;
        float lo, hi;  // the lane position chosen (local x)
    };
    const Case cases[] = {
        // The 20-unit road is hit by every probe: the one 5 to the right lies farthest from the hazard (the
        // physics step then keeps the chosen position inside the lane).
        {"hazard 1.5 ahead in its lane: the probed road farthest from it", "Obstacle", "Obstacle", 1.5f, 0.0f, 5.9f, 6.1f},
        {"hazard 3 ahead: not yet", "Obstacle", "Obstacle", 3.0f, 0.0f, 0.99f, 1.01f},
        {"yarn to its left: there", "Untagged", "Yarn", 3.0f, -2.5f, -1.6f, -1.4f},
        {"something on Default: the middle", "Untagged", "Default", 3.0f, 0.5f, -0.01f, 0.01f},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildRace();
        Start();
        ai->xPosition = 1.0f;
        ai->transform().SetLocalPosition({1.0f, ai->transform().localPosition().y, 0});
        Ahead("Thing", c.tag, c.layer, c.ahead, c.side, {1.0f, 1.0f, 0.4f}, c.tag[0] != 'O');
        ai->HandleAI();
        EXPECT_GE(ai->xPosition, c.lo) << c.what;
        EXPECT_LE(ai->xPosition, c.hi) << c.what;
    }
}

// The chosen lane is reached by easing, and with a hazard in its lane the opponent has left it by the
// time it gets there.
TEST_F(RaceOpponentTest, MovesOutOfAHazardsLane) {
    BuildRace();
    Start();
    ai->changePositionRate = 0.1f;
    ai->lastChangedPosition = 0.0f;
    const float x0 = ai->transform().localPosition().x;
    GameObject* blade = Ahead("Blade", "Obstacle", "Obstacle", 4.0f, 0.0f, {0.8f, 1.0f, 0.3f}, true);
    ASSERT_TRUE(RunUntil([&] { return ai->transform().position().z > blade->transform().position().z; }, 3.0f));
    // Clear of the blade: its half width and the body's radius.
    EXPECT_GT(std::abs(ai->transform().localPosition().x - x0), 0.65f) << "it is out of the blade's lane when it passes";
    EXPECT_NEAR(ai->xPosition, ai->maxX - 0.001f, 1e-3f) << "the dodge's target is kept inside the lane";
    EXPECT_GT(ai->mySlider->value(), 0.0f) << "its progress bar follows each decision";
}

// On a level without a race the opponent's follower stays inactive: the dispatcher still calls both
// steps, which return at once.
TEST_F(RaceOpponentTest, ItsStepsDoNothingWhileItsObjectIsInactive) {
    BuildRace(false);
    runner->StartPlaying();
    ai->StartPlaying();
    const Vector3 at = ai->transform().localPosition();
    Frames(30, kStep);
    EXPECT_FALSE(ai->isPlaying);
    EXPECT_EQ(ai->frameSteps, 0);
    EXPECT_EQ(ai->transform().localPosition(), at);
    EXPECT_EQ(ai->mySlider->value(), 0.0f);
}

// The first at the race finish wins: the opponent first dances and loses the level for the player (the
// lose screen, the challenge's steps kept); the opponent second cries and calls nothing.
TEST_F(RaceOpponentTest, TheFirstAtTheRaceFinishWins) {
    struct Case {
        const char* what;
        bool playerFirst;
    };
    for (const Case& c : {Case{"opponent first", false}, Case{"player first", true}}) {
        TearDown();
        SetUp();
        BuildRace();
        store.SetInt(SaveKeys::RACE_STEPS, 2);
        LevelManager::isRaceChallange = true;
        ui->canvasScreens.resize(kScreenCount, nullptr);
        GameObject* lose = GameObject::Create("Lose");
        GameObject::Create("Content", &lose->transform());
        lose->SetActive(false);
        ui->canvasScreens[static_cast<size_t>(ScreenType::Lose)] = lose;
        Start();
        game->finishedRaceFirst = c.playerFirst;
        Build([&] {
            GameObject* finish = GameObject::Create("RaceFinish");
            finish->tag = "Race Finish";
            finish->transform().SetPosition(ai->transform().position() + Vector3(0, 1, 0.3f));
            auto* trigger = finish->AddComponent<BoxCollider>();
            trigger->isTrigger = true;
            trigger->size = {1.5f, 3, 1};
        });
        const Vector3 followerAt = opponentFollower->transform().position();
        Frames(2, kStep);
        EXPECT_TRUE(ai->gameOver) << c.what;
        EXPECT_FALSE(ai->isPlaying) << c.what;
        EXPECT_EQ(ai->transform().parent(), nullptr) << c.what;
        EXPECT_NEAR(ai->transform().position().x, followerAt.x + 1.0f, 0.05f) << c.what;
        EXPECT_TRUE(ai->myRigidbody->isKinematic) << c.what;
        EXPECT_EQ(ai->myAnimator->currentState(), c.playerFirst ? "Cry" : "Dance") << c.what;
        EXPECT_TRUE(game->finishedRaceFirst) << c.what;
        EXPECT_EQ(game->lost, !c.playerFirst) << c.what;
        EXPECT_TRUE(runner->isPlaying) << "the player's runner runs on to its own finish: " << c.what;
        Seconds(0.6f, kStep);
        EXPECT_NEAR(ai->transform().eulerAngles().y, 180.0f, 0.5f) << c.what;
        EXPECT_EQ(ui->currentScreen == ScreenType::Lose, !c.playerFirst) << c.what;
        EXPECT_EQ(store.GetInt(SaveKeys::RACE_STEPS), 2) << c.what;
        LevelManager::isRaceChallange = false;
    }
}

// The opponent's speed upgrade counts at two thirds of the player's: at "SPEED_LVL" 30 its base speed is
// 10.39 + 0.5 against the runner's 10.39 + 0.75; from 60 on both have the whole unit.
TEST_F(RaceOpponentTest, ItsSpeedUpgradeCountsForTwoThirds) {
    struct Case {
        int level;
        float opponent, runner;
    };
    for (const Case& c : {Case{30, 0.5f, 0.75f}, Case{60, 1.0f, 1.0f}}) {
        TearDown();
        SetUp();
        store.SetInt(SaveKeys::SPEED_LVL, c.level);
        BuildRace();
        Start();
        EXPECT_NEAR(ai->_initialSpeed, 10.39f + c.opponent, 1e-4f) << c.level;
        EXPECT_NEAR(runner->_initialSpeed, 10.39f + c.runner, 1e-4f) << c.level;
    }
}

// A fall off the road stops the opponent for good and loses nothing for the player.
TEST_F(RaceOpponentTest, AFallStopsItForGood) {
    BuildRace();
    Start();
    ai->transform().SetLocalPosition({1.0f, -3.0f, 0.0f});
    ai->myRigidbody->isKinematic = true;
    Frames(2, kStep);
    EXPECT_TRUE(ai->gameOver);
    EXPECT_FALSE(ai->isPlaying);
    EXPECT_EQ(opponentFollower->followSpeed, 0.0f);
    EXPECT_FALSE(game->lost);
    EXPECT_FALSE(game->isGameOver);
}

// The opponent swings once a run: its first rope carries it to the landing point and lets it run on; a
// second rope of the same race is ignored.
TEST_F(RaceOpponentTest, ASecondSwingRopeIsIgnored) {
    BuildRace();
    Start();
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    Build([&] {
        first = GameObject::Create("Hang 1");
        first->transform().SetPosition(ai->transform().position() + Vector3(0, 9, 6));
        second = GameObject::Create("Hang 2");
        second->transform().SetPosition(ai->transform().position() + Vector3(0, 9, 40));
    });
    const float landing = static_cast<float>(opponentFollower->percent()) - 0.05f;
    ai->Swing(landing, 0.6f, &first->transform());
    ASSERT_TRUE(ai->startedSwing);
    ai->PauseRunning();
    ai->ThrowSwingRope();
    ai->StartSwinging();
    ASSERT_TRUE(RunUntil([&] { return ai->isSwinging; }, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return !ai->isSwinging; }, 2.0f));
    EXPECT_NEAR(opponentFollower->percent(), landing, 0.01) << "carried to the landing point";
    EXPECT_FALSE(ai->pauseRunning) << "it runs on";
    EXPECT_TRUE(ai->startedSwing) << "its swing is never cleared";

    ai->Swing(landing - 0.05f, 0.6f, &second->transform());
    EXPECT_EQ(ai->hangPoint.get(), first) << "the second rope is not taken";
}
