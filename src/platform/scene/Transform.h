#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "Handle.h"
#include <glm/mat4x4.hpp>
#include <string_view>
#include <vector>

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object, local to its parent. World values are derived on
// demand and cached; changing a transform marks it and its descendants stale. `version()` changes
// whenever the transform or any of its parents changed, so physics can tell a transform that code
// moved from one it moved itself.
class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    // A transform lives and dies with its game object, so it shares the object's handle (Ref<Transform>).
    ObjectHandle handle() const;

    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(const Vector3& local) const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

    Transform* parent() const { return _parent; }
    Transform* root();
    // Keeps the world pose by default, as a scene editor does when an object is dragged under another.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Direct child by name; a path with '/' descends ("Armature/Hips").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // The newest change stamp of this transform and its parents: stamps come from one counter that
    // only grows, so any change up the chain gives a value never seen before. Costs the depth.
    uint64_t version() const {
        uint64_t v = _stamp;
        for (const Transform* p = _parent; p != nullptr; p = p->_parent) v = p->_stamp > v ? p->_stamp : v;
        return v;
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkSubtreeStale();
    void UpdateWorld() const;
    void RemoveChild(Transform* child);

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::one();

    mutable bool _dirty = true;
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale{1.0f, 1.0f, 1.0f};  // the parents' scales times the local one, axis by axis
    mutable glm::mat4 _worldMatrix{1.0f};
    uint64_t _stamp = 0;
    static inline uint64_t s_lastStamp = 0;
};
