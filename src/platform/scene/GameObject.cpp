#include "GameObject.h"
#include "World.h"
#include "platform/routine/RoutineScheduler.h"

// Room for the few components an object has, so one added during play (a body on a falling bone)
// usually finds its place.
GameObject::GameObject(std::string n) : name(std::move(n)) { _components.reserve(8); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().NewObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref._gameObject = this;
    _components.push_back(std::move(c));
    World::Get().ComponentAttached(*this, ref);
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    if (_live && !_destroyRequested) RefreshActive();
}

void GameObject::OnParentChanged(bool /*wasActiveInHierarchy*/) {
    if (_live && !_destroyRequested) RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* p = _transform.parent();
    const bool now = _activeSelf && (p == nullptr || p->gameObject().activeInHierarchy());
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    World& w = World::Get();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyRequested) continue;
        if (now) {
            w.Awaken(c);
            if (c._enabled && _activeInHierarchy && !c._destroyRequested) w.Enable(c);
        } else {
            w.Disable(c);
            RoutineScheduler::Get().StopAll(&c);
        }
        if (_activeInHierarchy != now) return;  // a hook switched the object back; that call finished the job
    }
    // By index, not a copy: a pickup switched off mid-run must not allocate. A hook that reparents a
    // child only shortens the list, which the bound check absorbs.
    const auto& kids = _transform.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject& g = kids[i]->gameObject();
        if (g._live && !g._destroyRequested) g.RefreshActive();
    }
}

void GameObject::RequestDestroy() { World::Get().MarkDestroy(*this); }
