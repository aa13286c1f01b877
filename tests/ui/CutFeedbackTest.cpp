#include "content/EffectsConfig.h"
#include "content/EffectsContent.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "support/EngineHarness.h"
#include "ui/CutFeedback.h"
#include <memory>
#include <vector>

namespace {
// The feedback as the main scene builds it, a camera at rest at (0, 3, −6) under its rig, and two torn
// parts' renderers sharing the body's material.
class CutFeedbackTest : public EngineTest {
protected:
    CutFeedback* feedback = nullptr;
    GameObject* camera = nullptr;
    MeshRenderer* leftLeg = nullptr;
    MeshRenderer* rightLeg = nullptr;
    std::shared_ptr<Material> body = Material::Create("Runner Yarn", ShaderKind::Yarn);
    const Vector3 rest{0.0f, 3.0f, -6.0f};

    void SetUp() override {
        EngineTest::SetUp();
        Build([&] {
            GameObject* rig = GameObject::Create("CameraRig");
            camera = GameObject::Create("Main Camera", &rig->transform());
            camera->transform().SetLocalPosition(rest);
            leftLeg = GameObject::Create("String")->AddComponent<MeshRenderer>();
            rightLeg = GameObject::Create("String")->AddComponent<MeshRenderer>();
            leftLeg->SetSharedMaterial(body);
            rightLeg->SetSharedMaterial(body);
            feedback = EffectsContent::BuildCutFeedback(camera, EffectsConfig{});
        });
        Frames(1);
    }
    int LiveSparks() const {
        int n = 0;
        for (const Ref<GameObject>& s : feedback->sparkPool) n += s->GetComponent<ParticleEmitter>()->particleCount();
        return n;
    }
};
}  // namespace

// One hit tearing both legs in one frame: one spray at the cut, both legs lit, one shake; after the
// flash both legs have the body's material again, and after the shake the camera is exactly at rest.
TEST_F(CutFeedbackTest, AHitSparksAtTheCutLightsTheTornPartsAndShakesTheCameraBackToRest) {
    const Vector3 cut(0.4f, 0.5f, 12.0f);
    feedback->Cut(cut, leftLeg);
    feedback->Cut(cut, rightLeg);
    EXPECT_EQ(LiveSparks(), EffectsConfig{}.cutSparks) << "one spray for the hit";
    EXPECT_EQ(Vector3::Distance(feedback->sparkPool.back()->transform().position(), cut), 0.0f) << "at the cut";
    EXPECT_EQ(leftLeg->sharedMaterial(), feedback->flashMaterial);
    EXPECT_EQ(rightLeg->sharedMaterial(), feedback->flashMaterial);
    EXPECT_EQ(feedback->flashing(), 2);

    float furthest = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        furthest = std::max(furthest, Vector3::Distance(camera->transform().localPosition(), rest));
    }
    EXPECT_GT(furthest, 0.02f) << "the camera swings";
    EXPECT_LE(furthest, feedback->shakeAmplitude * 1.2f) << "no further than the shake's amplitude";

    Seconds(0.15f);  // past the flash (0.12 s) and the shake (0.2 s)
    EXPECT_EQ(feedback->flashing(), 0);
    EXPECT_EQ(leftLeg->sharedMaterial(), body);
    EXPECT_EQ(rightLeg->sharedMaterial(), body);
    EXPECT_FALSE(feedback->shaking());
    EXPECT_EQ(camera->transform().localPosition(), rest) << "exactly where it was";
}

// A second hit while the camera still swings restarts the shake about the same rest, not about where
// the swing had got to; a material given meanwhile (fever's) is kept when the flash ends.
TEST_F(CutFeedbackTest, ASecondHitKeepsTheRestAndAFlashNeverUndoesAnotherMaterial) {
    feedback->Cut(Vector3(0, 0.5f, 10), leftLeg);
    Frames(3);
    feedback->Cut(Vector3(0, 0.5f, 11), rightLeg);
    auto fever = Material::Create("Runner Fever Yarn", ShaderKind::Yarn);
    leftLeg->SetSharedMaterial(fever);
    Seconds(0.3f);
    EXPECT_EQ(camera->transform().localPosition(), rest);
    EXPECT_EQ(leftLeg->sharedMaterial(), fever) << "fever's material stays";
    EXPECT_EQ(rightLeg->sharedMaterial(), body);
}

// A scene that ends mid-shake leaves nothing behind: the camera is put back and no part stays lit.
TEST_F(CutFeedbackTest, DestroyedMidShakeItPutsTheCameraAndThePartBack) {
    feedback->Cut(Vector3(0, 0.5f, 10), leftLeg);
    Frames(2);
    ASSERT_NE(camera->transform().localPosition(), rest);
    Object::Destroy(&feedback->gameObject());
    Frames(1);
    EXPECT_EQ(CutFeedback::agent, nullptr);
    EXPECT_EQ(camera->transform().localPosition(), rest);
    EXPECT_EQ(leftLeg->sharedMaterial(), body);
}

// Under a swing or motorcycle camera (drawn over the main camera) the shake moves the camera that is
// seen; when that camera goes off mid-shake it is put back and the shake carries on on the main one.
TEST_F(CutFeedbackTest, TheShakeMovesTheCameraThatIsSeen) {
    GameObject* swing = nullptr;
    GameObject* moto = nullptr;
    const Vector3 swingRest(0.0f, 6.0f, -9.0f);
    Build([&] {
        camera->AddComponent<Camera>()->depth = 0;
        Transform* rig = camera->transform().parent();
        swing = GameObject::Create("SwingCamera", rig);
        swing->transform().SetLocalPosition(swingRest);
        swing->AddComponent<Camera>()->depth = 1;
        moto = GameObject::Create("MotoCamera", rig);
        moto->AddComponent<Camera>()->depth = 1;
        moto->SetActive(false);
    });
    feedback->Cut(Vector3(0, 0.5f, 10), leftLeg);
    float furthest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        furthest = std::max(furthest, Vector3::Distance(swing->transform().localPosition(), swingRest));
        EXPECT_EQ(camera->transform().localPosition(), rest) << "the main camera is not seen";
    }
    EXPECT_GT(furthest, 0.02f) << "the swing camera shakes";

    swing->SetActive(false);
    Frames(1);
    EXPECT_EQ(swing->transform().localPosition(), swingRest) << "put back when it goes off";
    EXPECT_NE(camera->transform().localPosition(), rest) << "the shake goes on where it is seen";
    Seconds(0.3f);
    EXPECT_EQ(camera->transform().localPosition(), rest);
    EXPECT_EQ(moto->transform().localPosition(), Vector3()) << "never seen, never moved";

    moto->SetActive(true);
    feedback->Cut(Vector3(0, 0.5f, 11), rightLeg);
    Frames(2);
    EXPECT_NE(moto->transform().localPosition(), Vector3()) << "the motorcycle camera shakes";
    Seconds(0.3f);
    EXPECT_EQ(moto->transform().localPosition(), Vector3());
}
