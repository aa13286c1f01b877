#pragma once
#include "Object.h"
#include "platform/routine/Routine.h"
#include <cstdint>
#include <string>

class GameObject;
class Transform;
class Collider;
struct Collision;

// A piece of behaviour on a game object. The lifecycle, as the game's code is written against it:
//   Awake      once, when the object is first active in the hierarchy after being built;
//   OnEnable   each time the component becomes enabled on an active object;
//   Start      once, before the component's first physics step or frame update;
//   FixedUpdate each physics step, Update and LateUpdate each frame (only while enabled and active);
//   OnDisable  when it stops being enabled and active; OnDestroy when destroyed (only if it was awoken).
// Per-frame hooks are opt-in: a component that does not override Update costs nothing after its first
// frame, because the base implementation takes it off the frame's list.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Timed sequences owned by this component. They run until they end, StopCoroutine, the component's
    // destruction or its object's deactivation (disabling the component alone does not stop them).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    uint64_t creationSerial() const { return _serial; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts are delivered to every component of the collider's object and of the body's owner,
    // enabled or not, as long as the object is active.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    void RequestDestroy() override;

private:
    friend class GameObject;
    friend class World;
    friend class ContactDispatch;

    enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };

    GameObject* _gameObject = nullptr;
    uint64_t _serial = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;       // OnEnable ran and OnDisable has not
    uint8_t _hooks = kAllHooks;  // cleared bit = the base hook ran, so the component does not override it
};

// The base class the game's own components derive from.
class Behaviour : public Component {
protected:
    Behaviour() = default;
};
