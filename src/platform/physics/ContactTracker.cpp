/*
 * Turns each step's list of touching collider pairs into enter and exit callbacks. BeginStep
 * empties the buffers, AddFound records each touching pair with its contact points, and EndStep
 * compares the result with the pairs kept from the previous step and delivers the differences.
 * ColliderLeft ends a collider's pairs outside that cycle. Callbacks can destroy objects or end
 * further pairs, so events are copies that carry handles, and _pairs is brought up to date before
 * anything is delivered.
 */
#include "ContactTracker.h"
#include "Collider.h"
#include "Rigidbody.h"
#include "platform/scene/ContactDispatch.h"
#include "platform/scene/GameObject.h"
#include <algorithm>

namespace {
// The object a collider's events go to besides its own: its body's, when that is another object.
GameObject* OwnerOf(const Collider& c) {
    Rigidbody* b = c.attachedRigidbody();
    if (b == nullptr || &b->gameObject() == &c.gameObject()) return nullptr;
    return &b->gameObject();
}
}  // namespace

void ContactTracker::BeginStep() {
    _found.clear();
    _points.clear();
}

void ContactTracker::AddFound(Collider* c0, Collider* c1, bool trigger, std::span<const RawPoint> points) {
    // The collider with the lower creation serial is always a, so a pair keeps the same key
    // whichever way round it is reported.
    const bool swap = c1->creationSerial() < c0->creationSerial();
    Pair p;
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.sa = p.a->creationSerial();
    p.sb = p.b->creationSerial();
    p.trigger = trigger;
    // Points are stored twice, first as a sees them, then as b does with the normal reversed. With
    // 3 points starting at 10, a reads 10 to 12 and b reads 13 to 15. An index is kept because
    // _points may reallocate as it grows.
    p.pointBegin = static_cast<uint32_t>(_points.size());
    p.pointCount = static_cast<uint32_t>(points.size());
    for (const RawPoint& r : points) {
        _points.push_back({r.point, swap ? Vector3(r.normal * -1.0f) : r.normal, r.separation, p.a, p.b});
    }
    for (const RawPoint& r : points) {
        _points.push_back({r.point, swap ? r.normal : Vector3(r.normal * -1.0f), r.separation, p.b, p.a});
    }
    _found.push_back(p);
}

void ContactTracker::EndStep() {
    std::sort(_found.begin(), _found.end());
    _next.clear();
    _exits.clear();
    _enters.clear();
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _found.size()) {
        // This test must come before the merge: a duplicate compared with the next old pair would
        // look new and enter twice.
        if (j > 0 && j < _found.size() && _found[j].SameKey(_found[j - 1])) {
            ++j;  // one pair found in several manifolds: its first one speaks for it
            continue;
        }
        // Both lists are sorted, so one pass sorts out the pairs. With old pairs 1 and 2 and found
        // pairs 2 and 3, pair 1 exits, 2 carries on and 3 enters.
        if (j == _found.size() || (i < _pairs.size() && _pairs[i] < _found[j])) {
            _exits.push_back(MakeEvent(_pairs[i++], false));
        } else if (i == _pairs.size() || _found[j] < _pairs[i]) {
            Pair p = _found[j++];
            p.heard = 0;
            p.ownerA = OwnerOf(*p.a);
            p.ownerB = OwnerOf(*p.b);
            if (p.ownerA != nullptr) p.ownerHandleA = p.ownerA->handle();
            if (p.ownerB != nullptr) p.ownerHandleB = p.ownerB->handle();
            _next.push_back(p);
            _enters.push_back(MakeEvent(p, true));
        } else {
            Pair p = _found[j++];
            const Pair& old = _pairs[i++];
            // Owners stay as they were on entry, so the object that heard the enter hears the exit
            // even if the collider has since changed body.
            p.heard = old.heard;
            p.ownerA = old.ownerA;
            p.ownerB = old.ownerB;
            p.ownerHandleA = old.ownerHandleA;
            p.ownerHandleB = old.ownerHandleB;
            _next.push_back(p);
        }
    }
    // Must precede delivery, since Deliver looks up entering pairs in _pairs and marks there who
    // has heard them.
    _pairs.swap(_next);
    // Exits first, so an object that leaves one zone and enters the next in the same step ends inside.
    for (size_t k = 0; k < _exits.size(); ++k) Deliver(_exits[k]);
    for (size_t k = 0; k < _enters.size(); ++k) Deliver(_enters[k]);
}

