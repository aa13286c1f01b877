/*
 * Builds a line of yarns and checks how materials are handed out and how the yarns move. BuildLine
 * makes the children and lets the caller configure the line before its first frame; stepping the
 * clock then does the rest. Results are read back from the mesh renderers or from the children's
 * positions.
 */
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineHarness.h"
#include "track/ColorLine.h"
#include <array>

namespace {
class ColorLineTest : public EngineTest {
protected:
    std::array<std::shared_ptr<Material>, 3> yarn{Material::Create("blue yarn"), Material::Create("red yarn"),
                                                  Material::Create("green yarn")};
    std::shared_ptr<Material> placed = Material::Create("placed");
    ColorLine* line = nullptr;
    std::vector<MeshRenderer*> renderers;

    // A line of `count` children one unit apart on x; each child's mesh sits one level below it, as a
    // yarn model does.
    template <class Configure>
    void BuildLine(int count, Configure&& configure) {
        Build([&] {
            GameObject* root = GameObject::Create("ColorLine");
            line = root->AddComponent<ColorLine>();
            line->materials.assign(yarn.begin(), yarn.end());
            for (int i = 0; i < count; ++i) {
                GameObject* child = GameObject::Create("yarn", &root->transform());
                child->transform().SetPosition({static_cast<float>(i), 0, 0});
                GameObject* mesh = GameObject::Create("mesh", &child->transform());
                auto* r = mesh->AddComponent<MeshRenderer>();
                // A marker material outside the yarn set, so a renderer that was never recoloured
                // can be told from one that was.
                r->SetSharedMaterial(placed);
                renderers.push_back(r);
            }
            configure(*line);
        });
    }
    Vector3 ChildPosition(int i) const { return line->transform().GetChild(i)->position(); }
};
}  // namespace

TEST_F(ColorLineTest, GivesEachYarnAYarnMaterialRedAboutHalfOfTheTime) {
    // A fixed seed makes the draw repeatable, so the counts below do not vary from run to run.
    Random::InitState(7);
    BuildLine(400, [](ColorLine&) {});
    Frames(1);
    EXPECT_EQ(line->yarnCount, 400);
    std::array<int, 3> counts{};
    for (MeshRenderer* r : renderers) {
        for (size_t k = 0; k < yarn.size(); ++k) {
            if (r->sharedMaterial() == yarn[k]) ++counts[k];
        }
    }
    EXPECT_EQ(counts[0] + counts[1] + counts[2], 400) << "every yarn gets one of materials 0–2";
    // Red is expected in half of 400 draws and the other two in a quarter each. The spread of such
    // counts is about 10, so 30 leaves some three deviations.
    EXPECT_NEAR(counts[0], 100, 30);
    EXPECT_NEAR(counts[1], 200, 30);
    EXPECT_NEAR(counts[2], 100, 30);
}

TEST_F(ColorLineTest, ALineOfGemsKeepsItsMaterials) {
    BuildLine(5, [](ColorLine& l) { l.isDiamonds = true; });
    Frames(1);
    for (MeshRenderer* r : renderers) EXPECT_EQ(r->sharedMaterial(), placed);
    EXPECT_EQ(line->yarnCount, 0);
}

TEST_F(ColorLineTest, MovingYarnsStartOneDelayApartAndPingPong) {
    BuildLine(3, [](ColorLine& l) {
        l.shouldMove = true;
        l.movementTime = 1.0f;
        l.delay = 0.5f;
        l.movementPositions = {{0, 0, 10}, {1, 0, 10}, {2, 0, 10}};
    });
    // With a 1 s trip of 10 units, the first yarn has moved for 0.95 s and the second for 0.45 s.
    Seconds(0.95f);
    EXPECT_GT(ChildPosition(0).z, 9.0f);
    EXPECT_GT(ChildPosition(1).z, 4.0f);
    EXPECT_FLOAT_EQ(ChildPosition(2).z, 0.0f) << "the third yarn waits 2 × 0.5 s";
    Seconds(0.55f);  // 1.5 s
    EXPECT_NEAR(ChildPosition(2).z, 5.0f, 0.5f);
    EXPECT_NEAR(ChildPosition(0).z, 5.0f, 0.5f) << "the first is on its way back";
    Seconds(1.5f);  // 3 s: the third yarn is back where it was placed
    // Its 1 s wait leaves 2 s of motion, one trip out and one back.
    EXPECT_NEAR(ChildPosition(2).z, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(ChildPosition(2).x, 2.0f);
}

TEST_F(ColorLineTest, StandingYarnsStayPut) {
    // Targets are given but shouldMove is left as built, so positions alone must not start any
    // motion.
    BuildLine(2, [](ColorLine& l) { l.movementPositions = {{0, 0, 10}, {1, 0, 10}}; });
    Seconds(1.0f);
    EXPECT_EQ(ChildPosition(1), Vector3(1, 0, 0));
}
