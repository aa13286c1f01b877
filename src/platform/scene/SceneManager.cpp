/*
 * Keeps the scene builders, the loaded scenes and two queues of pending loads in one shared state.
 * LoadScene and LoadSceneAsync only queue a request. RunEndOfFrame and RunStartOfFrame then empty
 * the queues through LoadSceneNow, which clears the world for a single load, runs the builder and
 * tells the listeners. An index has to be registered by the time its load runs, not when it is
 * queued.
 */
#include "SceneManager.h"
#include "World.h"
#include <algorithm>
#include <map>

namespace {
struct Registration {
    std::string name;
    SceneManager::Builder builder;
};
// op is null for a load queued by LoadScene.
struct Pending {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
};
struct State {
    std::map<int, Registration> registry;
    std::vector<Scene> loaded;
    int activeId = 0;
    int nextId = 1;
    std::vector<Pending> endOfFrame;
    std::vector<Pending> startOfFrame;
    std::vector<std::function<void(const Scene&, LoadSceneMode)>> listeners;
};
State& S() {
    // Never destroyed, so no exit handler can take it away from objects that still use it;
    // MainLoop::Shutdown() empties the engine in a fixed order instead.
    static State& s = *new State;
    return s;
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    S().registry[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return S().registry.count(buildIndex) != 0; }

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    S().endOfFrame.push_back({buildIndex, mode, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    S().startOfFrame.push_back({buildIndex, mode, op});
    return op;
}

Scene SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    State& s = S();
    auto it = s.registry.find(buildIndex);
    // Tested before anything is destroyed, so an unknown index leaves the current scenes as they
    // are.
    if (it == s.registry.end()) return {};
    World& w = World::Get();
    if (mode == LoadSceneMode::Single) {
        w.DestroyAllExceptPersistentNow();
        s.loaded.clear();
    }
    Scene scene{s.nextId++, buildIndex, it->second.name};
    s.loaded.push_back(scene);
    // An additive load becomes active only when no scene is: with scene 1 active, it gets id 2 and
    // activeId stays 1.
    if (mode == LoadSceneMode::Single || s.activeId == 0) s.activeId = scene.id;
    w.SetBuildScene(scene.id);
    w.BeginBuild();
    Builder builder = it->second.builder;  // a builder may register scenes; keep our own copy
    builder();
    w.EndBuild();
    // Objects made later at run time belong to the active scene.
    w.SetBuildScene(s.activeId);
    for (size_t i = 0; i < s.listeners.size(); ++i) s.listeners[i](scene, mode);
    return scene;
}

Scene SceneManager::GetActiveScene() {
    for (const Scene& sc : S().loaded) {
        if (sc.id == S().activeId) return sc;
    }
    return {};
}

int SceneManager::sceneCount() { return static_cast<int>(S().loaded.size()); }
const std::vector<Scene>& SceneManager::loadedScenes() { return S().loaded; }

void SceneManager::AddSceneLoadedListener(std::function<void(const Scene&, LoadSceneMode)> listener) {
    S().listeners.push_back(std::move(listener));
}

void SceneManager::RunStartOfFrame() {
    std::vector<Pending> todo;
    // Swapped out first, so a load requested by a builder or listener waits for the next run
    // instead of growing the list under the loop.
    todo.swap(S().startOfFrame);
    for (Pending& p : todo) {
        LoadSceneNow(p.buildIndex, p.mode);
        if (p.op) {
            p.op->isDone = true;
            p.op->progress = 1.0f;
        }
    }
}

void SceneManager::RunEndOfFrame() {
    std::vector<Pending> todo;
    todo.swap(S().endOfFrame);
    for (Pending& p : todo) LoadSceneNow(p.buildIndex, p.mode);
}

// nextId is kept, so a scene loaded after a reset does not reuse an earlier id.
void SceneManager::Reset() {
    State& s = S();
    s.loaded.clear();
    s.activeId = 0;
    s.endOfFrame.clear();
    s.startOfFrame.clear();
    s.listeners.clear();
}
