/*
 * Checks that a gate's renderer shows the material its colour selects, both on the first frame and
 * after UpdateColor. The colour is used as an index into the material list, so the order blue,
 * red, green in the fixture has to match the enum.
 */
#include "platform/render/MeshRenderer.h"
#include "support/EngineHarness.h"
#include "track/ColorChanger.h"

namespace {
class ColorChangerTest : public EngineTest {
protected:
    std::vector<std::shared_ptr<Material>> gate{Material::Create("blue gate"), Material::Create("red gate"),
                                                Material::Create("green gate")};
    ColorChanger* changer = nullptr;
    MeshRenderer* renderer = nullptr;

    void BuildGate(Colors color) {
        Build([&] {
            GameObject* go = GameObject::Create("ColorChanger");
            changer = go->AddComponent<ColorChanger>();
            renderer = GameObject::Create("gate", &go->transform())->AddComponent<MeshRenderer>();
            changer->gateMaterials = gate;
            changer->gateRenderer = renderer;
            changer->myColor = color;
        });
        // The start colour must appear from this frame alone, since UpdateColor is called only
        // after a later change.
        Frames(1);
    }
};
}  // namespace

TEST_F(ColorChangerTest, ShowsItsColourFromTheStartAndAfterEachChange) {
    const struct {
        Colors first, then;
    } cases[] = {{Colors::Blue, Colors::Red}, {Colors::Red, Colors::Green}, {Colors::Green, Colors::Blue}};
    for (const auto& c : cases) {
        BuildGate(c.first);
        EXPECT_EQ(renderer->sharedMaterial(), gate[static_cast<size_t>(c.first)]);
        changer->myColor = c.then;
        changer->UpdateColor();
        EXPECT_EQ(renderer->sharedMaterial(), gate[static_cast<size_t>(c.then)]);
    }
}

TEST_F(ColorChangerTest, AColourWithoutAMaterialLeavesTheGateAsItIs) {
    // Runs before BuildGate copies the list, so the changer holds two materials and Green, index
    // 2, has none.
    gate.pop_back();
    BuildGate(Colors::Red);
    changer->myColor = Colors::Green;
    changer->UpdateColor();
    EXPECT_EQ(renderer->sharedMaterial(), gate[1]);
}
