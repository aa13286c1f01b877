// Effects and material animation run every frame; after warm-up they must not allocate. This file
// Allocations are counted by the test support's counting allocator.
#include "support/AllocationCounter.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEmitter.h"
#include "support/EngineHarness.h"

namespace {
class SteadyStateAllocationTest : public EngineTest {};
}  // namespace

TEST_F(SteadyStateAllocationTest, ParticlesAndMaterialWritesAllocateNothing) {
    ParticleEmitter* e = nullptr;
    Build([&] {
        e = GameObject::Create("speed lines")->AddComponent<ParticleEmitter>();
        e->rateOverTime = 200.0f;
        e->rateOverDistance = 20.0f;
        e->startLifetime = 0.5f;
        e->maxParticles = 64;
    });
    auto m = Material::Create("Fever", ShaderKind::Yarn);
    m->SetVector("_Offset", Vector4());
    m->SetFloat("_ShinePos", 0.0f);

    const long before = AllocationCounter::Count();
    for (int frame = 0; frame < 240; ++frame) {
        e->transform().SetPosition({0, 0, 0.2f * static_cast<float>(frame)});
        e->Simulate(1.0f / 60.0f);
        m->SetVector("_Offset", Vector4(0, 0.01f * static_cast<float>(frame), 0, 0));
        m->SetFloat("_ShinePos", static_cast<float>(frame % 60) / 60.0f);
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(e->particleCount(), 64) << "the emitter ran at its cap";
}
