#include "TriggerDispatcher.h"
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <cmath>
#include <new>

namespace {
constexpr int kOverlapRoom = 512;  // overlapping shape pairs a step lists without the list growing

bool IsTrigger(const btCollisionObject& o) { return !o.hasContactResponse(); }

// The object's own shape, not a compound child that a compound's pair asks about.
bool TopLevel(const btCollisionObjectWrapper& w) {
    return w.getCollisionShape() == w.getCollisionObject()->getCollisionShape();
}

bool ConvexOrCompoundOfConvex(const btCollisionShape& s) {
    if (s.isConvex()) return true;
    if (!s.isCompound()) return false;
    const auto& compound = static_cast<const btCompoundShape&>(s);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!compound.getChildShape(i)->isConvex()) return false;
    }
    return true;
}

// The separating-axis test of two boxes over their 15 axes. The small term on the absolute rotation
// keeps two edges that are nearly parallel from making up a separating axis out of rounding.
bool BoxesOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    const btVector3 ea = a.getHalfExtentsWithMargin(), eb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3 R = A.transposeTimes(tb.getBasis());  // b's axes in a's frame
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    const btVector3 t(d.dot(A.getColumn(0)), d.dot(A.getColumn(1)), d.dot(A.getColumn(2)));
    float abs[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) abs[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * abs[i][0] + eb[1] * abs[i][1] + eb[2] * abs[i][2];
        if (std::fabs(t[i]) >= ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * abs[0][j] + ea[1] * abs[1][j] + ea[2] * abs[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >= ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * abs[i2][j] + ea[i2] * abs[i1][j];
            const float rb = eb[j1] * abs[i][j2] + eb[j2] * abs[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

// Whether a shape whose box in the world is [lo, hi] lies wholly inside a box's core (the box less its
// margin), so it surely overlaps the rounded box: the usual case of a body's volumes deep in a zone.
bool InsideBoxCore(const btBoxShape& box, const btTransform& t, const btVector3& lo, const btVector3& hi) {
    const btVector3 centre = t.invXform((lo + hi) * 0.5f);
    const float radius = (hi - lo).length() * 0.5f;
    const btVector3 h = box.getHalfExtentsWithoutMargin();
    return std::fabs(centre.x()) + radius <= h.x() && std::fabs(centre.y()) + radius <= h.y() &&
           std::fabs(centre.z()) + radius <= h.z();
}

// Calls f(child index, convex shape, world transform) for the object's shape, or each of its compound's.
template <class F>
void ForEachConvex(const btCollisionObject& o, F&& f) {
    const btCollisionShape* s = o.getCollisionShape();
    if (!s->isCompound()) {
        if (s->isConvex()) f(-1, static_cast<const btConvexShape&>(*s), o.getWorldTransform());
        return;
    }
    const auto& compound = static_cast<const btCompoundShape&>(*s);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        if (child->isConvex()) {
            f(i, static_cast<const btConvexShape&>(*child), o.getWorldTransform() * compound.getChildTransform(i));
        }
    }
}
}  // namespace

class TriggerDispatcher::OverlapAlgorithm final : public btCollisionAlgorithm {
public:
    OverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, TriggerDispatcher& owner)
        : btCollisionAlgorithm(ci), _owner(owner) {}

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo&,
                          btManifoldResult*) override {
        const btCollisionObject& o0 = *w0->getCollisionObject();
        const btCollisionObject& o1 = *w1->getCollisionObject();
        ForEachConvex(o0, [&](int i, const btConvexShape& s0, const btTransform& t0) {
            btVector3 lo0, hi0;
            s0.getAabb(t0, lo0, hi0);
            ForEachConvex(o1, [&](int j, const btConvexShape& s1, const btTransform& t1) {
                if (_owner._filter != nullptr && !_owner._filter(&s0, &s1)) return;
                btVector3 lo1, hi1;
                s1.getAabb(t1, lo1, hi1);
                if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) return;
                const bool inside =
                    (s0.getShapeType() == BOX_SHAPE_PROXYTYPE && InsideBoxCore(static_cast<const btBoxShape&>(s0), t0, lo1, hi1)) ||
                    (s1.getShapeType() == BOX_SHAPE_PROXYTYPE && InsideBoxCore(static_cast<const btBoxShape&>(s1), t1, lo0, hi0));
                if (inside || ConvexOverlap(s0, t0, s1, t1)) _owner._overlaps.push_back({&o0, i, &o1, j});
            });
        });
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

private:
    TriggerDispatcher& _owner;
};

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config, ShapeFilter filter)
    : btCollisionDispatcher(config), _filter(filter) {
    _overlaps.reserve(kOverlapRoom);
}

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                                       btPersistentManifold* sharedManifold, ebtDispatcherQueryType queryType) {
    const btCollisionObject& o0 = *w0->getCollisionObject();
    const btCollisionObject& o1 = *w1->getCollisionObject();
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && TopLevel(*w0) && TopLevel(*w1) && (IsTrigger(o0) || IsTrigger(o1)) &&
        ConvexOrCompoundOfConvex(*o0.getCollisionShape()) && ConvexOrCompoundOfConvex(*o1.getCollisionShape())) {
        btCollisionAlgorithmConstructionInfo ci(this, 0);
        return new (allocateCollisionAlgorithm(sizeof(OverlapAlgorithm))) OverlapAlgorithm(ci, *this);
    }
    return btCollisionDispatcher::findAlgorithm(w0, w1, sharedManifold, queryType);
}

bool TriggerDispatcher::ConvexOverlap(const btConvexShape& s0, const btTransform& t0, const btConvexShape& s1, const btTransform& t1) {
    const int type0 = s0.getShapeType(), type1 = s1.getShapeType();
    if (type0 == BOX_SHAPE_PROXYTYPE && type1 == BOX_SHAPE_PROXYTYPE) {
        return BoxesOverlap(static_cast<const btBoxShape&>(s0), t0, static_cast<const btBoxShape&>(s1), t1);
    }
    if (type0 == SPHERE_SHAPE_PROXYTYPE && type1 == SPHERE_SHAPE_PROXYTYPE) {
        const float r = static_cast<const btSphereShape&>(s0).getRadius() + static_cast<const btSphereShape&>(s1).getRadius();
        return (t1.getOrigin() - t0.getOrigin()).length2() < r * r;
    }
    // The distance between the cores, against the margins that round them.
    btVector3 guess = t1.getOrigin() - t0.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&s0, t0, &s1, t1, guess, result)) {
        return result.distance < s0.getMarginNonVirtual() + s1.getMarginNonVirtual();
    }
    return true;  // the cores themselves meet (or touch, where the margins overlap)
}
