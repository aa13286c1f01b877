// The runner's power-ups on a real runner: pickups, the timed effects and their ends in game time, a
// second pickup of a kind, the shield's throw, the magnet's reach, keys, and the run finish ending them.
// Also the push wall the runner runs into.
#include "character/RunnerFixture.h"
#include "content/PowerUpTemplate.h"
#include "flow/LevelData.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "track/NumberLabel.h"
#include "track/PowerUp.h"
#include "track/PowerUpsController.h"
#include "track/PushWall.h"
#include "track/PushZone.h"
#include <cmath>

namespace {

class PowerUpTest : public RunnerTest {
protected:
    PowerUpsController* powerUps = nullptr;
    MagnetPowerup* magnet = nullptr;

    void PlayWithPowerUps(float powerUpTime = 6.0f) {
        RunnerTuning tuning;
        tuning.powerUpTime = powerUpTime;
        BuildScene(tuning);
        Build([&] { magnet = BuildPowerUps(*runner, tuning); });
        GlobalUpdateManager::agent->_magnetPowerup = magnet;  // the dispatcher drives the runner's magnet
        powerUps = runner->GetComponent<PowerUpsController>();
        runner->StartPlaying();
        Frames(2, kStep);
    }

    // A power-up pickup of `type` at the runner's chest.
    GameObject* PowerUpAtRunner(PowerUps type) {
        GameObject* go = PickupAtRunner("PowerUp", "Powerup");
        go->AddComponent<PowerUp>()->type = type;
        return go;
    }

    // Runs frames of one physics step each until `seconds` of game (scaled) time have passed.
    static void GameSeconds(float seconds) {
        const double end = Time::timeAsDouble() + seconds - 1e-6;
        while (Time::timeAsDouble() < end) Frames(1, kStep);
    }

    // A hazard piece at the runner's chest, tagged `tag`, with the data a throw reads.
    GameObject* HazardAtRunner(const char* tag) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create("Hazard");
            go->tag = tag;
            go->layer = LayerMask::NameToLayer("Obstacle");
            go->transform().SetPosition(runner->transform().position() + Vector3(0, 1, 0.2f));
            auto* box = go->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = {1.0f, 2.0f, 0.4f};
            go->AddComponent<ObstacleData>()->myRoot = go;
        });
        return go;
    }

    bool On(PowerUps kind) const {
        switch (kind) {
            case PowerUps::Fever: return StringCharacter::isFever;
            case PowerUps::Magnet: return powerUps->magnetRange->activeSelf();
            case PowerUps::Shield: return runner->isInvincible && powerUps->shield2->activeSelf();
            case PowerUps::Slowmo: return Time::timeScale() < 1.0f;
            case PowerUps::Key: return false;
        }
        return false;
    }
};

// Each timed pickup starts its effect and its icon for the power-up time and ends by itself.
TEST_F(PowerUpTest, APickupStartsItsEffectAndItsIconAndEndsOnTime) {
    for (PowerUps kind : {PowerUps::Fever, PowerUps::Magnet, PowerUps::Shield}) {
        PlayWithPowerUps(2.0f);
        GameObject* pickup = PowerUpAtRunner(kind);
        Frames(2, kStep);
        EXPECT_FALSE(pickup->activeSelf()) << "the pickup is taken";
        EXPECT_TRUE(On(kind)) << static_cast<int>(kind);
        ASSERT_FALSE(presentation->icons.empty());
        EXPECT_EQ(presentation->icons.back(), std::make_pair(2.0f, kind));
        EXPECT_EQ(presentation->Impacts(HapticType::Heavy), 1);
        GameSeconds(1.9f);
        EXPECT_TRUE(On(kind)) << static_cast<int>(kind);
        GameSeconds(0.2f);
        EXPECT_FALSE(On(kind)) << static_cast<int>(kind);
        TearDown();
        SetUp();
    }
}

