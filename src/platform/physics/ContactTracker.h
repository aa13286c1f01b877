#pragma once
#include "Collision.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Handle.h"
#include <cstdint>
#include <span>
#include <vector>

class Collider;
class GameObject;

// Which pairs of colliders touch, and the enter/exit callbacks that follow from it. Each physics step
// the world reports every touching pair it found (AddFound between BeginStep and EndStep); EndStep
// compares them with the pairs of the previous step and delivers, in this order: every exit, then
// every enter, each list sorted by the two colliders' creation serials. Each event goes to the
// collider's own object and to the object that owns its rigid body (when that is another object),
// first for the lower-serial collider of the pair, then for the other, each hearing the other side.
// The owners are taken when the pair begins, so whoever heard an enter hears its exit even if the
// body has gone meanwhile.
//
// A collider that leaves the simulation (disabled, destroyed, its object deactivated) ends its pairs at
// once: ColliderLeft delivers their exits, to the receivers that heard the enter. Callbacks may
// disable, destroy or deactivate anything; an event whose pair has already ended is dropped.
class ContactTracker {
public:
    ContactTracker();
    // One contact point of a found pair: normal from the second collider towards the first.
    struct RawPoint {
        Vector3 point;
        Vector3 normal;
        float separation;
    };

    void BeginStep();
    void AddFound(Collider* c0, Collider* c1, bool trigger, std::span<const RawPoint> points);
    void EndStep();
    // `deliver` false forgets the pairs silently (a collider torn down with the world).
    void ColliderLeft(Collider& c, bool deliver = true);
    // Forgets every pair without callbacks (a world reset).
    void Clear();

    size_t pairCount() const { return _pairs.size(); }

private:
    struct Pair {
        uint64_t sa = 0, sb = 0;  // creation serials, sa < sb
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        uint8_t heard = 0;        // receivers that heard the enter: 1 a's object, 2 a's owner, 4 b's object, 8 b's owner
        GameObject* ownerA = nullptr;  // the body owners when the pair began, if not the colliders' own objects
        GameObject* ownerB = nullptr;
        ObjectHandle ownerHandleA, ownerHandleB;
        uint32_t pointBegin = 0;  // this step's points (found pairs only), oriented towards a
        uint32_t pointCount = 0;
        bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool SameKey(const Pair& o) const { return sa == o.sa && sb == o.sb; }
    };
    struct Event {
        Pair pair;
        ObjectHandle ha, hb;  // the colliders
        bool enter = false;
    };
    static Event MakeEvent(const Pair& p, bool enter);

    Pair* FindPair(uint64_t sa, uint64_t sb);
    void Deliver(Event e);
    void BuildCollision(const Event& e, int side, Collision& out) const;

    std::vector<Pair> _pairs;  // touching now, sorted
    std::vector<Pair> _found;  // this step's finds
    std::vector<Pair> _next;
    std::vector<Event> _exits, _enters;
    std::vector<ContactPoint> _points;  // the found pairs' points, each pair twice: towards a, then towards b
    std::vector<std::vector<Event>> _leaving;  // per nesting depth of ColliderLeft
    int _leaveDepth = 0;
};
