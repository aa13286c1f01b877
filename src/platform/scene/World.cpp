#include "World.h"
#include "platform/routine/RoutineScheduler.h"
#include <algorithm>

World& World::Get() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static World& instance = *new World;
    return instance;
}

void World::HookList::Add(Component* c) {
    if (iterating) {
        pending.push_back(c);
        return;
    }
    auto pos = std::lower_bound(entries.begin(), entries.end(), c, [](const Component* a, const Component* b) {
        if (a == nullptr) return true;
        return a->creationSerial() < b->creationSerial();
    });
    entries.insert(pos, c);
}

void World::HookList::Remove(Component* c) {
    auto p = std::find(pending.begin(), pending.end(), c);
    if (p != pending.end()) pending.erase(p);
    auto it = std::find(entries.begin(), entries.end(), c);
    if (it == entries.end()) return;
    if (iterating) {
        *it = nullptr;
        holes = true;
    } else {
        entries.erase(it);
    }
}

template <class F>
void World::HookList::Run(F&& call) {
    iterating = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (Component* c = entries[i]) call(c);
    }
    iterating = false;
    if (holes) {
        std::erase(entries, nullptr);
        holes = false;
    }
    // Not iterating any more, so Add goes straight into entries; pending keeps its room for the next pass.
    for (Component* c : pending) Add(c);
    pending.clear();
}

void World::Reset() {
    _buildDepth = 0;
    _pendingWake.clear();
    DestroyAllExceptPersistentNow();
    DestroySceneNow(kPersistentScene);
    _pendingStart.clear();
    _startBatch.clear();
    _destroyQueue.clear();
    _destroyBatch.clear();
    _delayedDestroys.clear();
    _fixed = {};
    _update = {};
    _late = {};
    _componentCount = 0;
    _buildSceneId = 0;
}

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->_sceneId = parent != nullptr ? parent->gameObject()._sceneId : _buildSceneId;
    if (parent != nullptr) {
        go->_transform._parent = parent;
        // Parents built in a scene keep room for a few more children, so objects that join them
        // during play (effects riding the runner) do not grow the list.
        std::vector<Transform*>& siblings = parent->_children;
        if (_buildDepth > 0 && siblings.size() + kChildHeadroom > siblings.capacity()) siblings.reserve(2 * siblings.size() + kChildHeadroom);
        siblings.push_back(&go->_transform);
    }
    _objects.push_back(std::move(owned));
    if (_buildDepth > 0) {
        _pendingWake.push_back(go);
    } else {
        go->_live = true;
        go->_activeInHierarchy = go->_activeSelf && (parent == nullptr || parent->gameObject().activeInHierarchy());
    }
    return go;
}

void World::BeginBuild() { ++_buildDepth; }

void World::EndBuild() {
    if (_buildDepth == 0 || --_buildDepth > 0) return;
    std::vector<GameObject*> waking;
    waking.swap(_pendingWake);
    std::vector<ObjectHandle> handles;
    handles.reserve(waking.size());
    for (GameObject* go : waking) handles.push_back(go->handle());
    for (size_t i = 0; i < waking.size(); ++i) {
        if (!handles[i].alive()) continue;
        GameObject* go = waking[i];
        if (go->_live) continue;
        const Transform* p = go->_transform.parent();
        if (p != nullptr && !p->gameObject()._live) continue;  // woken with its dormant parent
        WakeObject(*go);
    }
}

void World::WakeObject(GameObject& go) {
    go._live = true;
    const Transform* p = go._transform.parent();
    go._activeInHierarchy = go._activeSelf && (p == nullptr || p->gameObject().activeInHierarchy());
    if (go._activeInHierarchy && !go._destroyRequested) {
        for (size_t i = 0; i < go._components.size(); ++i) {
            Component& c = *go._components[i];
            if (c._destroyRequested) continue;
            Awaken(c);
            if (c._enabled && go._activeInHierarchy && !c._destroyRequested) Enable(c);
        }
    }
    const std::vector<Transform*> kids = go._transform.children();
    for (Transform* child : kids) {
        if (!child->gameObject()._live) WakeObject(child->gameObject());
    }
}

