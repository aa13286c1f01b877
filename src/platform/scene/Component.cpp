/*
 * Passes a component's lookups to its game object, its enable and destroy changes to the world,
 * and its routines to the scheduler, with its own address as the owner key.
 */
#include "Component.h"
#include "GameObject.h"
#include "World.h"
#include "platform/routine/RoutineScheduler.h"

Component::~Component() { RoutineScheduler::Get().StopAll(this); }

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->tag == tag; }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy() && _gameObject->_live; }

// The flag is stored even when no hook may run now; GameObject::RefreshActive reads it later, when
// the object becomes active.
void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!_gameObject->_live || !_gameObject->activeInHierarchy() || _destroyRequested) return;
    World& w = World::Get();
    if (value) {
        w.Awaken(*this);
        w.Enable(*this);
    } else {
        w.Disable(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // As on the platform the game was made for, an inactive object cannot start a routine.
    if (!_gameObject->activeInHierarchy() || _destroyRequested) return {};
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { RoutineScheduler::Get().Stop(handle); }
void Component::StopAllCoroutines() { RoutineScheduler::Get().StopAll(this); }

// The base hooks clear their own bit, so 7 becomes 5 once the base Update has run. An override
// must not call the base version, as that clears its bit too.
void Component::FixedUpdate() { _hooks &= static_cast<uint8_t>(~kFixedUpdate); }
void Component::Update() { _hooks &= static_cast<uint8_t>(~kUpdate); }
void Component::LateUpdate() { _hooks &= static_cast<uint8_t>(~kLateUpdate); }

void Component::RequestDestroy() { World::Get().MarkDestroy(*this); }
