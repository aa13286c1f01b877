/*
 * Pins down when component callbacks run and how a frame changes the object tree. Probe appends
 * its lifecycle callbacks to the shared g_log as name and event, and the tests compare that list
 * with an exact sequence after Build, SetActive, SetEnabled or Frames. Objects created inside
 * Build do not wake until the builder is done, which leaves time to set their fields. Further
 * tests cover deferred destruction, update order, parenting, lookups and templates.
 */
#include "support/EngineHarness.h"
#include <string>
#include <vector>

namespace {
// Shared by all probes, so the order between different objects shows up in one list. It outlives a
// single test and has to be cleared for each.
std::vector<std::string> g_log;

class Probe : public Behaviour {
public:
    std::string tagName;
    // Turned off where a test needs the counter or other events but not a line per frame.
    bool logUpdates = true;
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { g_log.push_back(tagName + ".Awake"); }
    void OnEnable() override { g_log.push_back(tagName + ".OnEnable"); }
    void Start() override { g_log.push_back(tagName + ".Start"); }
    void Update() override {
        ++updates;
        if (logUpdates) g_log.push_back(tagName + ".Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_log.push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tagName + ".OnDestroy"); }
};

// Reads a field in Awake: scene builders set fields before any Awake runs.
class FieldReader : public Behaviour {
public:
    int value = 0;
    // Starts at -1 so that an Awake that never ran differs from one that read the default 0.
    int seenInAwake = -1;

protected:
    void Awake() override { seenInAwake = value; }
};

class Passive : public Behaviour {};

// The name is assigned after AddComponent returns, so an Awake run during that call would log
// without it. Tests that check Awake lines therefore add their probes inside Build.
Probe* AddProbe(GameObject* go, const std::string& name) {
    auto* p = go->AddComponent<Probe>();
    p->tagName = name;
    return p;
}

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, BuiltHierarchyWakesInOrderThenStartsBeforeFirstUpdate) {
    Build([] {
        GameObject* parent = GameObject::Create("parent");
        AddProbe(parent, "p");
        GameObject* child = GameObject::Create("child", &parent->transform());
        AddProbe(child, "c");
        EXPECT_TRUE(g_log.empty()) << "nothing wakes while the hierarchy is being built";
    });
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_log.clear();
    Frames(1);
    // Both Starts come before either Update: starting is a pass over all new components, not a
    // step just ahead of each one's own first update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Start", "c.Start", "p.Update", "c.Update"}));
}

TEST_F(LifecycleTest, FieldsSetByTheBuilderAreSeenInAwake) {
    FieldReader* r = nullptr;
    Build([&] {
        r = GameObject::Create("x")->AddComponent<FieldReader>();
        r->value = 7;
    });
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = nullptr;
    Build([&] {
        go = GameObject::Create("sleeper");
        // Deactivated before the probe is added, so the component never sees an active object
        // during the build.
        go->SetActive(false);
        AddProbe(go, "s");
    });
    Frames(2);
    EXPECT_TRUE(g_log.empty());
    go->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    // The log was not cleared, so this is the whole history: the second activation repeats
    // OnEnable but not Awake, and Start waits for the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.OnDisable", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverStartsOrUpdates) {
    Probe* p = nullptr;
    Build([&] {
        p = AddProbe(GameObject::Create("x"), "d");
        p->SetEnabled(false);
    });
    Frames(3);
    // Awake depends on the object being active, while OnEnable, Start and Update also need the
    // component enabled.
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.Awake"}));
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.Start", "d.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("victim");
    Probe* p = AddProbe(go, "v");
    p->logUpdates = false;
    GameObject* child = GameObject::Create("child", &go->transform());
    // These references turn false once their target is destroyed, so they can be tested where the
    // raw pointers would dangle.
    Ref<GameObject> ref(go);
    Ref<GameObject> childRef(child);
    Ref<Probe> probeRef(p);
    Frames(1);
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_EQ(probeRef->updates, 1);
    // The destruction asked for above takes effect in this frame and takes the child and the
    // component with it.
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(g_log.back(), "v.OnDestroy");
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderEvenAfterReenabling) {
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) probes.push_back(AddProbe(GameObject::Create("o" + std::to_string(i)), std::to_string(i)));
    Frames(1);
    probes[0]->SetEnabled(false);
    probes[0]->SetEnabled(true);
    // Drops the OnDisable and OnEnable lines just logged, leaving only the order of the updates.
    // Re-enabling must not move probe 0 to the end.
    g_log.clear();
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"0.Update", "1.Update", "2.Update"}));
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheFrameList) {
    for (int i = 0; i < 50; ++i) GameObject::Create("p")->AddComponent<Passive>();
    AddProbe(GameObject::Create("active"), "a")->logUpdates = false;
    Frames(2);
    // Of 51 components only the one Probe remains, as the 50 Passive ones override no callback.
    EXPECT_EQ(World::Get().updateListSize(), 1u);
}

TEST_F(LifecycleTest, SetParentKeepsTheWorldPose) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({10, 0, 5});
    // World offset from a is (0, 0, 5). With a turned 90 degrees about y, its right is world -z,
    // so the local x becomes -5.
    b->transform().SetParent(&a->transform());
    EXPECT_NEAR(b->transform().position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(b->transform().localPosition().x, -5.0f, 1e-4f) << "forward of a is +x; b lies 5 to its left";
    // Moving a by -10 on x carries b from (10, 0, 5) to (0, 0, 5), which shows the link is live.
    a->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(b->transform().position().z, 5.0f, 1e-4f);
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndHidesThemFromLookups) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    AddProbe(child, "c");
    Frames(1);
    g_log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(parent->GetComponentInChildren<Probe>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_NE(parent->GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, TemplatesBuildAFreshHierarchyEachTime) {
    Template t = [](Transform* parent) {
        GameObject* root = GameObject::Create("gem", parent);
        auto* r = root->AddComponent<FieldReader>();
        // Set before the template returns, yet Awake must see it, so Instantiate has to delay
        // waking just as Build does.
        r->value = 3;
        return root;
    };
    GameObject* a = Instantiate(t);
    GameObject* b = Instantiate(t);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<FieldReader>()->seenInAwake, 3);
    EXPECT_EQ(b->GetComponent<FieldReader>()->seenInAwake, 3);
}
