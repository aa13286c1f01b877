/*
 * Checks what happens when hazards touch the volumes that guard a body's string parts, on foot and
 * on the motorcycle. A contact is ignored, knocks the hazard away, or marks parts as torn, after
 * which their health drains one part after another. Listeners report to a counting owner and a
 * recording presentation, and Seen gathers both into one record. The fixtures build on one
 * another: ListenerTest supplies owners and hazards, TierTest a body in tiers, and BikeTest a
 * motorcycle in groups. Torn marks appear at the hit itself, while fills need time to pass.
 */
#include "BodyFixture.h"
#include "body/BikeHealthListner.h"
#include "body/BodyOwner.h"
#include "flow/LevelData.h"
#include "platform/scene/ContactDispatch.h"
#include "services/Ads_Manager.h"
#include "support/RecordingPresentation.h"
#include <memory>

namespace {

// A body's owner that only counts what its listeners ask of it.
class CountingOwner final : public BodyOwner {
public:
    // Counts the times a listener made this owner pay for a hit.
    int decress = 0;
    int rideEnds = 0;
    void DecressScale() override { ++decress; }
    // The bike's listener must ask for the strings to go as well, so a call with false fails the
    // test.
    void GetRidOfBike(bool destroyStrings) override {
        EXPECT_TRUE(destroyStrings);
        ++rideEnds;
    }
};

// What the listeners asked of the rest of the game.
struct Calls {
    // Taken from the runner's owner; decressAI comes from the opponent's.
    int decress = 0;
    int decressAI = 0;
    int impacts = 0;
    int bursts = 0;
    int rideEnds = 0;
    std::vector<ObstacleData*> thrown;
    std::vector<ObstacleData*> broken;
};

// Runner and opponent are two owners of the same type, so a payment sent to the wrong one shows in
// the wrong counter.
class ListenerTest : public BodyTest {
protected:
    CountingOwner* runner = nullptr;
    CountingOwner* opponent = nullptr;
    Ads_Manager* ads = nullptr;
    std::unique_ptr<RecordingPresentation> presentation;

    void SetUp() override {
        BodyTest::SetUp();
        presentation = std::make_unique<RecordingPresentation>();
        Build([&] {
            runner = GameObject::Create("Runner")->AddComponent<CountingOwner>();
            opponent = GameObject::Create("Opponent")->AddComponent<CountingOwner>();
        });
    }
    void TearDown() override {
        // This pointer is static and outlives the test; left set, it would carry variant 2 into
        // the next one.
        Ads_Manager::agent = nullptr;
        presentation.reset();
        BodyTest::TearDown();
    }
    // Everything the listeners asked so far: of the owners, and of the presentation (every vibration
    // a heavy one, every burst the blue seven-particle one of a torn part).
    Calls Seen() const {
        Calls c;
        c.decress = runner->decress;
        c.decressAI = opponent->decress;
        c.rideEnds = runner->rideEnds;
        c.impacts = presentation->Impacts(HapticType::Heavy);
        // Equal totals mean that no vibration of another strength was played.
        EXPECT_EQ(presentation->AllImpacts(), c.impacts);
        for (const RecordingPresentation::Burst& b : presentation->wrongBursts) {
            EXPECT_EQ(b.color, Colors::Blue);
            EXPECT_EQ(b.maxParticles, 7);
            EXPECT_FLOAT_EQ(b.scale, 1.0f);
        }
        c.bursts = static_cast<int>(presentation->wrongBursts.size());
        c.thrown = presentation->thrown;
        c.broken = presentation->broken;
        return c;
    }
    // The ad facade, dormant, with variant 2 on.
    void VariantTwo() {
        Build([&] {
            GameObject* go = GameObject::Create("Ads");
            // Switched off before the component is added, to keep it dormant; the agent pointer is
            // therefore set by hand below.
            go->SetActive(false);
            ads = go->AddComponent<Ads_Manager>();
            ads->config = 2;
        });
        Ads_Manager::agent = ads;
    }
    // The tag decides how a listener treats the hazard, and its ObstacleData is what the
    // presentation records as thrown or broken.
    static GameObject* Hazard(const char* tag) {
        GameObject* go = GameObject::Create("Blade");
        go->tag = tag;
        go->AddComponent<BoxCollider>()->isTrigger = true;
        go->AddComponent<ObstacleData>();
        return go;
    }
    // Delivers the contact directly, without a physics step, so the two volumes need not overlap.
    static void Touch(GameObject& listener, GameObject& hazard) {
        ContactDispatch::TriggerEnter(listener, hazard.GetComponent<Collider>());
    }
    // A hit sets both flags at once, long before the part's health has drained.
    static bool Torn(const StringPart* p) { return p->isDead && p->killed; }
};

// A listener with one part in each of four places: two in the first tier, one in the second, one in
// the final tier, and one in the dependency group. Every string is 8 units long (1 s of decay).
class TierTest : public ListenerTest {
protected:
    HealthListner* listner = nullptr;
    std::vector<PartRig> rigs;  // first, first, second, final, dependency

