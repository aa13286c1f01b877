/*
 * Checks the effects manager by calling it directly and then looking at what became of the scene's
 * objects: an obstacle thrown or broken, pooled bursts, speed lines, and the flying pieces of a
 * collected effect. One fixture builds a small obstacle, the other gives the manager short pools
 * so that a few requests are enough to go round them. Requests reorder the pools, so tests copy a
 * pool or keep a pointer to its object before the first request. Where a result depends on time,
 * the test advances frames or seconds between the call and the check.
 */
#include "flow/LevelData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Primitives.h"
#include "support/EngineHarness.h"
#include "ui/FXManager.h"
#include "ui/CollectedFX.h"
#include "character/StringCharacter.h"
#include "flow/ColorManager.h"
#include "platform/time/Time.h"
#include <string>
#include <vector>

namespace {
// The obstacle is three levels deep: a root, a blade that carries the data, and a mesh piece below
// it. The data points back up to the root and down to the piece's filter, and the manager is given
// nothing but that data.
class FXManagerTest : public EngineTest {
protected:
    FXManager* fx = nullptr;
    ObstacleData* data = nullptr;
    GameObject* blade = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        fx = GameObject::Create("FX")->AddComponent<FXManager>();
        GameObject* root = GameObject::Create("Scissors");
        blade = GameObject::Create("Blade", &root->transform());
        blade->tag = "Obstacle";
        GameObject* mesh = GameObject::Create("Mesh", &blade->transform());
        auto* filter = mesh->AddComponent<MeshFilter>();
        // The cube's unit size is what the broken obstacle test's particle limit is worked out
        // from; another mesh would change the expected 100.
        filter->sharedMesh = Primitives::Shared(PrimitiveType::Cube);
        data = blade->AddComponent<ObstacleData>();
        data->myRoot = root;
        data->myFilters.push_back(filter);
        data->hasTween = true;
    }
};
}  // namespace

TEST_F(FXManagerTest, AThrownObstacleFliesOffOnceAndStopsCutting) {
    // Fetched before the throw, which detaches the piece from the obstacle. The pointer stays good
    // afterwards because the piece is switched off and not destroyed.
    GameObject* piece = &data->myFilters[0]->gameObject();
    fx->ThrowObject(*data);
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(piece->layer, FXManager::kThrownLayer);
    EXPECT_EQ(piece->transform().parent(), nullptr) << "detached into the scene";
    EXPECT_EQ(data->myRoot->tag, "Untagged");
    EXPECT_FALSE(data->enabled());
    fx->ThrowObject(*data);  // a second knock changes nothing
    Seconds(2.1f);
    EXPECT_FALSE(piece->activeSelf()) << "gone 2 s later";
}

TEST_F(FXManagerTest, ABrokenObstacleBecomesABurstSizedToThePiece) {
    fx->CreateBrokenObstacle(*data);
    EXPECT_FALSE(data->myRoot->activeSelf());
    std::vector<ParticleEmitter*> bursts;
    World::Get().FindObjectsOfType(bursts);
    // The fixture makes no emitter of its own, so the one found must be the burst. Asserting the
    // count also keeps the next line from reading an empty list.
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->maxParticles, 100) << "a unit cube: 1 × 1 × 1 × 100, inside 50..180";
}

namespace {
// An effects manager with small pools of plain bursts, as the main scene builds them.
class FXPoolTest : public EngineTest {
protected:
    FXManager* fx = nullptr;

    // Makes burst objects that are silent and switched off. A test can then tell a used object by
    // its being active, and any particle it counts was fired by a request.
    std::vector<Ref<GameObject>> Pool(const char* name, int count) {
        std::vector<Ref<GameObject>> pool;
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create(name + std::to_string(i));
            auto* e = go->AddComponent<ParticleEmitter>();
            e->playOnAwake = false;
            e->rateOverTime = 0.0f;
            e->maxParticles = 20;
            go->SetActive(false);
            pool.push_back(go);
        }
        return pool;
    }
    void SetUp() override {
        EngineTest::SetUp();
        fx = GameObject::Create("FX")->AddComponent<FXManager>();
        // Each size is chosen for its test: three hits are reused by the fourth request, two wrong
        // bursts by the third, and six flashes leave two over after fever has taken four.
        fx->gemHitPool = Pool("hit", 3);
        fx->wrongCollectedPool = Pool("wrong", 2);
        fx->changedColorPool = Pool("changed", 6);
    }
};
}  // namespace

