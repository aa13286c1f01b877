/*
 * Compares TriggerDispatcher::ConvexOverlap with Bullet's own contact solver over random poses of
 * convex shape pairs. SolverDistance computes the reference for one pose, and the test matches its
 * sign against the overlap answer. It also requires the same answer with the two shapes swapped,
 * and enough poses on both sides of touching for the comparison to mean something.
 */
#include "platform/physics/TriggerDispatcher.h"
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {
// The nearest contact Bullet's own contact solver finds for two shapes (infinity without one): what a
// trigger pair reported before it was answered by the overlap test.
float SolverDistance(btCollisionShape& s0, const btTransform& t0, btCollisionShape& s1, const btTransform& t1) {
    // Configuration, dispatcher and objects are built anew for each call, so no contacts carry
    // over from an earlier pose.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btCollisionObject o0, o1;
    o0.setCollisionShape(&s0);
    o0.setWorldTransform(t0);
    o1.setCollisionShape(&s1);
    o1.setWorldTransform(t1);
    btCollisionObjectWrapper w0(nullptr, &s0, &o0, t0, -1, -1), w1(nullptr, &s1, &o1, t1, -1, -1);
    // No shared manifold is passed, so the algorithm provides its own, and getAllContactManifolds
    // below collects the contacts from there.
    btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    btManifoldResult result(&w0, &w1);
    btDispatcherInfo info;
    algorithm->processCollision(&w0, &w1, info, &result);
    btManifoldArray manifolds;
    algorithm->getAllContactManifolds(manifolds);
    // Without contacts the result stays infinite, which the caller reads as apart and as far from
    // the millimetre margin.
    float nearest = std::numeric_limits<float>::infinity();
    for (int m = 0; m < manifolds.size(); ++m) {
        // Bullet gives penetration as a negative distance, so the smallest value is the deepest
        // contact.
        for (int k = 0; k < manifolds[m]->getNumContacts(); ++k) nearest = std::min(nearest, manifolds[m]->getContactPoint(k).getDistance());
    }
    // The algorithm was constructed in memory owned by the dispatcher: its destructor is called by
    // hand and the memory handed back, both while the dispatcher still exists. A plain delete
    // would be wrong.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return nearest;
}

struct ShapePair {
    std::string name;
    std::function<std::unique_ptr<btConvexShape>()> first, second;
    float spread;  // positions within ± this of each other: about half the poses overlap
};

// btBoxShape takes half extents, so Box(0.5f, 0.3f, 0.2f) is 1 by 0.6 by 0.4.
std::unique_ptr<btConvexShape> Box(float x, float y, float z) { return std::make_unique<btBoxShape>(btVector3(x, y, z)); }
std::unique_ptr<btConvexShape> Sphere(float r) { return std::make_unique<btSphereShape>(r); }
// Here h is the distance between the centres of the round ends, along y: Capsule(0.1f, 0.5f) is
// 0.7 long overall.
std::unique_ptr<btConvexShape> Capsule(float r, float h) { return std::make_unique<btCapsuleShape>(r, h); }
}  // namespace

// Over random poses of every pair of shapes the game's colliders make, the overlap test agrees with
// the contact solver's sign of distance, except where the solver's own answer is within a millimetre
// of touching (where its rounding decides).
TEST(TriggerDispatcherTest, OverlapAgreesWithTheContactSolverOverRandomPoses) {
    const std::vector<ShapePair> pairs = {
        {"box-box", [] { return Box(0.5f, 0.3f, 0.2f); }, [] { return Box(1.5f, 1.0f, 0.4f); }, 2.0f},
        {"thin box-box", [] { return Box(0.05f, 0.6f, 0.6f); }, [] { return Box(0.2f, 0.2f, 0.2f); }, 0.8f},
        {"box-sphere", [] { return Box(0.7f, 0.5f, 0.3f); }, [] { return Sphere(0.4f); }, 1.4f},
        {"box-capsule", [] { return Box(3.5f, 3.0f, 2.0f); }, [] { return Capsule(0.1f, 0.5f); }, 4.5f},
        {"capsule-capsule", [] { return Capsule(0.3f, 1.5f); }, [] { return Capsule(0.1f, 0.4f); }, 0.9f},
        {"sphere-capsule", [] { return Sphere(0.5f); }, [] { return Capsule(0.2f, 1.0f); }, 1.2f},
        {"sphere-sphere", [] { return Sphere(0.5f); }, [] { return Sphere(0.04f); }, 0.45f},
    };
    // The fixed seed repeats the same poses from run to run, so a reported pose number can be
    // found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto rotation = [&] {
        btQuaternion q(unit(random), unit(random), unit(random), unit(random));
        // Four values near zero have no usable direction, and normalising them would divide by
        // almost nothing.
        return q.length2() > 1e-6f ? q.normalized() : btQuaternion::getIdentity();
    };
    for (const ShapePair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        auto s0 = pair.first();
        auto s1 = pair.second();
        int overlapping = 0, apart = 0, disagreements = 0;
        for (int n = 0; n < 400; ++n) {
            const btTransform t0(rotation(), btVector3(unit(random), unit(random), unit(random)));
            // The second shape is placed relative to the first, so spread alone sets how often the
            // pair overlaps.
            const btTransform t1(rotation(), t0.getOrigin() + btVector3(unit(random), unit(random), unit(random)) * pair.spread);
            const float reference = SolverDistance(*s0, t0, *s1, t1);
            const bool overlap = TriggerDispatcher::ConvexOverlap(*s0, t0, *s1, t1);
            EXPECT_EQ(overlap, TriggerDispatcher::ConvexOverlap(*s1, t1, *s0, t0)) << "pose " << n << ": the same either way round";
            (overlap ? overlapping : apart) += 1;
            // A solver distance of -0.0005 is ignored whichever way the overlap test answers; 0.02
            // reported as an overlap counts as a disagreement.
            if (overlap != (reference < 0.0f) && std::fabs(reference) > 1e-3f) {
                ++disagreements;
                ADD_FAILURE() << "pose " << n << ": solver distance " << reference << ", overlap test says " << overlap;
            }
        }
        EXPECT_EQ(disagreements, 0);
        // An overlap test stuck on one answer would leave one of these two counts at zero.
        EXPECT_GT(overlapping, 60) << "the poses cover overlaps";
        EXPECT_GT(apart, 60) << "and near misses";
    }
}
