// The runner's yarn: the cooked winding when the game has one, the computed helix otherwise, and the
// loose end of the head's yarn that trails behind the running figure.
#include "RunnerFixture.h"
#include "body/ElasticEffect.h"
#include "body/ElasticSegment.h"
#include "content/RunnerFigure.h"
#include "platform/math/Mathf.h"

namespace {

// Each part carries exactly its limb's cooked points, coloured along the body's gradient; without a
// cooked yarn the template winds its own helix (eight points a turn, one more to close).
TEST_F(RunnerTest, PartsCarryTheCookedYarnOrTheComputedHelix) {
    const CookedRunner& yarn = ShippedYarn();
    ASSERT_FALSE(yarn.empty()) << "assets/runner/cooked.json is missing";
    BuildScene();
    for (int i = 0; i < 11; ++i) {
        const StringPart& p = Part(i);
        const std::vector<CookedRunner::Point>* cooked = yarn.Find(RunnerLimbNames()[static_cast<size_t>(i)]);
        ASSERT_NE(cooked, nullptr) << i;
        const SplineComputer& path = *p.Spline();
        ASSERT_EQ(path.pointCount(), static_cast<int>(cooked->size())) << i;
        for (int k : {0, path.pointCount() / 2, path.pointCount() - 1}) {
            EXPECT_NEAR(Vector3::Distance(path.GetPointPosition(k, SplineComputer::Space::Local), (*cooked)[static_cast<size_t>(k)].position), 0.0f, 1e-5f)
                << i << ": point " << k;
        }
        EXPECT_NE(path.GetPointColor(0), path.GetPointColor(path.pointCount() - 1)) << "coloured along the gradient: " << i;
    }

    ResetEngine();
    PhysicsWorld::Get().Reset();
    Build([&] {
        GameObject* f = GameObject::Create("PlayerFollower");
        f->AddComponent<SplineFollower>();
        runner = BuildRunner(&f->transform(), RunnerTuning{}, CookedRunner{})->GetComponent<StringCharacter>();
    });
    for (int i = 0; i < 11; ++i) {
        const RunnerFigure::Limb& limb = RunnerFigure::FindLimb(RunnerLimbNames()[static_cast<size_t>(i)]);
        const int windings = std::max(2, Mathf::RoundToInt(limb.length() * RunnerTuning{}.windingsPerUnit));
        EXPECT_EQ(Part(i).Spline()->pointCount(), windings * 8 + 1) << i;
    }
}

// The loose end hangs from the back of the head, trails behind while the runner runs, and settles back
// to its rest once the runner stops. It takes the colour of the head's yarn.
TEST_F(RunnerTest, TheLooseEndTrailsBehindAndSettles) {
    BuildScene();
    Transform* string = Part(10).transform().GetChild(0);
    Transform* looseEnd = nullptr;
    for (Transform* child : string->children()) {
        if (child->gameObject().name == "LooseEnd") looseEnd = child;
    }
    ASSERT_NE(looseEnd, nullptr) << "under the head's yarn, so it goes when the head's yarn does";
    const auto* effect = looseEnd->gameObject().GetComponent<ElasticEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->elasticSegments.size(), static_cast<size_t>(RunnerTuning{}.looseEnd.links));
    const Transform& tip = effect->elasticSegments.back()->transform();
    // How far behind its root the tip hangs, along the runner's forward direction.
    const auto behind = [&] {
        return Vector3::Dot(looseEnd->position() - tip.position(), runner->transform().forward());
    };
    const float atRest = behind();

    runner->StartPlaying();
    Seconds(1.5f, kStep);
    ASSERT_GT(follower->followSpeed, 5.0f);
    EXPECT_GT(behind(), atRest + 0.05f) << "trails behind the running runner";

    runner->PauseRunning();
    Seconds(3.0f, kStep);
    for (const Ref<ElasticSegment>& s : effect->elasticSegments) {
        EXPECT_LT(Quaternion::Angle(s->transform().localRotation(), s->defaultRotation), 1.0f) << s->index;
    }
    EXPECT_NEAR(behind(), atRest, 0.01f);

    const auto* renderer = effect->elasticSegments[0]->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->color(), Part(10).GetColorAtCurrenHealth());
}

}  // namespace
