#include "frontend/GlRenderer.h"
#include "frontend/Screenshot.h"
#include "frontend/TextRenderer.h"
#include "frontend/Window.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "support/OffscreenHarness.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {
struct Rgb {
    int r, g, b;
};

// A camera at the origin looking along +z, a light shining the same way and a unit box 3 units ahead,
// drawn offscreen into a small portrait frame.
class RenderTest : public OffscreenTest {
protected:
    static constexpr int kWidth = 90;
    static constexpr int kHeight = 160;

    void SetUp() override {
        OffscreenTest::SetUp();
        RenderSettings::Reset();
        OpenWindow(kWidth, kHeight);
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init()) << renderer.error();

        Build([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<Camera>();
            GameObject* sun = GameObject::Create("Sun");
            sun->AddComponent<Light>();  // shines along +z, straight at the box's front face
            material = Material::Create("box");
            material->SetColor(Color(1.0f, 0.0f, 0.0f));
            box = Primitives::CreateObject(PrimitiveType::Cube, "Box", nullptr, material);
            box->transform().SetPosition({0.0f, 0.0f, 3.0f});
        });
    }

    void TearDown() override {
        renderer.Shutdown();
        RenderSettings::Reset();
        OffscreenTest::TearDown();
    }

    void Draw() {
        renderer.Render(width, height);
        ReadPixels();
    }
    Rgb At(int x, int y) const {  // from the top-left
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static void ExpectNear(Rgb got, Rgb want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }

    GlRenderer renderer;
    Camera* camera = nullptr;
    GameObject* box = nullptr;
    std::shared_ptr<Material> material;
};

// With the player's colour cues on, a material that names a cue carries its pattern: the box's face is
// no longer one flat colour, and it is flat again with the switch off.
TEST_F(RenderTest, AColourCueDrawsItsPatternOnlyWhileTheSettingIsOn) {
    if (IsSkipped()) return;
    auto distinct = [&] {
        Draw();
        std::vector<int> seen;
        for (int y = 60; y < 100; y += 2) {
            for (int x = 25; x < 65; x += 2) {
                const Rgb c = At(x, y);
                if (c.r < 40) continue;  // off the box
                seen.push_back(c.r / 24);
            }
        }
        std::sort(seen.begin(), seen.end());
        return std::unique(seen.begin(), seen.end()) - seen.begin();
    };
    material->SetInt("_ColorCue", 1);
    const auto flat = distinct();
    RenderSettings::colorCues = true;
    const auto patterned = distinct();
    RenderSettings::colorCues = false;
    EXPECT_LE(flat, 1) << "one flat red face without the setting";
    EXPECT_GE(patterned, 2) << "stripes: darker marks across the face";
    EXPECT_EQ(distinct(), flat);
}

TEST_F(RenderTest, BoxShowsItsLitColourOverTheBackground) {
    // The front face is lit head-on, so red × (ambient + 1) saturates to pure red. A wrong winding or a
    // mirrored view would show the unlit inside of the back face instead.
    struct Case {
        const char* name;
        CameraClearFlags clear;
        Rgb top, bottom;  // expected corner colours
    };
    const Case cases[] = {
        {"solid colour", CameraClearFlags::SolidColor, {0, 255, 255}, {0, 255, 255}},
        {"sky gradient, top above, bottom below", CameraClearFlags::Skybox, {0, 0, 255}, {0, 255, 0}},
    };
    camera->backgroundColor = Color(0.0f, 1.0f, 1.0f);
    RenderSettings::skyTopColor = RenderSettings::skyHorizonColor = Color(0.0f, 0.0f, 1.0f);
    RenderSettings::skyBottomColor = Color(0.0f, 1.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->clearFlags = c.clear;
        Draw();
        ExpectNear(At(width / 2, height / 2), {255, 0, 0}, "centre");
        ExpectNear(At(1, 1), c.top, "top-left corner");
        ExpectNear(At(width - 2, height - 2), c.bottom, "bottom-right corner");
    }
}

TEST_F(RenderTest, RebuiltMeshIsUploadedAgainAndOnlyThen) {
    auto mesh = Primitives::Box();
    material->SetColor(Color::white());
    box->GetComponent<MeshFilter>()->sharedMesh = mesh;
    camera->clearFlags = CameraClearFlags::SolidColor;
    Draw();
    Draw();
    EXPECT_EQ(renderer.meshes().uploads(), 1u) << "an unchanged mesh is not sent again";

    // Vertex colours multiply the material colour (the yarn carries its colours per point).
    for (Color& c : mesh->colors) c = Color(0.0f, 1.0f, 0.0f);
    mesh->MarkChanged();
    Draw();
    EXPECT_EQ(renderer.meshes().uploads(), 2u);
    ExpectNear(At(width / 2, height / 2), {0, 255, 0}, "centre after the rebuild");
}

TEST_F(RenderTest, ScreenshotIsWrittenTopRowFirst) {
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings::skyTopColor = RenderSettings::skyHorizonColor = Color(0.0f, 0.0f, 1.0f);
    RenderSettings::skyBottomColor = Color(0.0f, 1.0f, 0.0f);
    renderer.Render(width, height);
    const std::filesystem::path path = TestImagePath("skein-render-test.png");
    std::string error;
    ASSERT_TRUE(Screenshot::Capture(path.string(), width, height, &error)) << error;

    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    const unsigned char* first = png;                                               // top-left
    const unsigned char* last = png + (static_cast<size_t>(w) * static_cast<size_t>(h) - 1) * 3;  // bottom-right
    ExpectNear({first[0], first[1], first[2]}, {0, 0, 255}, "the sky's top is the image's first row");
    ExpectNear({last[0], last[1], last[2]}, {0, 255, 0}, "the sky's bottom is the image's last row");
    stbi_image_free(png);
    std::filesystem::remove(path);
}
}  // namespace

