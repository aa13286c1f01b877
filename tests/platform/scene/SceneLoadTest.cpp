/*
 * Checks when a scene load takes effect and which objects survive it. The fixture registers three
 * scenes whose builders each create one named object, so finding a name tells which scene is
 * present. Tests load a first scene at once with LoadSceneNow, then request another and look
 * before and after a frame.
 */
#include "support/EngineHarness.h"

namespace {
class Marker : public Behaviour {};

class SceneLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register(0, "First", [] { GameObject::Create("first")->AddComponent<Marker>(); });
        SceneManager::Register(1, "Main", [] { GameObject::Create("main")->AddComponent<Marker>(); });
        SceneManager::Register(2, "Extra", [] { GameObject::Create("extra"); });
    }
};
}  // namespace

TEST_F(SceneLoadTest, SingleLoadReplacesEverythingButKeptObjects) {
    SceneManager::LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    // The keeper was made while scene 0 was active, so without this the single load would remove
    // it too.
    World::Get().DontDestroyOnLoad(keeper);
    Ref<GameObject> first(World::Get().Find("first"));
    SceneManager::LoadScene(1);
    EXPECT_TRUE(first) << "a load asked for in a frame happens at its end";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_NE(World::Get().Find("keeper"), nullptr);
    EXPECT_NE(World::Get().Find("main"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadSceneNow(1);
    SceneManager::LoadSceneNow(2, LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Adding scene 2 raises the count but leaves scene 1 active.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(World::Get().Find("main"), nullptr);
    EXPECT_NE(World::Get().Find("extra"), nullptr);
}

TEST_F(SceneLoadTest, AsynchronousLoadCompletesAtTheStartOfTheNextFrame) {
    SceneManager::LoadSceneNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    // The request alone changes nothing: the old scene stays whole until the next frame.
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(World::Get().Find("first"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(World::Get().Find("first"), nullptr);
    EXPECT_NE(World::Get().Find("main"), nullptr);
}

TEST_F(SceneLoadTest, ReloadingTheActiveSceneBuildsItAfresh) {
    SceneManager::LoadSceneNow(1);
    // Old and new objects share the name, so Find cannot tell them apart; this reference shows
    // that the old one is gone.
    Ref<GameObject> before(World::Get().Find("main"));
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    Frames(1);
    EXPECT_FALSE(before);
    EXPECT_NE(World::Get().Find("main"), nullptr);
}
