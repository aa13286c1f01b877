#include "flow/LevelData.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Primitives.h"
#include "support/EngineHarness.h"
#include "ui/FXManager.h"

namespace {
class FXManagerTest : public EngineTest {
protected:
    FXManager* fx = nullptr;
    ObstacleData* data = nullptr;
    GameObject* blade = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        fx = GameObject::Create("FX")->AddComponent<FXManager>();
        GameObject* root = GameObject::Create("Scissors");
        blade = GameObject::Create("Blade", &root->transform());
        blade->tag = "Obstacle";
        GameObject* mesh = GameObject::Create("Mesh", &blade->transform());
        auto* filter = mesh->AddComponent<MeshFilter>();
        filter->sharedMesh = Primitives::Shared(PrimitiveType::Cube);
        data = blade->AddComponent<ObstacleData>();
        data->myRoot = root;
        data->myFilters.push_back(filter);
        data->hasTween = true;
    }
};
}  // namespace

TEST_F(FXManagerTest, AThrownObstacleFliesOffOnceAndStopsCutting) {
    GameObject* piece = &data->myFilters[0]->gameObject();
    fx->ThrowObject(*data);
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(piece->layer, FXManager::kThrownLayer);
    EXPECT_EQ(piece->transform().parent(), nullptr) << "detached into the scene";
    EXPECT_EQ(data->myRoot->tag, "Untagged");
    EXPECT_FALSE(data->enabled());
    fx->ThrowObject(*data);  // a second knock changes nothing
    Seconds(2.1f);
    EXPECT_FALSE(piece->activeSelf()) << "gone 2 s later";
}

TEST_F(FXManagerTest, ABrokenObstacleBecomesABurstSizedToThePiece) {
    fx->CreateBrokenObstacle(*data);
    EXPECT_FALSE(data->myRoot->activeSelf());
    std::vector<ParticleEmitter*> bursts;
    World::Get().FindObjectsOfType(bursts);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->maxParticles, 100) << "a unit cube: 1 × 1 × 1 × 100, inside 50..180";
}
