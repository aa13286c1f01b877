#pragma once
#include "GameObject.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Component;

// Every live game object and the lists the main loop walks. One world per process; tests reset it.
class World {
public:
    static World& Get();

    // Destroys everything, scenes included, and forgets registered hooks' members (for tests).
    void Reset();

    // Scene building: objects made inside a build stay dormant until the outermost build ends, then
    // wake in hierarchy order (Awake and OnEnable per object, children after parents).
    void BeginBuild();
    void EndBuild();
    bool building() const { return _buildDepth > 0; }
    int buildSceneId() const { return _buildSceneId; }
    void SetBuildScene(int sceneId) { _buildSceneId = sceneId; }

    // Phases the main loop runs.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDeferredDestroys(float scaledDeltaTime);

    // Objects of a scene, or all that are not kept across loads, destroyed now (scene unload).
    void DestroySceneNow(int sceneId);
    void DestroyAllExceptPersistentNow();
    void DestroyLater(Object* obj, float seconds);

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    GameObject* Find(const std::string& name) const;           // first active object with that name
    GameObject* FindWithTag(const std::string& tag) const;     // first active object with that tag
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : _objects) {
            if (go->destroyRequested() || !go->_live) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& go : _objects) {
            if (go->destroyRequested() || !go->_live) continue;
            if (!includeInactive && !go->activeInHierarchy()) continue;
            go->GetComponents<T>(out);
        }
    }

    static constexpr int kPersistentScene = -1;  // objects kept across scene loads
    static constexpr size_t kChildHeadroom = 16;  // see NewObject
    // Components that play adds to a built scene (falling bones' bodies, a dropped bike, a thrown hat):
    // while a scene is built the frame lists keep this much room beyond the components there are, so a
    // scene whose count ends just under the lists' room does not grow them mid-run.
    static constexpr size_t kComponentHeadroom = 256;
    void DontDestroyOnLoad(GameObject* go);

    size_t updateListSize() const { return _update.entries.size(); }

private:
    friend class GameObject;
    friend class Component;

    struct HookList {
        std::vector<Component*> entries;  // creation order; nullptr = removed, compacted after a pass
        std::vector<Component*> pending;  // joined after the pass, in creation order
        bool iterating = false;
        bool holes = false;
        void Add(Component* c);
        void Remove(Component* c);
        template <class F> void Run(F&& call);
    };

    GameObject* NewObject(std::string name, Transform* parent);
    void WakeObject(GameObject& go);            // first time live: awaken subtree as its active state says
    void Enable(Component& c);                  // OnEnable + join lists
    void Disable(Component& c);                 // OnDisable + leave lists
    void Awaken(Component& c);
    void ComponentAttached(GameObject& go, Component& c);
    void MarkDestroy(GameObject& go);
    void MarkDestroy(Component& c);
    void DestroyObjectNow(GameObject* go);
    void ForgetStart(Component* c);             // a component destroyed before its Start
    void FinishDestroy(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _pendingWake;  // built objects waiting for the build to end
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;       // the starts being run; trades places with _pendingStart
    std::vector<ObjectHandle> _destroyQueue;
    std::vector<ObjectHandle> _destroyBatch;   // the destroys being done; trades places with _destroyQueue
    std::vector<GameObject*> _destroyOrder, _destroyStack;  // DestroyObjectNow's walk, reused
    bool _destroyingNow = false;
    size_t _componentCount = 0;  // components attached and not destroyed: the frame lists' room
    struct Delayed {
        ObjectHandle handle;
        Object* obj;
        float remaining;
    };
    std::vector<Delayed> _delayedDestroys;
    HookList _fixed, _update, _late;
    int _buildDepth = 0;
    int _buildSceneId = 0;
    uint64_t _nextSerial = 1;
};