    // One listener guards all five parts; the listeners that came with the other rigs have no
    // groups here. Both owners are set whichever side the body is on, so the test can see which of
    // them is asked to pay.
    void MakeBody(bool isAI, bool hasDependency) {
        Build([&] {
            for (int i = 0; i < 5; ++i) rigs.push_back(MakePart("part", 8.0f, 9, Vector3(static_cast<float>(i), 0, 0)));
            listner = rigs[0].listner;
            listner->myPartsGroups = {{{rigs[0].part, rigs[1].part}}};
            listner->secondHitPartsGroups = {{{rigs[2].part}}};
            listner->finalHitPartsGroups = {{{rigs[3].part}}};
            listner->dependencyGroup = {rigs[4].part};
            listner->hasDependency = hasDependency;
            listner->isAI = isAI;
            listner->myCharacter = runner;
            listner->myCharacterAI = opponent;
        });
        Frames(1);
    }
    // Leaves out the dependency part, whose state the test sets itself.
    std::vector<bool> TornParts() const {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(Torn(rigs[static_cast<size_t>(i)].part));
        return out;
    }
};

// ---- Tiers -----------------------------------------------------------------------------------------

struct TierCase {
    // One row of the tier table: whose body it is, the state of its dependency, the kind and
    // number of hits, and the totals expected after the last hit.
    const char* name;
    bool isAI;
    bool hasDependency;
    bool dependencyDead;
    bool deadly;
    int hits;
    std::vector<bool> torn;  // first, first, second, final
    // A player pays and vibrates once per hit that tears something, with one burst per torn part.
    // An opponent pays once per torn part, with no vibration or burst.
    int decress, decressAI, impacts, bursts;
};

class TierTableTest : public TierTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(TierTableTest, EachHitTearsWhatItsTierAndTheDependencyAllow) {
    const TierCase& c = GetParam();
    MakeBody(c.isAI, c.hasDependency);
    // Marking the flags is enough to open the final tier; the part's health is still full.
    if (c.dependencyDead) {  // marked by another listener, its decay not yet begun
        rigs[4].part->isDead = true;
        rigs[4].part->killed = true;
    }
    for (int i = 0; i < c.hits; ++i) {
        if (c.deadly) {
            listner->KillAllMyParts();
        } else {
            listner->DismountMyPart();
        }
        Frames(1);  // the hits come one after another, before any decay has begun
    }
    EXPECT_EQ(TornParts(), c.torn);
    EXPECT_EQ(Seen().decress, c.decress);
    EXPECT_EQ(Seen().decressAI, c.decressAI);
    EXPECT_EQ(Seen().impacts, c.impacts);
    EXPECT_EQ(Seen().bursts, c.bursts);
    EXPECT_EQ(static_cast<int>(presentation->cuts.size()), c.bursts) << "the player's torn parts show their cut";
}

// In PlayerFinalTierWaitsForTheDependency the hits tear two parts, then one, then none, because
// the dependency is alive: two payments and three bursts. A deadly hit passes over the dependency,
// so four parts go for a single payment.
INSTANTIATE_TEST_SUITE_P(
    Hits, TierTableTest,
    ::testing::Values(
        TierCase{"PlayerFirstHitTearsTheFirstTier", false, true, false, false, 1, {true, true, false, false}, 1, 0, 1, 2},
        TierCase{"PlayerSecondHitTearsTheSecondTier", false, true, false, false, 2, {true, true, true, false}, 2, 0, 2, 3},
        TierCase{"PlayerFinalTierWaitsForTheDependency", false, true, false, false, 3, {true, true, true, false}, 2, 0, 2, 3},
        TierCase{"PlayerFinalTierOnceTheDependencyIsDead", false, true, true, false, 3, {true, true, true, true}, 3, 0, 3, 4},
        TierCase{"PlayerWithoutDependency", false, false, false, false, 3, {true, true, true, true}, 3, 0, 3, 4},
        TierCase{"PlayerHitsFindingNothingDoNothing", false, true, true, false, 6, {true, true, true, true}, 3, 0, 3, 4},
        TierCase{"PlayerDeadlyTearsAllTiersAndPaysOnce", false, true, false, true, 1, {true, true, true, true}, 1, 0, 1, 4},
        TierCase{"OpponentLosesEveryReachableTierInOneHit", true, true, false, false, 1, {true, true, true, false}, 0, 3, 0, 0},
        TierCase{"OpponentWithTheDependencyDead", true, true, true, false, 1, {true, true, true, true}, 0, 4, 0, 0},
        TierCase{"OpponentDeadly", true, true, false, true, 1, {true, true, true, true}, 0, 4, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TierTest, HealingMakesATierTearableAgain) {
    MakeBody(false, false);
    listner->DismountMyPart();
    // The two parts drain one after the other, 1 s each, so 2.2 s covers both.
    Seconds(2.2f);  // both first-tier parts have unravelled
    // Healing takes 0.5 s, and the wait below is a little longer. A part must no longer be dead to
    // count as tearable.
    for (int i = 0; i < 2; ++i) rigs[static_cast<size_t>(i)].part->StopHealthDecrease(true, 0.5f);
    Seconds(0.6f);
    ASSERT_FALSE(rigs[0].part->isDead);
    listner->DismountMyPart();
    // The second hit takes the healed first tier again; had it gone on to the next one, the third
    // flag would be true.
    EXPECT_EQ(TornParts(), (std::vector<bool>{true, true, false, false}));
}

// ---- Timing ----------------------------------------------------------------------------------------

struct Checkpoint {
    float at;  // s of unscaled time after the hit
    // Expected health of the full, half and long part, in that order.
    float fills[3];
};
// The time scale slows the draining but not the planned starts, which is what the two cases tell
// apart.
struct UnravelCase {
    const char* name;
    float timeScale;
    std::vector<Checkpoint> checkpoints;
};

class UnravelTest : public ListenerTest, public ::testing::WithParamInterface<UnravelCase> {};

// Three parts in one tier: 8 units at full health (1 s), 8 units at half health (0.5 s) and 40 units
// (5 s, held to 2 s). Each starts, in unscaled time, when the previous one's planned decay ends.
TEST_P(UnravelTest, PartsUnravelOneAfterAnother) {
    const UnravelCase& c = GetParam();
    std::vector<PartRig> rigs;
    HealthListner* listner = nullptr;
    Build([&] {
        rigs.push_back(MakePart("full", 8.0f, 9));
        rigs.push_back(MakePart("half", 8.0f, 9, Vector3(1, 0, 0)));
        rigs.push_back(MakePart("long", 40.0f, 9, Vector3(2, 0, 0)));
        // Separate ids keep the decays independent, as parts that share one are cancelled
        // together.
        for (size_t i = 0; i < rigs.size(); ++i) rigs[i].part->myListnerID = 10 + static_cast<int>(i);
        listner = rigs[0].listner;
        listner->myPartsGroups = {{{rigs[0].part, rigs[1].part, rigs[2].part}}};
        listner->myCharacter = runner;
    });
    Frames(1);
    // Must be set before the hit, since the length of the decay is planned from the health left:
    // half of 8 units takes 0.5 s.
    rigs[1].part->fillMultiplier = 0.5f;
    Time::SetTimeScale(c.timeScale);
    listner->DismountMyPart();
    float elapsed = 0.0f;
    for (const Checkpoint& cp : c.checkpoints) {
        // Checkpoints count from the hit and must be in rising order, so just the difference is
        // waited out.
        Seconds(cp.at - elapsed);
        elapsed = cp.at;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(rigs[i].part->fillMultiplier, cp.fills[i], 0.04f) << "part " << i << " at " << cp.at << " s";
        }
    }
    // The time scale is global and would slow the tests that follow.
    Time::SetTimeScale(1.0f);
}

// At normal speed the starts are 0, 1 and 1.5 s. At 1.25 s the half part has drained for 0.25 s
// and stands at 0.25; at 2.5 s the long part is 1 s into its 2 s, so at 0.5. At half speed the
// starts stay the same, but after 1.5 s the first part has drained just 0.75 s and still holds
// 0.25.
INSTANTIATE_TEST_SUITE_P(
    Clocks, UnravelTest,
    ::testing::Values(UnravelCase{"NormalTime", 1.0f,
                                  {{0.5f, {0.5f, 0.5f, 1.0f}},
                                   {1.25f, {0.0f, 0.25f, 1.0f}},
                                   {2.5f, {0.0f, 0.0f, 0.5f}},
                                   {3.7f, {0.0f, 0.0f, 0.0f}}}},
                      // The starts keep real time while the decays slow down, so they overlap.
                      UnravelCase{"SlowMotionOverlaps", 0.5f,
                                  {{1.0f, {0.5f, 0.5f, 1.0f}},
                                   {1.5f, {0.25f, 0.25f, 1.0f}},
                                   {2.5f, {0.0f, 0.0f, 0.75f}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListenerTest, HealingOnePartCancelsEveryDecayThatSharesItsId) {
    std::vector<PartRig> rigs;
    HealthListner* listner = nullptr;
    Build([&] {
        for (int i = 0; i < 3; ++i) rigs.push_back(MakePart("part", 8.0f, 9, Vector3(static_cast<float>(i), 0, 0)));
        rigs[0].part->myListnerID = 7;  // a left and right pair
        rigs[1].part->myListnerID = 7;
        rigs[2].part->myListnerID = 8;
        listner = rigs[0].listner;
        listner->myPartsGroups = {{{rigs[0].part, rigs[1].part, rigs[2].part}}};
    });
    Frames(1);
    listner->DismountMyPart();
    // Half a second in, the first part is about half drained and the second, due at 1 s, is still
    // waiting.
    Seconds(0.5f);
    const float reached = rigs[0].part->fillMultiplier;
    ASSERT_LT(reached, 0.7f);
    rigs[0].part->StopHealthDecrease(true, 0.5f);
    EXPECT_FALSE(rigs[0].part->killed);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(rigs[0].part->fillMultiplier, 1.0f) << "healed";
    // Long enough for the third part, which drains from 2 s to 3 s after the hit, and for the
    // second, had it not been cancelled.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(rigs[1].part->fillMultiplier, 1.0f) << "its waiting decay was cancelled";
    EXPECT_TRUE(rigs[1].part->killed) << "and it stays marked";
    EXPECT_FLOAT_EQ(rigs[2].part->fillMultiplier, 0.0f) << "another id unravels as planned";
}

// ---- Contacts --------------------------------------------------------------------------------------

enum class Outcome { Nothing, Torn, AllTorn, Thrown, Broken };

// One row of the contact table. The invincible flag belongs to the runner even when the touched
// body is the opponent's, and without a runner the listener's myCharacter is null.
struct ContactCase {
    const char* name;
    const char* tag;
    bool fever;
    bool invincible;
    bool isAI;
    bool withRunner;
    bool variantTwo;
    Outcome outcome;
    int impacts;
};

class ContactTableTest : public TierTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTableTest, AContactTearsKnocksAwayOrIsIgnored) {
    const ContactCase& c = GetParam();
    // Without a dependency the final tier is open, so one plain hit on an opponent reaches all
    // tiers.
    MakeBody(c.isAI, false);
    if (!c.withRunner) listner->myCharacter = nullptr;
    runner->isInvincible = c.invincible;
    // A static flag shared by all bodies; the base fixture clears it before and after each test.
    BodyOwner::isFever = c.fever;
    if (c.variantTwo) VariantTwo();
    GameObject* blade = Hazard(c.tag);
    Touch(listner->gameObject(), *blade);

    const bool torn = c.outcome == Outcome::Torn || c.outcome == Outcome::AllTorn;
    EXPECT_EQ(Torn(rigs[0].part), torn);
    // The final tier goes with a deadly hit, or with a plain one when the body is the opponent's;
    // a player's first plain hit stops at the first tier.
    EXPECT_EQ(Torn(rigs[3].part), c.outcome == Outcome::AllTorn || (torn && c.isAI));
    EXPECT_EQ(Seen().thrown, c.outcome == Outcome::Thrown ? std::vector<ObstacleData*>{blade->GetComponent<ObstacleData>()} : std::vector<ObstacleData*>{});
    EXPECT_EQ(Seen().broken, c.outcome == Outcome::Broken ? std::vector<ObstacleData*>{blade->GetComponent<ObstacleData>()} : std::vector<ObstacleData*>{});
    EXPECT_EQ(Seen().impacts, c.impacts);
}

// Fever knocks hazards away from either body. Variant 2 turns the throw into a break, except when
// the runner is invincible during fever. Outside fever, invincibility shields the player alone,
// and a torn opponent gives no vibration.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactTableTest,
    ::testing::Values(
        ContactCase{"ObstacleTearsTheFirstTier", "Obstacle", false, false, false, true, false, Outcome::Torn, 1},
        ContactCase{"DeadlyObsTearsEverything", "DeadlyObs", false, false, false, true, false, Outcome::AllTorn, 1},
        ContactCase{"OtherTagsAreIgnored", "Coin", false, false, false, true, false, Outcome::Nothing, 0},
        ContactCase{"FeverThrowsHazards", "Obstacle", true, false, false, true, false, Outcome::Thrown, 1},
        ContactCase{"FeverIgnoresOtherTags", "Coin", true, false, false, true, false, Outcome::Nothing, 0},
        ContactCase{"FeverInVariantTwoBreaksHazards", "DeadlyObs", true, false, false, true, true, Outcome::Broken, 1},
        ContactCase{"FeverInVariantTwoThrowsForAnInvincibleRunner", "Obstacle", true, true, false, true, true, Outcome::Thrown, 1},
        ContactCase{"FeverKnocksHazardsOffTheOpponent", "Obstacle", true, false, true, true, false, Outcome::Thrown, 1},
        ContactCase{"AnOpponentListenerWithoutARunnerBreaksInVariantTwo", "Obstacle", true, false, true, false, true, Outcome::Broken, 1},
        ContactCase{"AnInvinciblePlayerIgnoresHazards", "DeadlyObs", false, true, false, true, false, Outcome::Nothing, 0},
        ContactCase{"TheOpponentIsNotShieldedByThePlayersInvincibility", "Obstacle", false, true, true, true, false, Outcome::Torn, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Through the physics step: the runner's body carries the listener's volume into a blade.
TEST_F(ListenerTest, ABladeEnteringTheVolumeTearsTheLeg) {
    // The other tests deliver contacts by hand; here the main loop must step the physics so that
    // one arises by itself.
    MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    PartRig leg;
    GameObject* body = nullptr;
    BoxCollider* volume = nullptr;
    Build([&] {
        body = GameObject::Create("RunnerBody");
        body->transform().SetPosition(Vector3(0, 0, -5));
        body->AddComponent<Rigidbody>()->isKinematic = true;
        leg = MakePart("Leg", 8.0f, 9);
        // Passing false keeps the leg's local position, so it moves to the body at z −5 instead of
        // staying at the blade.
        leg.part->transform().SetParent(&body->transform(), false);
        volume = leg.listner->GetComponent<BoxCollider>();
        leg.listner->myPartsGroups = {{{leg.part}}};
        leg.listner->myCharacter = runner;
        GameObject* blade = GameObject::Create("Blade");
        blade->tag = "Obstacle";
        blade->AddComponent<BoxCollider>();
    });
    Frames(2);
    EXPECT_TRUE(volume->isTrigger) << "the listener's own collider senses instead of pushing";
    EXPECT_FALSE(leg.part->isDead);
    // The body advances 0.1 per frame. The two unit boxes meet when it reaches z −1, at i = 40,
    // well within the 60 frames allowed.
    for (int i = 0; i < 60 && !leg.part->killed; ++i) {
        body->transform().SetPosition(Vector3(0, 0, -5.0f + 0.1f * static_cast<float>(i)));
        Frames(1);
    }
    EXPECT_TRUE(Torn(leg.part));
    EXPECT_EQ(Seen().decress, 1);
    // An 8-unit string drains in 1 s.
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(leg.part->fillMultiplier, 0.0f);
    EXPECT_TRUE(leg.part->isDismounted) << "the owner's copy emptied the drawn string";
}

// ---- Motorcycle ------------------------------------------------------------------------------------

class BikeTest : public ListenerTest {
protected:
    BikeHealthListner* bike = nullptr;
    std::vector<PartRig> rigs;  // six groups of two parts

    // By default six groups of two parts. The parts of a group share an id, and different groups
    // have different ones.
    void MakeBike(int groups = 6, int partsPerGroup = 2) {
        Build([&] {
            GameObject* go = GameObject::Create("Bike");
            go->AddComponent<BoxCollider>()->isTrigger = true;
            bike = go->AddComponent<BikeHealthListner>();
            bike->myCharacter = runner;
            for (int g = 0; g < groups; ++g) {
                BodyOwner::PartsGroup group;
                for (int p = 0; p < partsPerGroup; ++p) {
                    rigs.push_back(MakePart("bikePart", 4.0f, 5, Vector3(static_cast<float>(g), static_cast<float>(p), 0)));
                    rigs.back().part->myListnerID = 100 + g;
                    group.groupParts.push_back(rigs.back().part);
                }
                bike->motocycleGroups.push_back(group);
            }
        });
        // One frame lets the new components start before the first hit.
        Frames(1);
    }
    // Holds only for two parts per group: Part(4, 1) is rigs[9]. The stagger test, with three,
    // reads rigs directly.
    StringPart* Part(int group, int index) const { return rigs[static_cast<size_t>(group * 2 + index)].part; }
    // Makes a new blade for each hit, so two hits are two separate contacts.
    void Hit(const char* tag = "Obstacle") {
        GameObject* blade = Hazard(tag);
        Touch(bike->gameObject(), *blade);
    }
};

// Two hits a given time apart, and whether the second should count.
struct LockCase {
    const char* name;
    float timeScale;
    float secondHitAfter;  // s of unscaled time
    bool secondCounted;
};

class BikeLockTest : public BikeTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(BikeLockTest, HitsCountAtMostOncePerFifthOfASecond) {
    const LockCase& c = GetParam();
    MakeBike();
    Time::SetTimeScale(c.timeScale);
    Hit();
    EXPECT_TRUE(bike->isDestroying);
    EXPECT_TRUE(Torn(Part(0, 0)));
    Seconds(c.secondHitAfter);
    // A deadly hazard is held off by the lock as well. When it does count it tears the next group,
    // because the first is already dead.
    Hit("DeadlyObs");
    EXPECT_EQ(Torn(Part(1, 0)), c.secondCounted);
    // Just a counted hit makes the runner pay.
    EXPECT_EQ(Seen().decress, c.secondCounted ? 2 : 1);
    Time::SetTimeScale(1.0f);
}

// A hit tears the first group's two parts, each showing its cut with its renderer; a hit inside the lock
// shows nothing.
TEST_F(BikeTest, ATornBikePartShowsItsCut) {
    MakeBike();
    Hit();
    ASSERT_EQ(presentation->cuts.size(), 2u);
    EXPECT_EQ(presentation->cuts[0].second, Part(0, 0)->myRenderer.get());
    EXPECT_EQ(presentation->cuts[1].second, Part(0, 1)->myRenderer.get());
    Hit();
    EXPECT_EQ(presentation->cuts.size(), 2u);
}

// In the last case 0.25 s of real time is about 0.06 s of game time, yet the second hit counts, so
// the lock can't be running on game time.
INSTANTIATE_TEST_SUITE_P(Timing, BikeLockTest,
                         ::testing::Values(LockCase{"TooSoon", 1.0f, 0.1f, false},
                                           LockCase{"AfterTheLock", 1.0f, 0.25f, true},
                                           LockCase{"TheLockKeepsRealTime", 0.25f, 0.25f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The group the hit should land on, counted from 0, and whether losing it ends the ride.
struct RideCase {
    int tornGroup;
    bool thrownOff;
};

class BikeRideTest : public BikeTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(BikeRideTest, TearingALateGroupThrowsTheRiderOff) {
    const RideCase& c = GetParam();
    MakeBike();
    // A hit tears the first group still alive, so marking the earlier ones dead steers it to the
    // chosen group.
    for (int g = 0; g < c.tornGroup; ++g) {
        for (int p = 0; p < 2; ++p) {
            Part(g, p)->isDead = true;
            Part(g, p)->killed = true;
        }
    }
    Hit();
    EXPECT_TRUE(Torn(Part(c.tornGroup, 0)));
    EXPECT_TRUE(Torn(Part(c.tornGroup, 1)));
    // The last group has no neighbour to check.
    if (c.tornGroup + 1 < 6) {
        EXPECT_FALSE(Torn(Part(c.tornGroup + 1, 0))) << "one group per hit";
    }
    EXPECT_EQ(Seen().rideEnds, c.thrownOff ? 1 : 0);
    EXPECT_EQ(Seen().decress, 1);
}

// The rider stays on through group 3 and is thrown off at group 4 and at group 5, the last of the
// six.
INSTANTIATE_TEST_SUITE_P(Groups, BikeRideTest,
                         ::testing::Values(RideCase{0, false}, RideCase{3, false}, RideCase{4, true}, RideCase{5, true}));

TEST_F(BikeTest, APartStartsSixTenthsOfASecondPerPlaceAfterTheHit) {
    // One group of three parts, so the place within the group alone sets the delay.
    MakeBike(1, 3);
    rigs[1].part->isDead = true;  // dead parts keep their place in the stagger
    rigs[1].part->killed = true;
    Hit();
    Seconds(0.3f);
    // 0.3 s is half of a 0.6 s decay. The third part waits for 2 × 0.6 = 1.2 s and is still whole.
    EXPECT_NEAR(rigs[0].part->fillMultiplier, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(rigs[2].part->fillMultiplier, 1.0f);
    Seconds(1.2f);  // 1.5 s after the hit: the third part is 0.3 s into its decay
    EXPECT_FLOAT_EQ(rigs[0].part->fillMultiplier, 0.0f);
    EXPECT_NEAR(rigs[2].part->fillMultiplier, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(rigs[1].part->fillMultiplier, 1.0f) << "a part already dead is not touched";
}

// The first hit comes in fever without variant 2 and is thrown; the second, with invincibility
// alone and variant 2 on, is broken. The coin does nothing, which leaves two vibrations.
TEST_F(BikeTest, FeverOrInvincibilityKnocksHazardsOffTheBike) {
    MakeBike();
    BodyOwner::isFever = true;
    Hit();
    runner->isInvincible = true;
    BodyOwner::isFever = false;
    VariantTwo();
    Hit("DeadlyObs");
    Hit("Coin");
    EXPECT_FALSE(Part(0, 0)->isDead);
    EXPECT_EQ(Seen().thrown.size(), 1u);
    EXPECT_EQ(Seen().broken.size(), 1u);
    EXPECT_EQ(Seen().impacts, 2);
    // A hazard knocked away must not start the lock, or the next real hit would be lost.
    EXPECT_FALSE(bike->isDestroying);
}

TEST_F(BikeTest, ABikeWithoutGroupsIsNotLockedForGood) {
    MakeBike(0);
    Hit();
    // The hit takes the lock even though there is nothing to tear, so its release can't depend on
    // a part having been torn.
    EXPECT_TRUE(bike->isDestroying);
    Seconds(0.25f);
    EXPECT_FALSE(bike->isDestroying);
}

}  // namespace

// A blade's contact shows its cut where the blade comes nearest the listener, once for each part it
// tears, with that part's renderer to light up.
TEST_F(TierTest, AContactShowsTheCutAtTheBladeForEachTornPart) {
    MakeBody(false, false);
    GameObject* blade = Hazard("Obstacle");
    blade->transform().SetPosition(Vector3(0, 0, 3));  // a unit box: its face nearest the listener at z 2.5
    Touch(listner->gameObject(), *blade);
    ASSERT_EQ(presentation->cuts.size(), 2u) << "the first tier's two parts";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_LT(Vector3::Distance(presentation->cuts[i].first, Vector3(0, 0, 2.5f)), 1e-3f);
        EXPECT_EQ(presentation->cuts[i].second, rigs[i].part->myRenderer.get());
        // Without this, two missing renderers would compare equal and pass the check above.
        EXPECT_NE(presentation->cuts[i].second, nullptr);
    }
}

// A hazard that tears the player's body plays its own sound (the fire wall's burn, a hammer's thud); a
// hazard that names none cuts. The opponent's body and a shielded one make no sound.
TEST_F(TierTest, ATearPlaysTheHazardsHitSound) {
    // One contact and the sound it should make; the last two rows name a sound that must stay
    // silent.
    struct Case {
        const char* sound;     // the hazard's, or null for one that names none
        bool isAI, invincible;
        const char* expected;  // null: no sound
    };
    for (const Case c : {Case{"game_fire", false, false, "game_fire"}, Case{nullptr, false, false, "game_electro"},
                         Case{"game_stone", true, false, nullptr}, Case{"game_stone", false, true, nullptr}}) {
        // A fresh world and recorder for each case, so no sound or torn part carries over. The
        // test framework's own set-up and tear-down enclose the loop, which keeps the calls
        // paired.
        TearDown();
        SetUp();
        rigs.clear();  // the last case's parts went with its world
        MakeBody(c.isAI, false);
        runner->isInvincible = c.invincible;
        GameObject* hazard = Hazard("Obstacle");
        hazard->GetComponent<ObstacleData>()->hitSound = c.sound;
        Touch(listner->gameObject(), *hazard);
        // A null must be handled apart, since EXPECT_STREQ below needs a recorded sound to compare
        // with.
        if (c.expected == nullptr) {
            EXPECT_TRUE(presentation->sounds.empty()) << c.isAI << c.invincible;
        } else {
            ASSERT_EQ(presentation->sounds.size(), 1u);
            EXPECT_STREQ(presentation->sounds[0], c.expected);
        }
    }
}
