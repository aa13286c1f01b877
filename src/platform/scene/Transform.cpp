/*
 * Keeps a transform's local pose as the source of truth and derives the world pose from it,
 * through the parent chain, only when somebody asks. Setters change the local fields and call
 * MarkDirty, which stamps the transform and flags its subtree; the world getters go through
 * UpdateWorld, which refreshes the parents first. World-space setters convert into the parent's
 * space and end in the local setters. Parent and child links are kept in step on both sides, and
 * SetParent rewrites the local pose when the world pose has to stay.
 */
#include "Transform.h"
#include "GameObject.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

ObjectHandle Transform::handle() const { return _gameObject->handle(); }

// The stamp is taken even when the transform is already stale, so version() sees every change and
// not only the first since the last read.
void Transform::MarkDirty() {
    _stamp = ++s_lastStamp;  // descendants read it through version()
    MarkSubtreeStale();
}

// A stale transform's descendants are stale already (a world pose is only worked out after its
// parent's), so the walk stops at the first one it finds stale.
void Transform::MarkSubtreeStale() {
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkSubtreeStale();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Translation × rotation × scale, written out: the rotation's columns scaled, the position as the
    // last column. The same numbers as multiplying the three matrices, without two 4 × 4 products on a
    // path every moving object takes each frame.
    glm::mat4 local = glm::mat4_cast(static_cast<const glm::quat&>(_localRotation));
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(static_cast<const glm::vec3&>(_localPosition), 1.0f);
    if (_parent != nullptr) {
        // Asking the parent for its matrix updates the parent first, up to the root. That is what
        // keeps a clean transform from ever sitting under a stale one.
        _worldMatrix = _parent->localToWorldMatrix() * local;
        // Rotation and scale are carried beside the matrix because a rotated child under an
        // unevenly scaled parent is sheared, and neither could be read back from its columns.
        _worldRotation = _parent->rotation() * _localRotation;
        _worldPosition = Vector3(glm::vec3(_worldMatrix[3]));
        _worldScale = Vector3::Scale(_parent->lossyScale(), _localScale);
    } else {
        _worldMatrix = local;
        _worldRotation = _localRotation;
        _worldPosition = _localPosition;
        _worldScale = _localScale;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Repeated turns multiply quaternions and let their length drift; unit length keeps scale out
    // of the matrix built from this.
    _localRotation = glm::normalize(static_cast<const glm::quat&>(q));
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return _worldPosition;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}
const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _worldMatrix;
}
// Inverted anew on each call, not cached, so keep the result when converting many points.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return _worldScale;
}

void Transform::SetPosition(const Vector3& p) {
    if (_parent != nullptr) {
        SetLocalPosition(_parent->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(const Quaternion& q) {
    if (_parent != nullptr) {
        // World is parent times local, so the parent's turn is taken off from the left: a parent
        // at yaw 90 and a wanted yaw of 120 leave a local yaw of 30.
        SetLocalRotation(Quaternion::Inverse(_parent->rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(glm::vec3(localToWorldMatrix() * glm::vec4(static_cast<const glm::vec3&>(local), 1.0f)));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::vec3(worldToLocalMatrix() * glm::vec4(static_cast<const glm::vec3&>(world), 1.0f)));
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    // The zero w drops the translation but keeps scale, whereas TransformDirection only rotates.
    return Vector3(glm::vec3(localToWorldMatrix() * glm::vec4(static_cast<const glm::vec3&>(local), 0.0f)));
}

void Transform::Translate(const Vector3& delta, Space space) {
    // In Self space the delta is turned but not scaled, so an object of scale 2 moved by (0, 0, 1)
    // still travels one world unit.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    const Vector3 d = worldPoint - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->_parent != nullptr) t = t->_parent;
    return t;
}

// Unlinks one side only: the caller must also change the child's _parent. The remaining siblings
// keep their order.
void Transform::RemoveChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent || newParent == this) return;
    if (newParent != nullptr && newParent->IsChildOf(this)) return;  // would make a loop
    // The world pose has to be read before relinking, since it is derived through the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    const bool wasActive = _gameObject->activeInHierarchy();
    if (_parent != nullptr) _parent->RemoveChild(this);
    _parent = newParent;
    if (_parent != nullptr) _parent->_children.push_back(this);
    if (worldPositionStays) {
        _dirty = true;
        if (_parent != nullptr) {
            _localPosition = _parent->InverseTransformPoint(wp);
            _localRotation = Quaternion::Inverse(_parent->rotation()) * wr;
            const Vector3 ps = _parent->lossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis divides by
            // 1 instead, avoiding infinities.
            _localScale = Vector3(ws.x / (ps.x != 0 ? ps.x : 1), ws.y / (ps.y != 0 ? ps.y : 1), ws.z / (ps.z != 0 ? ps.z : 1));
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    // With the flag still set, MarkSubtreeStale would return at once and leave clean children
    // holding poses from the old parent.
    _dirty = false;  // walk the whole subtree: its parent's pose is another now
    MarkDirty();
    _gameObject->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (_parent == nullptr) return 0;
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) return;
    auto& siblings = _parent->_children;
    // The index counts places after removal: in [A, B, C], moving A to 1 gives [B, A, C].
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count includes this transform, so it is one too high after the removal and gets clamped
    // to the end.
    if (_parent != nullptr) SetSiblingIndex(_parent->childCount());
}

// An empty path returns this transform. Among children of equal name the first is taken, with no
// return to try the others if the rest of the path fails below it.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == other) return true;
    }
    return false;
}

// Each SetParent call removes the child from this list, which ends the loop; going from the back
// means no siblings are shifted.
void Transform::DetachChildren() {
    while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}