namespace {
// The UI's text: Chinese and Latin from one font, lines cached, and a full cache never drops a line
// handed out in the current frame.
class TextRenderTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        OpenWindow(16, 16, false);
    }
};

TEST_F(TextRenderTest, ChineseLinesDrawAtTheirMeasuredSizeAndAreCached) {
    TextRenderer text(2);
    ASSERT_TRUE(text.Open()) << text.error();
    if (text.fontPath() != TextRenderer::kMicroHeiPath) GTEST_SKIP() << "Micro Hei is not installed";

    const Vector2 size = text.Measure("钻石不足！", 32);
    EXPECT_GT(size.x, 4 * 32 * 0.8f) << "five full-width glyphs, none of them missing";
    const TextTexture line = text.Render("钻石不足！", 32, Color::white());
    ASSERT_NE(line.texture, 0u);
    EXPECT_EQ(line.width, static_cast<int>(size.x));
    EXPECT_EQ(line.height, static_cast<int>(size.y));
    EXPECT_EQ(text.Render("钻石不足！", 32, Color::white()).texture, line.texture);
    EXPECT_EQ(text.rendersSoFar(), 1u);
    EXPECT_NE(text.Render("钻石不足！", 32, Color::red()).texture, line.texture) << "colour is part of the key";

    // Both lines were used this frame: a third one grows the cache rather than freeing either.
    const TextTexture level = text.Render("等级 3", 24, Color::white());
    EXPECT_EQ(text.cachedLines(), 3u);
    EXPECT_TRUE(glIsTexture(line.texture));
    // Next frame the least recently used goes first, so the cache is back at its bound.
    text.BeginFrame();
    text.Render("满级", 24, Color::white());
    EXPECT_EQ(text.cachedLines(), 2u);
    EXPECT_TRUE(glIsTexture(level.texture));
    text.Close();
}

// A style is part of a line's key, and an outline line is the glyphs' line grown by its ring on every
// side, so that drawn centred under them it rims them evenly.
TEST_F(TextRenderTest, BoldAndOutlinedLinesAreCachedApartAndSizedForTheirRing) {
    TextRenderer text;
    ASSERT_TRUE(text.Open()) << text.error();
    const TextTexture plain = text.Render("+12", 40, Color::white());
    const TextTexture bold = text.Render("+12", 40, Color::white(), {true, 0});
    const TextTexture rim = text.Render("+12", 40, Color::white(), {true, 3});
    ASSERT_TRUE(plain.texture != 0 && bold.texture != 0 && rim.texture != 0);
    EXPECT_NE(bold.texture, plain.texture);
    EXPECT_NE(rim.texture, bold.texture);
    EXPECT_GE(bold.width, plain.width) << "emboldened glyphs are no narrower";
    EXPECT_EQ(rim.width, bold.width + 6);
    EXPECT_EQ(rim.height, bold.height + 6);
    EXPECT_EQ(text.Measure("+12", 40, {true, 3}).x, static_cast<float>(rim.width));
    EXPECT_EQ(text.Render("+12", 40, Color::white(), {true, 3}).texture, rim.texture) << "found again, not redrawn";
    EXPECT_EQ(text.rendersSoFar(), 3u);
    text.Close();
}
}  // namespace

namespace {
// Window events reach the game as the first touch, in pixels from the bottom-left corner.
class WindowInputTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        OpenWindow(100, 200);
    }
    // Pushes one event and runs a frame's input sampling.
    void Feed(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
        window.PumpEvents();
        Input::BeginFrame();
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(WindowInputTest, MouseDragAndFirstFingerAreTheFirstTouch) {
    ASSERT_EQ(Input::screenSize().x, static_cast<float>(window.drawableWidth()));
    const float sx = static_cast<float>(window.drawableWidth()) / 100.0f;
    const float sy = static_cast<float>(window.drawableHeight()) / 200.0f;
    const float h = static_cast<float>(window.drawableHeight());
    struct Step {
        const char* what;
        SDL_Event event;
        TouchPhase phase;
        Vector2 position;
    };
    const Step steps[] = {
        {"mouse down", Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), TouchPhase::Began, {10 * sx, h - 20 * sy}},
        {"mouse drag", Mouse(SDL_MOUSEMOTION, 30, 20), TouchPhase::Moved, {30 * sx, h - 20 * sy}},
        {"mouse up", Mouse(SDL_MOUSEBUTTONUP, 30, 20), TouchPhase::Ended, {30 * sx, h - 20 * sy}},
        {"finger down", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), TouchPhase::Began, {0.5f * window.drawableWidth(), 0.75f * h}},
        {"second finger ignored", Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f), TouchPhase::Stationary, {0.5f * window.drawableWidth(), 0.75f * h}},
        {"first finger up", Finger(SDL_FINGERUP, 7, 0.5f, 0.25f), TouchPhase::Ended, {0.5f * window.drawableWidth(), 0.75f * h}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Feed(s.event);
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, s.phase);
        // Positions are measured from the play area's corner (this window is taller than the game).
        EXPECT_NEAR(t.position.x, s.position.x - static_cast<float>(window.playArea().x), 0.01f);
        EXPECT_NEAR(t.position.y, s.position.y - static_cast<float>(window.playArea().y), 0.01f);
    }

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;  // the phone's back key
    Feed(key);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}
}  // namespace
