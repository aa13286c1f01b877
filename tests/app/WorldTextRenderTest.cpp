// World text as the window draws it: white letters ringed in dark on any background, the UI's sprites
// inline, hidden by what stands in front of them, facing the camera or lying in their object's plane.
#include "frontend/GlRenderer.h"
#include "frontend/GlStateCache.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldText.h"
#include "support/AllocationCounter.h"
#include "support/OffscreenHarness.h"
#include <algorithm>

namespace {
// A camera at the origin looking along +z at a flat white wall 10 units ahead, and a label 6 ahead.
class WorldTextRenderTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        RenderSettings::Reset();
        RenderSettings::fog = false;
        OpenWindow(160, 160);
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init()) << renderer.error();
        Build([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->AddComponent<Camera>();
            auto white = Material::Create("wall", ShaderKind::Unlit);
            white->SetColor(Color::white());
            GameObject* wall = Primitives::CreateObject(PrimitiveType::Cube, "Wall", nullptr, white);
            wall->transform().SetPosition({0.0f, 0.0f, 10.0f});
            wall->transform().SetLocalScale({40.0f, 40.0f, 0.1f});
            label = GameObject::Create("Label")->AddComponent<WorldText>();
            label->transform().SetPosition({0.0f, 0.0f, 6.0f});
            label->text = "x8.0 <sprite=0>";
            label->size = 1.2f;
        });
    }
    void TearDown() override {
        GlStateCache::Current().SetChecking(false);
        renderer.Shutdown();
        RenderSettings::Reset();
        OffscreenTest::TearDown();
    }
    // Pixels in the middle third of the frame: the letters' white is the wall's, so the dark ring is
    // what shows them.
    int Dark() {
        renderer.Render(width, height);
        ReadPixels();
        return Count([](int r, int g, int b) { return std::max({r, g, b}) < 80; });
    }
    // The gem sprite's blue, in the last frame drawn.
    int Gem() const {
        return Count([](int r, int /*g*/, int b) { return b > 150 && b > r + 60; });
    }
    template <class F>
    int Count(F&& test) const {
        int n = 0;
        for (int y = height / 3; y < 2 * height / 3; ++y) {
            for (int x = width / 6; x < 5 * width / 6; ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
                if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
            }
        }
        return n;
    }

    GlRenderer renderer;
    WorldText* label = nullptr;
};
}  // namespace

TEST_F(WorldTextRenderTest, LettersAreRingedInDarkAndHiddenBehindWhatStandsInFront) {
    const int shown = Dark();
    EXPECT_GT(shown, 150) << "the outline shows the white letters on the white wall";
    EXPECT_EQ(renderer.worldText().drawnLastFrame(), 1);
    EXPECT_GT(Gem(), 20) << "the gem after the text";
    // A steady frame: the line and the sprite are cached, and the pass sets only the GL state and
    // uniforms that differ from what GL holds (through the state cache the other passes share).
    GlStateCache& gl = GlStateCache::Current();
    gl.SetChecking(true);
    renderer.Render(width, height);
    const uint64_t redundant = gl.redundant();
    const long long before = AllocationCounter::Count();
    renderer.Render(width, height);
    EXPECT_EQ(AllocationCounter::Count() - before, 0);
    EXPECT_EQ(gl.redundant(), redundant) << "a state call set what GL already held";
    EXPECT_EQ(gl.Verify(), "");
    EXPECT_EQ(renderer.VerifyUniforms(), "");
    gl.SetChecking(false);

    // Lying flat (its face up) and seen edge-on from the camera's height, it all but vanishes.
    label->facing = WorldTextFacing::Fixed;
    label->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    EXPECT_LT(Dark(), shown / 10);
    // Turned to face the camera again, the fixed label reads as before.
    label->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    EXPECT_GT(Dark(), shown / 2);

    // A grey box between the camera and the label hides it: the text is depth-tested.
    Build([&] {
        auto grey = Material::Create("screen", ShaderKind::Unlit);
        grey->SetColor(Color(0.6f, 0.6f, 0.6f));
        GameObject* screen = Primitives::CreateObject(PrimitiveType::Cube, "Screen", nullptr, grey);
        screen->transform().SetPosition({0.0f, 0.0f, 3.0f});
        screen->transform().SetLocalScale({10.0f, 10.0f, 0.1f});
    });
    EXPECT_EQ(Dark(), 0);

    // In front of the box again: a gem alone still shows; a label of nothing but other tags draws
    // nothing.
    label->transform().SetPosition({0.0f, 0.0f, 2.0f});
    label->text = "<sprite=0>";
    EXPECT_GT(Dark(), 0);
    EXPECT_GT(Gem(), 20);
    label->text = "<size=50%></size>";
    EXPECT_EQ(Dark(), 0);
    EXPECT_EQ(renderer.worldText().drawnLastFrame(), 0);
}
