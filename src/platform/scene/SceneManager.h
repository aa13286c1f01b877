#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int id = 0;           // unique per load; 0 = none
    int buildIndex = -1;
    std::string name;
    bool isValid() const { return id != 0; }
};

// Progress of an asynchronous load. It completes at the start of the next frame.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

// Scenes by build index. Each index maps to a builder that assembles the scene's objects; loading runs
// the builder inside a build, so every object's fields are set before its first Awake.
class SceneManager {
public:
    using Builder = std::function<void()>;
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(int buildIndex);

    // Takes effect at the end of the current frame: single mode first destroys every object not kept
    // across loads, then builds the scene and makes it active.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Takes effect at the start of the next frame.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds now (start-up and tests).
    static Scene LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    static int sceneCount();
    static const std::vector<Scene>& loadedScenes();

    // Called once per scene load, after the scene's objects woke; the headless run prints these.
    static void AddSceneLoadedListener(std::function<void(const Scene&, LoadSceneMode)> listener);

    // Main loop entry points.
    static void RunStartOfFrame();
    static void RunEndOfFrame();

    static void Reset();  // forget loaded scenes and pending loads (tests); keeps registrations
};
