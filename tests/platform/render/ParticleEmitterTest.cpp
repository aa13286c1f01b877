/*
 * Checks how a particle emitter creates, ages, moves and limits its particles as frames pass.
 * MakeEmitter builds an emitter with chosen rates; tests then move it, run time or call Emit, and
 * inspect the live particles. Expected counts follow from rate times distance or rate times scaled
 * time, capped by maxParticles. Frames count as a sixtieth of a second, so the frame numbers in
 * the tests are tied to that step.
 */
#include "platform/render/ParticleEmitter.h"
#include "support/EngineHarness.h"
#include <algorithm>

namespace {
class ParticleEmitterTest : public EngineTest {
protected:
    ParticleEmitter* MakeEmitter(float rateOverTime, float rateOverDistance, int maxParticles = 1000) {
        ParticleEmitter* e = nullptr;
        Build([&] {
            e = GameObject::Create("trail")->AddComponent<ParticleEmitter>();
            e->rateOverTime = rateOverTime;
            e->rateOverDistance = rateOverDistance;
            e->maxParticles = maxParticles;
            // With a life of 100 seconds and no speed, particles neither die nor drift during a
            // test unless it sets other values, so counts and positions reflect emission alone.
            e->startLifetime = 100.0f;
            e->startSpeed = 0.0f;
        });
        return e;
    }
};
}  // namespace

TEST_F(ParticleEmitterTest, EmitsByDistanceMovedAlongTheWay) {
    ParticleEmitter* e = MakeEmitter(0.0f, 2.0f);  // two particles per unit
    // Ten moves of one unit at two particles per unit make 20.
    for (int i = 1; i <= 10; ++i) {
        e->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(e->particleCount(), 20);
    for (const Particle& p : e->particles()) {
        EXPECT_GE(p.position.x, 0.0f);
        EXPECT_LE(p.position.x, 10.0f);
    }
    Frames(30);
    EXPECT_EQ(e->particleCount(), 20) << "standing still emits nothing by distance";
}

TEST_F(ParticleEmitterTest, EmitsByScaledTime) {
    ParticleEmitter* e = MakeEmitter(30.0f, 0.0f);
    Seconds(1.0f);
    // The margin of one allows for rounding when the fractions of a particle per frame are added
    // up.
    EXPECT_NEAR(e->particleCount(), 30, 1);
    Time::SetTimeScale(0.0f);
    const int frozen = e->particleCount();
    Seconds(1.0f);
    EXPECT_EQ(e->particleCount(), frozen) << "no emission while scaled time stands";
    // The scale is global, not part of this emitter, so it is put back to normal here.
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanMaxParticles) {
    ParticleEmitter* e = MakeEmitter(1000.0f, 50.0f, 25);
    e->Emit(40);
    EXPECT_EQ(e->particleCount(), 25);
    // A jump of 100 units at 50 per unit asks for 5000 particles while the emitter is already
    // full.
    e->transform().SetPosition({100, 0, 0});
    Frames(10);
    EXPECT_EQ(e->particleCount(), 25);
}

TEST_F(ParticleEmitterTest, ParticlesAgeInScaledTimeAndDie) {
    ParticleEmitter* e = MakeEmitter(0.0f, 0.0f);
    e->startLifetime = 0.5f;
    e->startSpeed = 2.0f;
    // A zero cone angle sends every particle straight along the forward axis, so z is simply 2 ×
    // 0.25 = 0.5.
    e->coneAngle = 0.0f;
    e->Emit(3);
    Frames(15);  // 0.25 s
    ASSERT_EQ(e->particleCount(), 3);
    EXPECT_NEAR(e->particles()[0].age, 0.25f, 1e-4f);
    EXPECT_NEAR(e->particles()[0].position.z, 0.5f, 1e-3f) << "start speed along the forward axis";
    // 15 + 16 = 31 frames is just over the half-second lifetime; 30 would land right on the limit,
    // where rounding decides.
    Frames(16);
    EXPECT_EQ(e->particleCount(), 0);
}

TEST_F(ParticleEmitterTest, StopEndsEmissionAndANonLoopingCycleEndsPlaying) {
    ParticleEmitter* e = MakeEmitter(10.0f, 0.0f);
    EXPECT_TRUE(e->isPlaying()) << "plays on awake";
    e->Stop();
    // At 10 per second, half a second of emission would have produced about five particles.
    Seconds(0.5f);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());

    e->looping = false;
    e->duration = 0.5f;
    e->startLifetime = 0.25f;
    e->Play();
    // The cycle lasts 0.5 seconds, so emission is over by 0.6. A particle born at the very end
    // lives until 0.75, and the further 0.3 seconds reach 0.9, after the last one has died.
    Seconds(0.6f);
    EXPECT_FALSE(e->isEmitting());
    Seconds(0.3f);
    EXPECT_FALSE(e->isPlaying()) << "ended once the cycle is over and the last particle died";
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
}

// A burst that follows its object keeps its shape around the object as it moves; one that does not is
// left where it was emitted.
TEST_F(ParticleEmitterTest, AFollowingBurstMovesWithItsObject) {
    for (const bool follow : {false, true}) {
        ParticleEmitter* e = MakeEmitter(0.0f, 0.0f);
        e->followObject = follow;
        // Both rates are zero, so these five are the only particles and all start at the origin.
        e->Emit(5);
        for (int i = 1; i <= 10; ++i) {
            e->transform().SetPosition({0, 0, 2.0f * static_cast<float>(i)});
            Frames(1);
        }
        // Ten steps of 2 take the object to z 20. With no start speed, a particle's z shows only
        // whether it was carried along.
        for (const Particle& p : e->particles()) EXPECT_FLOAT_EQ(p.position.z, follow ? 20.0f : 0.0f) << follow;
        // Removes this round's emitter and runs a frame before the next round builds its own.
        Object::Destroy(&e->gameObject());
        Frames(1);
    }
}

// Flames vary their tongues: each particle's size lies within the variation round the start size, and the
// sizes differ; without a variation every particle has the start size exactly.
TEST_F(ParticleEmitterTest, SizesVaryWithinTheirVariation) {
    ParticleEmitter* e = MakeEmitter(0.0f, 0.0f);
    e->startSize = 0.5f;
    e->Emit(20);
    for (const Particle& p : e->particles()) EXPECT_EQ(p.size, 0.5f);
    // Drops the 20 particles of exact size so that they do not enter the minimum and maximum
    // below.
    e->Clear();
    e->startSizeVariation = 0.4f;
    e->Emit(50);
    // Both start outside the possible sizes of 0.3 to 0.7, so the first particle replaces each of
    // them.
    float smallest = 1.0f, largest = 0.0f;
    for (const Particle& p : e->particles()) {
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
    }
    // A variation of 0.4 round 0.5 allows 0.3 to 0.7, with a little slack for rounding. The spread
    // of 0.2 asked for below is half of that range.
    EXPECT_GE(smallest, 0.5f * 0.6f - 1e-5f);
    EXPECT_LE(largest, 0.5f * 1.4f + 1e-5f);
    EXPECT_GT(largest - smallest, 0.2f) << "the sizes spread over most of the range";
}
