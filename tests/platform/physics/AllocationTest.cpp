// Steady play must not allocate in the physics step: bodies keep crossing triggers, code moves
// scenery, and the game casts rays and overlap spheres. This file counts every operator new in the
// test program and every block Bullet's recycling heap takes from the system heap.
#include "PhysicsFixture.h"
#include "platform/physics/BulletHeap.h"
#include <LinearMath/btAlignedAllocator.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
long operatorNews = 0;
long Allocations() { return operatorNews + static_cast<long>(BulletHeap::HeapAllocations()); }
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++operatorNews;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {
// Counts contacts without keeping them.
class Counter : public Behaviour {
public:
    static inline int events = 0;

protected:
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
    void OnCollisionEnter(const Collision& c) override { events += c.contactCount() > 0 ? 1 : 0; }
};

// Runs across the boxes and comes back to the start when it reaches the end of the row.
class Runner : public Behaviour {
protected:
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        const Vector3 p = transform().position();
        if (p.x > 12.0f || p.y < -2.0f) {
            transform().SetPosition(Vector3(-12.0f, 1.0f, p.z));
        }
        rb->SetVelocity(Vector3(6.0f, rb->velocity().y, 0.0f));
    }
};
}  // namespace

TEST_F(PhysicsTest, SteadyStepsAndQueriesAllocateNothing) {
    for (int i = 0; i < 10; ++i) {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform().SetPosition(Vector3(-12.0f + 2.5f * static_cast<float>(i), -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(2.4f, 1, 10);
        GameObject* zone = GameObject::Create("Zone");
        zone->transform().SetPosition(Vector3(-11.0f + 2.5f * static_cast<float>(i), 1, 0));
        zone->AddComponent<BoxCollider>()->isTrigger = true;
        zone->AddComponent<Counter>();
    }
    GameObject* sweeper = GameObject::Create("Sweeper");
    sweeper->AddComponent<BoxCollider>();
    for (int i = 0; i < 5; ++i) {
        GameObject* r = GameObject::Create("Runner");
        r->transform().SetPosition(Vector3(-12.0f + 4.0f * static_cast<float>(i), 1, 0.1f * static_cast<float>(i)));
        r->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
        r->AddComponent<SphereCollider>()->radius = 0.4f;
        r->AddComponent<Runner>();
        r->AddComponent<Counter>();
    }
    std::vector<Collider*> overlaps;
    std::vector<RaycastHit> hits;
    overlaps.reserve(64);
    hits.reserve(64);
    auto play = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            sweeper->transform().SetPosition(Vector3(0, 3.0f + static_cast<float>(f % 7), 4));
            RaycastHit hit;
            Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit);
            Physics::RaycastAll(Vector3(-13, 1, 0), Vector3::right(), 30.0f, Physics::kAllLayers, hits);
            Physics::OverlapSphere(Vector3(0, 1, 0), 2.0f, Physics::kAllLayers, overlaps);
            Frames(1);
        }
    };
    play(600);  // warm up: pools, pair caches and lists reach their size
    Counter::events = 0;
    const long before = Allocations();
    play(600);
    const long allocated = Allocations() - before;
    EXPECT_GT(Counter::events, 100) << "the scene keeps making contacts";
    EXPECT_EQ(allocated, 0);
}

// A growing runner: capsules on a dynamic body and on a kinematic body's child change scale every step.
// They are resized where they stand (no new shape, the body stays in the world), and the dynamic body
// still stands on the floor with the size it has now.
TEST_F(PhysicsTest, CapsulesWhoseScaleChangesAreResizedWithoutAllocating) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
    GameObject* grower = GameObject::Create("Grower");
    grower->transform().SetPosition(Vector3(0, 1, 0));
    grower->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    grower->AddComponent<CapsuleCollider>();  // 2 high, 0.5 radius
    GameObject* frame = GameObject::Create("Frame");
    frame->transform().SetPosition(Vector3(5, 1, 0));
    frame->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* bone = GameObject::Create("Bone", &frame->transform());
    bone->AddComponent<CapsuleCollider>();
    bone->transform().SetLocalPosition(Vector3(0, 0.5f, 0));
    auto grow = [&](int frames, int from) {
        for (int f = from; f < from + frames; ++f) {
            const float s = 1.0f + 0.25f * static_cast<float>((f / 10) % 5);  // 1 … 2, a step every 10 frames
            grower->transform().SetLocalScale(Vector3(s, s, s));
            bone->transform().SetLocalScale(Vector3(s, s, s));
            Frames(1);
        }
    };
    grow(200, 0);
    const long before = Allocations();
    grow(200, 200);
    const long allocated = Allocations() - before;
    // Hold the largest size and let the body settle on the floor.
    grower->transform().SetLocalScale(Vector3(2, 2, 2));
    Frames(60);
    EXPECT_EQ(allocated, 0);
    EXPECT_NEAR(grower->transform().position().y, 2.0f, 0.05f) << "stands on the floor at twice its height";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 5, 0), Vector3::down(), 10.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider, bone->GetComponent<CapsuleCollider>());
    EXPECT_NEAR(hit.point.y, 1.0f + 0.5f + 1.0f * 2.0f, 0.01f) << "the bone's capsule has its current size";
}

// Bullet's blocks are recycled by size: freed blocks serve the next requests of their size, and large
// ones go to the system heap each time.
TEST_F(PhysicsTest, BulletsBlocksAreRecycledBySize) {
    BulletHeap::Install();
    std::vector<void*> blocks;
    blocks.reserve(600);
    for (int round = 0; round < 3; ++round) {
        const long long before = BulletHeap::HeapAllocations();
        for (int i = 0; i < 600; ++i) blocks.push_back(btAlignedAlloc(static_cast<size_t>(8 + (i % 40) * 24), 16));
        for (void* b : blocks) {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            std::memset(b, 0xab, 8);
        }
        for (void* b : blocks) btAlignedFree(b);
        blocks.clear();
        if (round > 0) {
            EXPECT_EQ(BulletHeap::HeapAllocations(), before) << "round " << round;
        }
    }
    const long long before = BulletHeap::HeapAllocations();
    btAlignedFree(btAlignedAlloc(3 * BulletHeap::kLargestPooled, 16));
    EXPECT_EQ(BulletHeap::HeapAllocations(), before + 1);
}
