#pragma once
#include <btBulletCollisionCommon.h>
#include <vector>

// Bullet's collision dispatcher, except for pairs with a trigger on one side and convex shapes on both
// (a compound of convex shapes counts): nothing reads a trigger's contact points, only whether the two
// shapes overlap, so such a pair skips the contact solvers (a penetration solve each step for a volume
// that sits wholly inside a zone) and is answered by an overlap test. The test gives what the contact
// solvers would: two boxes as they are, every other pair as Bullet's rounded shapes (the core and its
// margin round it). Each overlapping pair of shapes is listed for the step; the world reads the list
// with the contact manifolds and clears it.
class TriggerDispatcher final : public btCollisionDispatcher {
public:
    // One overlapping pair of shapes: each object with its compound child (-1 when it has one shape).
    struct Overlap {
        const btCollisionObject* a;
        int childA;
        const btCollisionObject* b;
        int childB;
    };
    // Whether two shapes of a pair may meet at all (the layer matrix, as compound pairs ask it).
    using ShapeFilter = bool (*)(const btCollisionShape*, const btCollisionShape*);

    TriggerDispatcher(btCollisionConfiguration* config, ShapeFilter filter);

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                        btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) override;

    const std::vector<Overlap>& overlaps() const { return _overlaps; }
    void ClearOverlaps() { _overlaps.clear(); }

    // Whether two convex shapes overlap (touching is not overlapping), as the contact solvers find it.
    static bool ConvexOverlap(const btConvexShape& s0, const btTransform& t0, const btConvexShape& s1, const btTransform& t1);

private:
    class OverlapAlgorithm;
    ShapeFilter _filter;
    std::vector<Overlap> _overlaps;
};