// With a power-up time of 6, slow motion halves the time scale and its icon drains over 3 s; the time
// scale starts back after 3 s of game time, about 6 s of real time, and is 1 again 0.2 s later.
TEST_F(PowerUpTest, SlowMotionEndsAfterHalfThePowerUpTimeOfGameTime) {
    PlayWithPowerUps(6.0f);
    powerUps->ActivateSlowMo(6.0f);
    ASSERT_EQ(presentation->icons.size(), 1u);
    EXPECT_EQ(presentation->icons[0], std::make_pair(3.0f, PowerUps::Slowmo));
    const double realStart = Time::unscaledTimeAsDouble();
    const double gameStart = Time::timeAsDouble();
    Seconds(1.0f, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Until the end: still slow after 5 s of real time (2.5 s of game time).
    Seconds(4.0f, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    ASSERT_TRUE(RunUntil([] { return Time::timeScale() > 0.5f; }, 3.0f));
    EXPECT_NEAR(Time::timeAsDouble() - gameStart, 3.0, 0.05) << "the end comes after 3 s of game time";
    EXPECT_NEAR(Time::unscaledTimeAsDouble() - realStart, 6.0, 0.25) << "which is about 6 s of real time";
    GameSeconds(0.25f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// A second pickup of a kind that is on restarts its time: the effect lasts until the second end and
// nothing doubles (one bubble, one volume, the time scale halved once).
TEST_F(PowerUpTest, ASecondPickupOfAKindRestartsItsTime) {
    for (PowerUps kind : {PowerUps::Fever, PowerUps::Magnet, PowerUps::Shield, PowerUps::Slowmo}) {
        PlayWithPowerUps(2.0f);
        const float effect = kind == PowerUps::Slowmo ? 1.0f : 2.0f;  // game seconds the effect lasts
        PowerUpAtRunner(kind);
        Frames(2, kStep);
        GameSeconds(0.6f * effect);
        PowerUpAtRunner(kind);
        Frames(2, kStep);
        EXPECT_EQ(presentation->icons.size(), 2u);
        if (kind == PowerUps::Slowmo) GameSeconds(0.3f);  // past the ease down
        EXPECT_TRUE(On(kind));
        if (kind == PowerUps::Slowmo) {
            EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "halved once, not twice";
        }
        GameSeconds(0.6f * effect);  // past the first pickup's end
        EXPECT_TRUE(On(kind)) << static_cast<int>(kind) << ": the first end was called off";
        GameSeconds(0.5f * effect);  // past the second pickup's end (and the ease back)
        EXPECT_FALSE(On(kind)) << static_cast<int>(kind);
        if (kind == PowerUps::Shield) {
            EXPECT_FALSE(powerUps->shield->activeSelf());
        }
        TearDown();
        SetUp();
    }
}

// While shielded a deadly hazard tears nothing: the bubble meets it first and throws it away. The same
// hazard unshielded tears the body.
TEST_F(PowerUpTest, TheShieldIgnoresADeadlyHitAndThrowsThePieceAway) {
    for (bool shielded : {true, false}) {
        PlayWithPowerUps(6.0f);
        if (shielded) powerUps->ActivateSheield(6.0f);
        Frames(1, kStep);
        GameObject* hazard = HazardAtRunner("DeadlyObs");
        Frames(3, kStep);
        if (shielded) {
            EXPECT_EQ(runner->MultiPartsHealth(), 1.0f) << "nothing torn";
            ASSERT_EQ(presentation->thrown.size(), 1u);
            EXPECT_EQ(presentation->thrown[0], hazard->GetComponent<ObstacleData>());
        } else {
            EXPECT_TRUE(presentation->thrown.empty());
            bool torn = false;
            for (int i = 0; i < StringCharacter::kPartCount; ++i) torn = torn || Part(i).isDead;
            EXPECT_TRUE(torn);
        }
        TearDown();
        SetUp();
    }
}

// The magnet pulls yarn that entered its volume toward the runner, never what lies outside it, and
// leaves a single attracted yarn where it is until a second joins it.
TEST_F(PowerUpTest, TheMagnetPullsOnlyWithinItsVolume) {
    PlayWithPowerUps(6.0f);
    runner->follower->followSpeed = 0.0f;
    auto yarnAt = [&](const Vector3& offset) {
        GameObject* go = nullptr;
        Build([&] {
            go = GameObject::Create("Yarn");
            go->layer = StringCharacter::kYarnLayer;
            go->transform().SetPosition(runner->transform().position() + offset);
            auto* s = go->AddComponent<SphereCollider>();
            s->isTrigger = true;
            s->radius = 0.4f;
        });
        return go;
    };
    powerUps->ActivateMagnet(6.0f);
    GameObject* first = yarnAt({4.0f, 1.0f, 0.0f});
    GameObject* outside = yarnAt({0.0f, 1.0f, 12.0f});
    Frames(3, kStep);
    runner->follower->followSpeed = 0.0f;
    const Vector3 firstAt = first->transform().position();
    Frames(5, kStep);
    EXPECT_EQ(first->transform().position(), firstAt) << "one attracted yarn is left where it is";
    GameObject* second = yarnAt({-4.0f, 1.0f, 0.0f});
    const Vector3 outsideAt = outside->transform().position();
    Frames(4, kStep);
    const Vector3 pull = magnet->attractionPoint->transform().position();
    EXPECT_LT(Vector3::Distance(first->transform().position(), pull), Vector3::Distance(firstAt, pull) - 1.0f);
    EXPECT_LT(Vector3::Distance(second->transform().position(), pull), 3.0f);
    EXPECT_EQ(outside->transform().position(), outsideAt) << "beyond the volume nothing moves";
    EXPECT_TRUE(RunUntil([&] { return !first->activeSelf() && !second->activeSelf(); }, 1.0f)) << "the runner collects them";
}

// A key gives one key at once and starts no timer; at three keys the count stays three.
TEST_F(PowerUpTest, AKeyAddsOneKeyAndNeverMoreThanThree) {
    for (const auto& [saved, expected] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{3, 3}}) {
        PlayWithPowerUps(6.0f);
        PlayerPrefs::SetInt(SaveKeys::KEYS_COUNT, saved);
        PowerUpAtRunner(PowerUps::Key);
        Frames(2, kStep);
        EXPECT_EQ(PlayerPrefs::GetInt(SaveKeys::KEYS_COUNT, 0), expected) << "from " << saved;
        EXPECT_TRUE(presentation->icons.empty()) << "a key has no timer";
        TearDown();
        SetUp();
    }
}

// A power-up object that is inactive is not taken.
TEST_F(PowerUpTest, AnInactivePowerUpDoesNothing) {
    PlayWithPowerUps(6.0f);
    GameObject* pickup = PowerUpAtRunner(PowerUps::Shield);
    pickup->SetActive(false);
    Frames(3, kStep);
    EXPECT_FALSE(runner->isInvincible);
    EXPECT_TRUE(presentation->icons.empty());
}

// The run finish ends every power-up at once; their pending ends are called off, so a slow-motion end
// does not pull the time scale down again later.
TEST_F(PowerUpTest, DisablePowerUpsEndsEverythingForGood) {
    PlayWithPowerUps(2.0f);
    powerUps->ActivateFever(2.0f);
    powerUps->ActivateMagnet(2.0f);
    powerUps->ActivateSheield(2.0f);
    powerUps->ActivateSlowMo(2.0f);
    Frames(2, kStep);
    powerUps->DisablePowerUps();
    for (PowerUps kind : {PowerUps::Fever, PowerUps::Magnet, PowerUps::Shield, PowerUps::Slowmo}) {
        EXPECT_FALSE(On(kind)) << static_cast<int>(kind);
        EXPECT_FALSE(powerUps->IsOn(kind));
    }
    EXPECT_EQ(presentation->iconsHidden, 1);
    Seconds(3.0f, kStep);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The runner running into a push wall stops against it while it counts down, scores a point a number,
// moves on with it, and runs on when it is gone.
TEST_F(PowerUpTest, TheRunnerPushesAWallAwayAndRunsOn) {
    Play();
    PushWall* wall = nullptr;
    Build([&] {
        GameObject* go = GameObject::Create("PushWall");
        go->transform().SetPosition({0.0f, 0.0f, 8.0f});
        auto* zone = go->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = {7.0f, 2.6f, 1.1f};
        zone->center = {0.0f, 1.3f, -0.3f};
        GameObject* label = GameObject::Create("Number", &go->transform());
        auto* number = label->AddComponent<NumberLabel>();
        for (auto& glyph : number->glyphs) glyph = std::make_shared<Mesh>();
        number->digits.push_back(GameObject::Create("Digit", &label->transform())->AddComponent<MeshFilter>());
        wall = go->AddComponent<PushWall>();
        wall->startAmount = 30;
        wall->myText = number;
        go->AddComponent<PushZone>()->wall = wall;
    });
    Ref<PushWall> ref(wall);
    const int score = game->Score();
    ASSERT_TRUE(RunUntil([&] { return runner->pauseRunning; }, 3.0f)) << "the runner reaches the wall and stops";
    const float stoppedAt = runner->transform().position().z;
    EXPECT_LT(stoppedAt, 8.0f);
    EXPECT_TRUE(RunUntil([&] { return !ref; }, 1.0f)) << "30 takes 0.6 s of pushing";
    EXPECT_NEAR(game->Score() - score, 30, 2);
    EXPECT_NEAR(runner->transform().position().z - stoppedAt, PushWall::kSlide, 0.3f) << "the runner moved with the wall";
    Frames(10, kStep);
    EXPECT_FALSE(runner->pauseRunning);
    EXPECT_GT(runner->follower->followSpeed, 0.0f);
}

}  // namespace
