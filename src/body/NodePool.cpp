/*
 * Hands out path nodes and spline paths from the front of their free lists and puts returned ones
 * at the back, so the one listed free longest goes out next. A delayed node return waits in
 * _pending until Update finds it due; immediate and due returns both end in ReturnNow. Awake has
 * to come before the first hand-out, because it publishes the pool and records which paths are its
 * own, and that record decides whether a returned path is listed again or destroyed.
 */
#include "NodePool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/PathNode.h"
#include "platform/spline/SplineComputer.h"
#include "platform/time/Time.h"
#include <algorithm>

namespace {
const std::vector<SplinePoint> kNoPoints;
}

void NodePool::Awake() {
    if (agent != nullptr && agent != this) Object::Destroy(agent);
    agent = this;
    // Neither list can outgrow the total number of nodes, so with this much room a hand-out or a
    // delayed return during play does not reallocate them.
    _pending.reserve(nodes.size() + inUseNodes.size());
    inUseNodes.reserve(nodes.size() + inUseNodes.size());
    _ownSplines.reserve(splines.size());
    // These raw pointers are only compared by address and never followed, so an entry may outlive
    // its path.
    for (const Ref<SplineComputer>& s : splines) {
        if (s) _ownSplines.push_back(s.get());
    }
}

void NodePool::Start() {
    // Wake every free node once before play: the engine's frame lists and the physics registry then
    // already have room for all of them, so handing a node out mid-run allocates nothing.
    for (const Ref<PathNode>& n : nodes) {
        if (!n || n->gameObject().activeSelf()) continue;
        n->gameObject().SetActive(true);
        n->gameObject().SetActive(false);
    }
}

void NodePool::OnDestroy() {
    // If a newer pool has already taken over, agent points to that one and must survive this
    // destruction.
    if (agent == this) agent = nullptr;
}

bool NodePool::InUse(const PathNode* node) const {
    return std::any_of(inUseNodes.begin(), inUseNodes.end(), [node](const Ref<PathNode>& n) { return n.get() == node; });
}

PathNode* NodePool::CreateNode() {
    // Nodes destroyed with their scene part test false; they are skipped and dropped.
    while (!nodes.empty() && !nodes.front()) nodes.erase(nodes.begin());
    if (nodes.empty()) return nullptr;
    PathNode* node = nodes.front().get();
    node->gameObject().SetActive(true);
    // Makes older numbers fail in Holds: a holder that kept 3 gets false once the node is out
    // again as 4, although the node is in use.
    ++node->handOut;
    nodes.erase(nodes.begin());
    inUseNodes.push_back(node);
    return node;
}

bool NodePool::Holds(const PathNode* node, uint32_t handOut) const {
    return node != nullptr && node->handOut == handOut && InUse(node);
}

void NodePool::RemoveNode(PathNode* node) {
    if (node == nullptr || !InUse(node)) return;
    // ReturnDueNodes checks only that the node is in use, so an entry left waiting here would take
    // the node from its next user.
    std::erase_if(_pending, [node](const PendingReturn& p) { return p.node.get() == node; });
    ReturnNow(*node);
}

void NodePool::RemoveNode(PathNode* node, float delay) {
    if (node == nullptr || !InUse(node)) return;
    const double due = Time::timeAsDouble() + static_cast<double>(delay);
    for (PendingReturn& p : _pending) {
        if (p.node.get() != node) continue;
        // A return due at 101.5 stays at 101.5 when a later call asks for 111; asking for 101
        // instead would bring it forward.
        p.dueTime = std::min(p.dueTime, due);
        return;
    }
    _pending.push_back({node, due});
}

void NodePool::Update() {
    ReturnDueNodes();
    StopLostNodes();
}

void NodePool::StopLostNodes() {
    for (size_t i = 0; i < inUseNodes.size();) {
        PathNode* node = inUseNodes[i].get();
        const Rigidbody* body = node != nullptr ? node->GetComponent<Rigidbody>() : nullptr;
        // RemoveNode takes the node out of inUseNodes, and the next one takes its index.
        if (body != nullptr && !body->isKinematic && body->velocity().y < -kLostNodeFallSpeed) {
            RemoveNode(node);
        } else {
            ++i;
        }
    }
}

void NodePool::ReturnDueNodes() {
    if (_pending.empty()) return;
    const double now = Time::timeAsDouble();
    // Waiting entries are packed to the front in place. With due times 5, 9, 6 and now 7, the
    // first and third nodes go back, 9 moves to slot 0 and the list is cut to one entry.
    size_t kept = 0;
    for (size_t i = 0; i < _pending.size(); ++i) {
        PendingReturn& p = _pending[i];
        if (p.dueTime > now) {
            if (kept != i) _pending[kept] = std::move(p);
            ++kept;
            continue;
        }
        PathNode* node = p.node.get();
        // Calls ReturnNow rather than RemoveNode, which would erase from _pending while this loop
        // is indexing it.
        if (node != nullptr && InUse(node)) ReturnNow(*node);
    }
    _pending.resize(kept);
}

void NodePool::ReturnNow(PathNode& node) {
    node.gameObject().SetActive(false);
    // The body keeps no speed from this use, so the next user's node does not set off with the old
    // fall.
    if (Rigidbody* body = node.GetComponent<Rigidbody>()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    node.ClearConnections();
    nodes.push_back(&node);
    std::erase_if(inUseNodes, [&node](const Ref<PathNode>& n) { return n.get() == &node; });
}

SplineComputer* NodePool::CreateSpline() {
    while (!splines.empty() && !splines.front()) splines.erase(splines.begin());
    if (splines.empty()) return nullptr;
    SplineComputer* spline = splines.front().get();
    // A path put into `splines` after Awake is recorded at its first hand-out; otherwise
    // RemoveSpline would destroy it on return.
    if (std::find(_ownSplines.begin(), _ownSplines.end(), spline) == _ownSplines.end()) _ownSplines.push_back(spline);
    spline->gameObject().SetActive(true);
    spline->RebuildImmediate();
    splines.erase(splines.begin());
    return spline;
}

void NodePool::RemoveSpline(SplineComputer* spline) {
    if (spline == nullptr) return;
    const bool listed = std::any_of(splines.begin(), splines.end(), [spline](const Ref<SplineComputer>& s) { return s.get() == spline; });
    if (listed) return;
    Unbind(*spline);
    spline->SetPoints(kNoPoints);
    spline->RebuildImmediate();
    spline->gameObject().SetActive(false);
    if (std::find(_ownSplines.begin(), _ownSplines.end(), spline) == _ownSplines.end()) {
        Object::Destroy(&spline->gameObject());
        return;
    }
    splines.push_back(spline);
}

void NodePool::Unbind(SplineComputer& spline) {
    for (size_t i = 0; i < inUseNodes.size();) {
        PathNode* node = inUseNodes[i].get();
        // Keeps a node that is out but was never tied to this path, such as one not yet connected,
        // from being taken back below.
        bool wasBound = false;
        for (;;) {
            if (node == nullptr) break;
            // The search starts afresh after each removal instead of carrying an iterator across
            // it, so a node tied to this path at several points loses all of those ties.
            const auto& links = node->connections();
            auto it = std::find_if(links.begin(), links.end(), [&spline](const PathNode::Connection& c) { return c.spline.get() == &spline; });
            if (it == links.end()) break;
            node->RemoveConnection(&spline, it->pointIndex);
            wasBound = true;
        }
        // A node returned here leaves inUseNodes, and the next one takes its index.
        if (wasBound && !node->HasConnections()) {
            RemoveNode(node);
        } else {
            ++i;
        }
    }
}