// Each request takes the pool's first object, places and fires it and moves it to the end: a burst still
// playing is reused rather than waited for.
TEST_F(FXPoolTest, PoolsAreUsedInRotationNeverWaitedFor) {
    // A copy in the original order, since every request moves an object to the end of the
    // manager's own list.
    const std::vector<Ref<GameObject>> hits = fx->gemHitPool;
    // The requests land on objects 0, 1, 2 and 0 again, at x 0, 1, 2 and 3. Object 0 therefore
    // ends at x 3, and the pool's order becomes 1, 2, 0.
    for (int i = 0; i < 4; ++i) fx->CreateCollectedColorGemFX({static_cast<float>(i), 0, 0});
    // The fourth request went back to the first object, still busy with its sparkle.
    EXPECT_EQ(hits[0]->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(hits[1]->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(fx->gemHitPool.front(), hits[1]) << "the next to go is the least recently used";
    EXPECT_EQ(fx->gemHitPool.back(), hits[0]);
    for (const Ref<GameObject>& h : hits) {
        EXPECT_TRUE(h->activeSelf());
        EXPECT_GT(h->GetComponent<ParticleEmitter>()->particleCount(), 0) << "fired";
    }
}

TEST_F(FXPoolTest, AWrongColourBurstTakesItsColourAndLimitAndItsScaleAccumulates) {
    GameObject* first = fx->wrongCollectedPool[0].get();
    fx->CreateCollectedWrongFX({1, 2, 3}, Colors::Red, 7, 1.0f);
    const ParticleEmitter* e = first->GetComponent<ParticleEmitter>();
    EXPECT_EQ(e->startColor, ColorManager().Get(Colors::Red));
    // The request's limit of 7 replaces the 20 set by the fixture, and the burst fires the full
    // number at once.
    EXPECT_EQ(e->maxParticles, 7);
    EXPECT_EQ(e->particleCount(), 7);
    fx->CreateCollectedWrongFX({0, 0, 0}, Colors::Blue, 100, 2.0f);  // the bonus-box landing: the second object
    fx->CreateCollectedWrongFX({0, 0, 0}, Colors::Blue, 100, 2.0f);  // and the first again
    EXPECT_EQ(first->transform().localScale(), Vector3::one() * 2.0f);
    EXPECT_EQ(fx->wrongCollectedPool[1]->transform().localScale(), Vector3::one() * 2.0f);
}

// The shine's flash follows the runner; in fever it takes four pool objects. Another flash within 0.2 s
// of game time is refused, and slow motion stretches that gap in real time.
TEST_F(FXPoolTest, AFollowingFlashIsRefusedFor0_2SecondsOfGameTime) {
    GameObject* runner = GameObject::Create("Runner");
    const std::vector<Ref<GameObject>> pool = fx->changedColorPool;
    fx->CreateChangedColorFX({0, 1, 0}, Colors::Blue, &runner->transform(), true);
    // Fever takes the first four objects in one request, and each is hung under the runner so that
    // it moves along with it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pool[static_cast<size_t>(i)]->transform().parent(), &runner->transform()) << i;
        EXPECT_EQ(pool[static_cast<size_t>(i)]->transform().localScale(), Vector3::one() * 2.0f);
        EXPECT_TRUE(pool[static_cast<size_t>(i)]->activeSelf());
    }
    EXPECT_FALSE(pool[4]->activeSelf()) << "four bursts in fever, no more";
    // lastTime holds the moment the gap ends, not the moment of the last flash: a flash at time t
    // stores t + 0.2.
    EXPECT_NEAR(fx->lastTime, Time::time() + 0.2f, 1e-5f);

    // In game time the three further requests come 0.1, 0.175 and 0.225 s after the flash, so only
    // the last is past 0.2. It also shows that a refused request does not restart the gap: counted
    // from the refusal at 0.1, the gap would last until 0.3.
    Seconds(0.1f);
    fx->CreateChangedColorFX({0, 1, 0}, Colors::Blue, &runner->transform(), false);
    EXPECT_FALSE(pool[4]->activeSelf()) << "refused: too soon";
    Time::SetTimeScale(0.5f);
    Seconds(0.15f);  // 0.075 s of game time more: still before lastTime
    fx->CreateChangedColorFX({0, 1, 0}, Colors::Blue, &runner->transform(), false);
    EXPECT_FALSE(pool[4]->activeSelf()) << "game time, not real time";
    Seconds(0.1f);
    fx->CreateChangedColorFX({0, 1, 0}, Colors::Blue, &runner->transform(), false);
    EXPECT_TRUE(pool[4]->activeSelf()) << "one burst once the gap is over";
    EXPECT_FALSE(pool[5]->activeSelf());
    // The time scale is global, so it is set back to normal for whatever runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(FXPoolTest, SpeedLinesEmitByDistanceAtTheGivenRate) {
    GameObject* go = GameObject::Create("SpeedLines");
    auto* lines = go->AddComponent<ParticleEmitter>();
    lines->rateOverTime = 0.0f;
    lines->maxParticles = 500;
    // Long enough that no particle dies during the test; otherwise the counts below would fall
    // short.
    lines->startLifetime = 10.0f;
    fx->speedLines = lines;
    fx->SetSpeedLines(2.0f);
    for (int i = 1; i <= 10; ++i) {
        go->transform().SetPosition({0, 0, static_cast<float>(i)});
        // A frame follows each move so that the emitter sees ten steps of 1 unit. With the rate
        // over time at 0, movement is the only thing that emits.
        Frames(1);
    }
    EXPECT_NEAR(lines->particleCount(), 20, 1) << "2 per unit over 10 units";
    fx->SetSpeedLines(0.0f);
    const int before = lines->particleCount();
    // A jump of 20 units would add 40 particles at the earlier rate, so an unchanged count shows
    // that distance no longer emits.
    go->transform().SetPosition({0, 0, 30});
    Frames(1);
    EXPECT_EQ(lines->particleCount(), before) << "0 stops them";
}

// The pieces of a collected effect fly straight to where the runner was when it appeared, at 10 units a
// second, and are gone when they arrive.
TEST_F(FXPoolTest, CollectedPiecesFlyToTheRunnerAndVanish) {
    CollectedFX* collect = nullptr;
    Transform* near = nullptr;
    Transform* far = nullptr;
    Build([&] {
        GameObject::Create("Runner")->AddComponent<StringCharacter>()->transform().SetPosition({0, 0, 10});
        collect = GameObject::Create("Collected")->AddComponent<CollectedFX>();
        near = &GameObject::Create("near", &collect->transform())->transform();
        far = &GameObject::Create("far", &collect->transform())->transform();
        near->SetPosition({0, 0, 5});   // 5 units: 0.5 s
        far->SetPosition({0, 0, -10});  // 20 units: 2 s
        collect->nodes = {near, far};
    });
    // A Ref turns false once its object is destroyed, so these can still be asked after arrival,
    // when the plain pointers must not be used.
    Ref<GameObject> a(&near->gameObject()), b(&far->gameObject());
    Seconds(0.25f);
    EXPECT_NEAR(near->position().z, 7.5f, 0.2f);
    // Now 0.6 s in: the near piece needed 0.5 s and is gone, while the far one has covered 6 of
    // its 20 units and is at about z -4. The last wait brings the total to 2.1 s, just past its 2
    // s flight.
    Seconds(0.35f);
    EXPECT_FALSE(a) << "arrived and destroyed";
    EXPECT_TRUE(b);
    EXPECT_NEAR(far->position().z, -10.0f + 6.0f, 0.3f);
    Seconds(1.5f);
    EXPECT_FALSE(b);
}