void World::ComponentAttached(GameObject& go, Component& c) {
    c._serial = _nextSerial++;
    // The frame lists have room for every component there is (which hooks a component has is only
    // known once they run), so enabling pooled objects mid-run never grows them. Scenes attach their
    // components while they are built, so the lists grow then.
    // While a scene is built the lists keep kComponentHeadroom spare, which is what play then uses.
    const size_t spare = _buildDepth > 0 ? kComponentHeadroom : 0;
    if (++_componentCount + spare > _fixed.entries.capacity()) {
        const size_t room = std::max<size_t>(2 * _fixed.entries.capacity(), 2 * kComponentHeadroom);
        for (HookList* list : {&_fixed, &_update, &_late}) {
            list->entries.reserve(room);
            list->pending.reserve(room);
        }
    }
    if (!go._live || !go._activeInHierarchy || go._destroyRequested) return;
    Awaken(c);
    if (c._enabled && !c._destroyRequested && go._activeInHierarchy) Enable(c);
}

void World::Awaken(Component& c) {
    if (c._awoken) return;
    c._awoken = true;
    c.Awake();
}

void World::Enable(Component& c) {
    if (c._live || c._destroyRequested) return;
    c._live = true;
    c.OnEnable();
    if (!c._live) return;  // OnEnable switched it off again
    if (!c._started) _pendingStart.push_back(&c);
    if (c._hooks & Component::kFixedUpdate) _fixed.Add(&c);
    if (c._hooks & Component::kUpdate) _update.Add(&c);
    if (c._hooks & Component::kLateUpdate) _late.Add(&c);
}

void World::Disable(Component& c) {
    if (!c._live) return;
    c._live = false;
    _fixed.Remove(&c);
    _update.Remove(&c);
    _late.Remove(&c);
    c.OnDisable();
}

void World::RunStarts() {
    // Starts may enable more components: they wait in _pendingStart for the next batch. The two lists
    // trade places and keep their room, so starting pooled objects during play allocates nothing.
    while (!_pendingStart.empty()) {
        _startBatch.swap(_pendingStart);
        for (size_t i = 0; i < _startBatch.size(); ++i) {
            Component* c = _startBatch[i];
            if (c == nullptr || c->_started || !c->_live) continue;
            c->_started = true;
            c->Start();
        }
        _startBatch.clear();
    }
}

void World::RunFixedUpdate() {
    _fixed.Run([this](Component* c) {
        if (!c->_started) return;
        c->FixedUpdate();
        if (!(c->_hooks & Component::kFixedUpdate)) _fixed.Remove(c);
    });
}

void World::RunUpdate() {
    _update.Run([this](Component* c) {
        if (!c->_started) return;
        c->Update();
        if (!(c->_hooks & Component::kUpdate)) _update.Remove(c);
    });
}

void World::RunLateUpdate() {
    _late.Run([this](Component* c) {
        if (!c->_started) return;
        c->LateUpdate();
        if (!(c->_hooks & Component::kLateUpdate)) _late.Remove(c);
    });
}

void World::MarkDestroy(GameObject& go) {
    if (go._destroyRequested) return;
    go._destroyRequested = true;
    for (auto& c : go._components) c->_destroyRequested = true;
    for (Transform* child : go._transform.children()) MarkDestroy(child->gameObject());
    _destroyQueue.push_back(go.handle());
}

void World::MarkDestroy(Component& c) {
    if (c._destroyRequested) return;
    c._destroyRequested = true;
    _destroyQueue.push_back(c.handle());
}

void World::DestroyLater(Object* obj, float seconds) {
    _delayedDestroys.push_back({obj->handle(), obj, seconds});
}

void World::RunDeferredDestroys(float scaledDeltaTime) {
    for (size_t i = 0; i < _delayedDestroys.size();) {
        Delayed& d = _delayedDestroys[i];
        d.remaining -= scaledDeltaTime;
        if (!d.handle.alive()) {
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
        } else if (d.remaining <= 0.0f) {
            Object* obj = d.obj;
            _delayedDestroys.erase(_delayedDestroys.begin() + static_cast<long>(i));
            Object::Destroy(obj);
        } else {
            ++i;
        }
    }
    // Destroy hooks may destroy more; keep going until the queue is empty.
    // The queue being worked through trades places with the one that collects, as the starts do.
    while (!_destroyQueue.empty()) {
        std::vector<ObjectHandle>& queue = _destroyBatch;
        queue.swap(_destroyQueue);
        for (ObjectHandle h : queue) {
            if (!h.alive()) continue;
            // Find what the handle names: a game object or one of its components.
            for (size_t i = 0; i < _objects.size(); ++i) {
                GameObject* go = _objects[i].get();
                if (go->handle() == h) {
                    DestroyObjectNow(go);
                    break;
                }
                bool found = false;
                for (auto& c : go->_components) {
                    if (c->handle() == h) {
                        go->DestroyComponentNow(c.get());
                        found = true;
                        break;
                    }
                }
                if (found) break;
            }
        }
        queue.clear();
    }
}

