#include "support/EngineHarness.h"
#include <set>

namespace {

// A chain root → mid → leaf; physics reads each version to tell whether anything up the chain moved.
class TransformTest : public EngineTest {
protected:
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid", &root->transform());
        leaf = GameObject::Create("Leaf", &mid->transform());
    }
};

// Every change anywhere up the chain gives the leaf a version it never had, also when the chain was
// already stale from an earlier change that nobody read, and also after a move back to the old pose.
TEST_F(TransformTest, ALeafsVersionChangesWithEveryChangeUpItsChain) {
    Transform& leafT = leaf->transform();
    std::set<uint64_t> seen{leafT.version()};
    const auto changed = [&](const char* what) {
        EXPECT_TRUE(seen.insert(leafT.version()).second) << what;
    };
    root->transform().SetPosition(Vector3(1, 0, 0));
    changed("the root moved");
    root->transform().SetPosition(Vector3(2, 0, 0));
    changed("the root moved again while the leaf was stale");
    EXPECT_EQ(leafT.position(), Vector3(2, 0, 0));
    mid->transform().SetLocalRotation(Quaternion::Euler(Vector3(0, 90, 0)));
    changed("the middle turned");
    leafT.SetLocalPosition(Vector3(0, 0, 1));
    changed("the leaf itself moved");
    root->transform().SetPosition(Vector3(0, 0, 0));
    changed("the root went back");
    EXPECT_NEAR(leafT.position().x, 1.0f, 1e-5f) << "the world pose follows the newest parents";
    const uint64_t settled = leafT.version();
    EXPECT_EQ(leafT.version(), settled) << "reading changes nothing";
    GameObject* other = GameObject::Create("Other");
    leafT.SetParent(&other->transform(), true);
    changed("moved under another parent");
    EXPECT_NEAR(leafT.position().x, 1.0f, 1e-5f) << "keeping its world pose";
    const uint64_t underOther = leafT.version();
    mid->transform().SetPosition(Vector3(5, 5, 5));
    EXPECT_EQ(leafT.version(), underOther) << "its old parent no longer moves it";
}

}  // namespace