void ContactTracker::ColliderLeft(Collider& c, bool deliver) {
    if (_pairs.empty()) return;
    if (static_cast<size_t>(_leaveDepth) >= _leaving.size()) _leaving.resize(static_cast<size_t>(_leaveDepth) + 1);
    std::vector<Event>& list = _leaving[static_cast<size_t>(_leaveDepth)];
    list.clear();
    for (const Pair& p : _pairs) {
        if (p.a == &c || p.b == &c) list.push_back(MakeEvent(p, false));
    }
    if (list.empty()) return;
    // Pairs go before their exits are delivered, so a callback that removes the other collider
    // can't end the same pair again. The order of the rest is kept, as FindPair's binary search
    // needs.
    std::erase_if(_pairs, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
    if (!deliver) return;
    // Callbacks may end more pairs; each nesting level has its own list.
    const auto depth = static_cast<size_t>(_leaveDepth++);
    // The list is indexed afresh each time because a deeper call may resize _leaving and leave a
    // reference dangling.
    for (size_t k = 0; k < _leaving[depth].size(); ++k) Deliver(_leaving[depth][k]);
    --_leaveDepth;
}

// Room for the busiest level's touching pairs and a step's events from the start, so the first step
// with more of them than any before does not grow the lists mid-run.
ContactTracker::ContactTracker() {
    constexpr size_t kPairs = 256, kEvents = 128, kPoints = 1024;
    _pairs.reserve(kPairs);
    _found.reserve(kPairs);
    _next.reserve(kPairs);
    _exits.reserve(kEvents);
    _enters.reserve(kEvents);
    _points.reserve(kPoints);
    _leaving.resize(4);  // a leaving collider's exits may end more pairs a few levels deep
    for (std::vector<Event>& list : _leaving) list.reserve(kEvents);
}

void ContactTracker::Clear() {
    _pairs.clear();
    _found.clear();
    _next.clear();
    _exits.clear();
    _enters.clear();
    _points.clear();
}

ContactTracker::Pair* ContactTracker::FindPair(uint64_t sa, uint64_t sb) {
    Pair key;
    key.sa = sa;
    key.sb = sb;
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key);
    return it != _pairs.end() && it->SameKey(key) ? &*it : nullptr;
}

ContactTracker::Event ContactTracker::MakeEvent(const Pair& p, bool enter) {
    Event e;
    e.pair = p;
    // Both colliders must still be alive here, so a collider has to leave through ColliderLeft
    // before it is destroyed.
    e.ha = p.a->handle();
    e.hb = p.b->handle();
    e.enter = enter;
    return e;
}

// Taken by value, so a callback that changes the event lists can't alter the event being
// delivered.
void ContactTracker::Deliver(Event e) {
    for (int side = 0; side < 2; ++side) {
        for (int role = 0; role < 2; ++role) {
            // Checked before each of the up to four callbacks, as the one before may have
            // destroyed either collider.
            if (!e.ha.alive() || !e.hb.alive()) return;
            Collider& self = side == 0 ? *e.pair.a : *e.pair.b;
            Collider* other = side == 0 ? e.pair.b : e.pair.a;
            GameObject* receiver = &self.gameObject();
            if (role == 1) {
                // An owner may have been destroyed while the pair lasted.
                receiver = side == 0 ? e.pair.ownerA : e.pair.ownerB;
                if (receiver == nullptr || !(side == 0 ? e.pair.ownerHandleA : e.pair.ownerHandleB).alive()) continue;
            }
            // One bit per receiver: a's object is 1, a's owner 2, b's object 4 and b's owner 8. An
            // exit goes only to receivers whose bit was set by an enter.
            const auto bit = static_cast<uint8_t>(1u << (side * 2 + role));
            if (e.enter) {
                Pair* live = FindPair(e.pair.sa, e.pair.sb);
                if (live == nullptr) return;  // ended by an earlier callback
                live->heard |= bit;
            } else if ((e.pair.heard & bit) == 0) {
                continue;
            }
            if (e.pair.trigger) {
                if (e.enter) {
                    ContactDispatch::TriggerEnter(*receiver, other);
                } else {
                    ContactDispatch::TriggerExit(*receiver, other);
                }
            } else {
                Collision collision;
                BuildCollision(e, side, collision);
                if (e.enter) {
                    ContactDispatch::CollisionEnter(*receiver, collision);
                } else {
                    ContactDispatch::CollisionExit(*receiver, collision);
                }
            }
        }
    }
}

void ContactTracker::BuildCollision(const Event& e, int side, Collision& out) const {
    const Collider& self = side == 0 ? *e.pair.a : *e.pair.b;
    Collider* other = side == 0 ? e.pair.b : e.pair.a;
    Rigidbody* selfBody = self.attachedRigidbody();
    Rigidbody* otherBody = other->attachedRigidbody();
    out.collider = other;
    out.rigidbody = otherBody;
    out.gameObject = otherBody != nullptr ? &otherBody->gameObject() : &other->gameObject();
    out.transform = &out.gameObject->transform();
    const Vector3 vSelf = selfBody != nullptr ? selfBody->_stepStartVelocity : Vector3::zero();
    const Vector3 vOther = otherBody != nullptr ? otherBody->_stepStartVelocity : Vector3::zero();
    // A ball falling at -5 onto ground without a body hears 0 - (-5) = 5, upward.
    out.relativeVelocity = vOther - vSelf;
    // An exit's point range may refer to a buffer that BeginStep has since cleared, so only enters
    // get contacts.
    if (e.enter && e.pair.pointCount > 0) {
        const size_t begin = e.pair.pointBegin + (side == 0 ? 0 : e.pair.pointCount);
        out.contacts = std::span<const ContactPoint>(_points.data() + begin, e.pair.pointCount);
    }
}