void GameObject::DestroyComponentNow(Component* c) {
    World& w = World::Get();
    w.Disable(*c);
    RoutineScheduler::Get().StopAll(c);
    if (c->_awoken) c->OnDestroy();
    w.ForgetStart(c);
    if (w._componentCount > 0) --w._componentCount;
    auto it = std::find_if(_components.begin(), _components.end(), [c](const auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

void World::ForgetStart(Component* c) {
    std::replace(_pendingStart.begin(), _pendingStart.end(), c, static_cast<Component*>(nullptr));
    std::replace(_startBatch.begin(), _startBatch.end(), c, static_cast<Component*>(nullptr));
}

void World::DestroyObjectNow(GameObject* root) {
    // Children before parents, so no transform outlives the one it hangs from. The lists are the
    // world's, reused (an object destroyed from a destroy hook of another gets lists of its own).
    std::vector<GameObject*> ownOrder, ownStack;
    const bool nested = _destroyingNow;
    std::vector<GameObject*>& order = nested ? ownOrder : _destroyOrder;
    std::vector<GameObject*>& stack = nested ? ownStack : _destroyStack;
    _destroyingNow = true;
    order.clear();
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        for (Transform* child : g->_transform.children()) stack.push_back(&child->gameObject());
    }
    for (GameObject* g : order) {
        g->_destroyRequested = true;
        for (auto& c : g->_components) {
            c->_destroyRequested = true;
            Disable(*c);
            RoutineScheduler::Get().StopAll(c.get());
        }
    }
    for (GameObject* g : order) {
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component& c = *g->_components[i];
            if (c._awoken) c.OnDestroy();
            ForgetStart(&c);
            if (_componentCount > 0) --_componentCount;
        }
    }
    if (Transform* p = root->_transform.parent()) p->RemoveChild(&root->_transform);
    root->_transform._parent = nullptr;
    for (auto it = order.rbegin(); it != order.rend(); ++it) FinishDestroy(*it);
    _destroyingNow = nested;
}

void World::FinishDestroy(GameObject* go) {
    std::erase(_pendingWake, go);
    auto it = std::find_if(_objects.begin(), _objects.end(), [go](const auto& p) { return p.get() == go; });
    if (it == _objects.end()) return;
    go->_components.clear();
    go->_transform._children.clear();
    _objects.erase(it);
}

void World::DestroySceneNow(int sceneId) {
    std::vector<ObjectHandle> roots;
    for (const auto& go : _objects) {
        if (go->_sceneId == sceneId && go->_transform.parent() == nullptr) roots.push_back(go->handle());
    }
    for (ObjectHandle h : roots) {
        for (const auto& go : _objects) {
            if (go->handle() == h) {
                DestroyObjectNow(go.get());
                break;
            }
        }
    }
}

void World::DestroyAllExceptPersistentNow() {
    std::vector<int> scenes;
    for (const auto& go : _objects) {
        if (go->_sceneId != kPersistentScene && std::find(scenes.begin(), scenes.end(), go->_sceneId) == scenes.end()) {
            scenes.push_back(go->_sceneId);
        }
    }
    for (int s : scenes) DestroySceneNow(s);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr) return;
    Transform* root = go->_transform.root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()._sceneId = kPersistentScene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& go : _objects) {
        if (go->_live && go->activeInHierarchy() && !go->destroyRequested() && go->name == name) return go.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (const auto& go : _objects) {
        if (go->_live && go->activeInHierarchy() && !go->destroyRequested() && go->tag == tag) return go.get();
    }
    return nullptr;
}
