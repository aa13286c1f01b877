/*
 * Exercises three finishes: a row of tiles that light up under a passing runner, a tower whose
 * platform is picked by jump strength, and props that stay hidden until the run finish. Each test
 * builds a small scene, fills the script's lists by hand inside Build, and runs one frame before
 * it reads labels, colours and active flags. The lists have to be filled before that frame,
 * because the labelling, ordering and colouring are expected to be done after it. The props share
 * one material, which makes it visible whether a script recolours an object or the material they
 * have in common.
 */
#include "flow/FallFinishScript.h"
#include "flow/FinishLineRun.h"
#include "flow/FinishScript.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/WorldText.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include <memory>
#include <string>
#include <vector>

namespace {
// At time t the colour is (1 - t, 0, t) with full alpha, so the expected colours below can be
// worked out by hand.
Gradient RedToBlue() {
    const GradientColorKey colors[] = {{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    Gradient g;
    g.SetKeys(colors, 2, alphas, 2);
    return g;
}

// A prop with a coloured first child drawn with `shared`, and optionally a WorldText child (a tile's label).
GameObject* Prop(const std::string& name, Transform* parent, const std::shared_ptr<Material>& shared, bool label) {
    GameObject* go = GameObject::Create(name, parent);
    // The surface has to be created before the label, since SurfaceColor reads child 0.
    Primitives::CreateObject(PrimitiveType::Cube, "Surface", &go->transform(), shared);
    if (label) GameObject::Create("Label", &go->transform())->AddComponent<WorldText>();
    return go;
}

Color SurfaceColor(const GameObject& go) {
    // Reads the material the renderer holds at this moment, so a script that gave the surface its
    // own material shows up here while `shared` keeps its colour.
    return go.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->color();
}

class FinishTest : public EngineTest {
protected:
    // gtest constructs the fixture anew for each test, so a colour set on this material in one
    // test does not reach the next.
    std::shared_ptr<Material> shared = Material::Create("Tile", ShaderKind::Lit);
};
}  // namespace

// Thirty tiles 9 units apart from z 8: greyed and labelled x1.0 to x11.0, each lit in its own colour
// (on its own material) when the runner comes within 3 units.
TEST_F(FinishTest, TilesAreLabelledAndLightAsTheRunnerPasses) {
    shared->SetColor(Color(0.5f, 0.5f, 0.5f));
    FinishScript* script = nullptr;
    GameObject* runner = nullptr;
    Build([&] {
        runner = GameObject::Create("Runner");
        GameObject* tiles = GameObject::Create("Tiles");
        script = tiles->AddComponent<FinishScript>();
        script->enabledGradient = RedToBlue();
        script->player = runner;
        for (int i = 0; i < 30; ++i) {
            GameObject* tile = Prop("Tile " + std::to_string(i), &tiles->transform(), shared, true);
            // Tile 0 stands at z 8, tile 1 at 17 and tile 29 at 269.
            tile->transform().SetPosition({0, 0, 8.0f + 9.0f * static_cast<float>(i)});
            script->chuncks.emplace_back(tile);
        }
    });
    Frames(1);
    const auto label = [&](int i) { return script->chuncks[static_cast<size_t>(i)]->GetComponentInChildren<WorldText>()->text; };
    // From 1.0 to 11.0 in 29 steps makes one step about 0.345. Tile 2 is then 1.69, shown as x1.7,
    // and tile 15 is 1 + 5.17, shown as x6.2.
    const std::pair<int, const char*> labels[] = {{0, "x1.0"}, {1, "x1.3"}, {2, "x1.7"}, {3, "x2.0"}, {15, "x6.2"}, {29, "x11.0"}};
    for (const auto& [i, text] : labels) EXPECT_EQ(label(i), text) << "tile " << i;

    const GameObject& first = *script->chuncks[0];
    const float luma = 0.299f;  // grey of pure red
    // Tile 0 takes the gradient's start, pure red. Red and blue both being 0.299 shows that it was
    // greyed by brightness and not merely darkened, which would leave blue at 0.
    EXPECT_NEAR(SurfaceColor(first).r, luma, 1e-4f);
    EXPECT_NEAR(SurfaceColor(first).b, luma, 1e-4f);
    // The first tile's z of 8 less the 3 units at which it lights.
    EXPECT_NEAR(script->currentPlayerTarget, 5.0f, 1e-4f);
    EXPECT_EQ(shared->color(), Color(0.5f, 0.5f, 0.5f)) << "the tiles' shared material is left alone";

    // Past tile 0's mark at 5 but well short of tile 1's at 14, so just one tile may light.
    runner->transform().SetPosition({0, 0, 5.5f});
    Frames(1);
    EXPECT_EQ(SurfaceColor(first), Color(1, 0, 0));
    EXPECT_NEAR(SurfaceColor(*script->chuncks[1]).r, SurfaceColor(*script->chuncks[1]).g, 1e-4f) << "the next stays grey";
    EXPECT_EQ(script->currentBonusIndex, 1);
    EXPECT_NEAR(script->currentMulti, 1.0f + FinishScript::kTileStep, 1e-5f);

    // Far past the last tile the multiplier is 20, even with tiles still unlit.
    runner->transform().SetPosition({0, 0, 8.0f + 9.0f * 29.0f + 3.5f});
    // The runner is now at z 272.5, 3.5 beyond the last tile. One frame is not enough to light the
    // whole row, which is why the multiplier must come from the distance here and not from the
    // count of lit tiles.
    Frames(1);
    EXPECT_GE(script->currentMulti, FinishScript::kPastMulti);
    EXPECT_LT(script->currentBonusIndex, 30);
}

// A tower of four platforms given out of order: ordered from the top, labelled 1–3 and 100 at the
// bottom; a jump picks its platform by strength.
TEST_F(FinishTest, FallTowerPicksThePlatformByJumpStrength) {
    FallFinishScript* tower = nullptr;
    Build([&] {
        tower = GameObject::Create("Tower")->AddComponent<FallFinishScript>();
        tower->enabledGradient = RedToBlue();
        // After ordering, entry i must stand at y = -10 * i, so the list changes from -20, 0, -30,
        // -10 to 0, -10, -20, -30.
        for (float y : {-20.0f, 0.0f, -30.0f, -10.0f}) {
            GameObject* platform = GameObject::Create("Platform", &tower->transform());
            platform->transform().SetPosition({0, y, 0});
            Prop("A", &platform->transform(), shared, false);
            Prop("B", &platform->transform(), shared, false);
            // Created after A and B, so the reward is child 2, the index read further down.
            GameObject::Create("Reward", &platform->transform())->AddComponent<TextLabel>();
            tower->chuncks.emplace_back(platform);
        }
    });
    Frames(1);
    EXPECT_EQ(FallFinishScript::agent, tower);
    const char* labels[] = {"1 <sprite=0>", "2 <sprite=0>", "3 <sprite=0>", "100 <sprite=0>"};
    for (int i = 0; i < 4; ++i) {
        const GameObject& platform = *tower->chuncks[static_cast<size_t>(i)];
        EXPECT_NEAR(platform.transform().position().y, -10.0f * static_cast<float>(i), 1e-4f) << "highest first";
        // The `true` includes inactive children; the reward text is hidden by now and would not be
        // found without it.
        EXPECT_EQ(platform.GetComponentInChildren<TextLabel>(true)->text, labels[i]);
        EXPECT_FALSE(platform.transform().GetChild(2)->gameObject().activeSelf()) << "reward texts start hidden";
    }

    struct Jump {
        float amount;
        int platform;
        int reward;
        bool perfect;
    };
    // A strength of 500 already reaches the bottom platform, and 900 must stay there instead of
    // indexing past the fourth entry. The weakest jump, 0, still gets the top platform and its
    // reward of 1.
    for (const Jump& j : {Jump{0, 0, 1, false}, Jump{250, 2, 3, false}, Jump{500, 3, 100, true}, Jump{900, 3, 100, true}}) {
        // Cleared before each jump; otherwise the 900 case could pass on the flag left behind by
        // the 500 case.
        tower->isPerfectJump = false;
        const Transform* chosen = tower->GetPlatformTarget(j.amount);
        EXPECT_EQ(chosen, &tower->chuncks[static_cast<size_t>(j.platform)]->transform()) << "jump " << j.amount;
        EXPECT_EQ(tower->platformTarget.get(), tower->chuncks[static_cast<size_t>(j.platform)].get()) << "jump " << j.amount;
        EXPECT_EQ(tower->gemsReward, j.reward) << "jump " << j.amount;
        EXPECT_EQ(tower->isPerfectJump, j.perfect) << "jump " << j.amount;
    }
}

// Eight items: the first seven are coloured along the gradient and hidden until the run finish, the
// eighth is left as it is; every item is scattered along the line within ±3.3.
TEST_F(FinishTest, RunFinishContentWaitsForTheRunFinish) {
    FinishLineRun* finish = nullptr;
    Build([&] {
        finish = GameObject::Create("Finish")->AddComponent<FinishLineRun>();
        finish->myGradient = RedToBlue();
        for (int k = 0; k < 8; ++k) {
            GameObject* item = Prop("Item", &finish->transform(), shared, false);
            // The starting z of 50 is far outside the scatter range, so the check on z below
            // passes only if the script replaces it; adding an offset to 50 would fail. x and y
            // must come through unchanged.
            item->transform().SetLocalPosition({static_cast<float>(k), 1.0f, 50.0f});
            finish->content.emplace_back(item);
        }
    });
    Frames(1);
    for (int k = 0; k < 8; ++k) {
        const GameObject& item = *finish->content[static_cast<size_t>(k)];
        const Vector3 p = item.transform().localPosition();
        EXPECT_EQ(p.x, static_cast<float>(k));
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_LE(std::abs(p.z), FinishLineRun::kScatter);
        EXPECT_EQ(item.activeSelf(), k == 7) << "item " << k;
    }
    EXPECT_EQ(SurfaceColor(*finish->content[0]), Color(1, 0, 0));
    // Item k of the first seven takes the gradient at k / 7, so item 6 is at 0.857 and does not
    // quite reach pure blue.
    EXPECT_NEAR(SurfaceColor(*finish->content[6]).b, 6.0f / 7.0f, 1e-4f);
    EXPECT_EQ(SurfaceColor(*finish->content[7]), shared->color()) << "past the seventh: not coloured";

    finish->ActivateContent();
    for (const Ref<GameObject>& item : finish->content) EXPECT_TRUE(item->activeSelf());
}
