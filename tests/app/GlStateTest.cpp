#include "app/Bot.h"
#include "app/Game.h"
#include "flow/SaveKeys.h"
#include "frontend/GlRenderer.h"
#include "frontend/GlStateCache.h"
#include "frontend/UiDrawer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "support/OffscreenHarness.h"
#include "support/HeadlessGame.h"
#include "ui/UIManager.h"
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

class GlStateCacheTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        OpenWindow(32, 32, false);
    }
    GlStateCache& gl = GlStateCache::Current();
};

// Each state: set twice to one value and once to another. Only the first and the third reach GL, and
// what GL then holds is what the cache believes.
TEST_F(GlStateCacheTest, AStateReachesGlOnlyWhenItChanges) {
    if (IsSkipped()) return;
    GLuint texture = 0, buffer = 0, vao = 0;
    glGenTextures(1, &texture);
    glGenBuffers(1, &buffer);
    glGenVertexArrays(1, &vao);
    struct Case {
        const char* name;
        std::function<void()> first, second;
    };
    const Case cases[] = {
        {"vertex array", [&] { gl.BindVertexArray(vao); }, [&] { gl.BindVertexArray(0); }},
        {"array buffer", [&] { gl.BindArrayBuffer(buffer); }, [&] { gl.BindArrayBuffer(0); }},
        {"texture unit", [&] { gl.ActiveTexture(1); }, [&] { gl.ActiveTexture(0); }},
        {"texture", [&] { gl.BindTexture2D(texture); }, [&] { gl.BindTexture2D(0); }},
        {"blend", [&] { gl.SetEnabled(GL_BLEND, true); }, [&] { gl.SetEnabled(GL_BLEND, false); }},
        {"depth test", [&] { gl.SetEnabled(GL_DEPTH_TEST, true); }, [&] { gl.SetEnabled(GL_DEPTH_TEST, false); }},
        {"scissor", [&] { gl.SetEnabled(GL_SCISSOR_TEST, true); }, [&] { gl.SetEnabled(GL_SCISSOR_TEST, false); }},
        {"depth mask", [&] { gl.DepthMask(false); }, [&] { gl.DepthMask(true); }},
        {"depth function", [&] { gl.DepthFunc(GL_LEQUAL); }, [&] { gl.DepthFunc(GL_LESS); }},
        {"culled face", [&] { gl.CullFace(GL_FRONT); }, [&] { gl.CullFace(GL_BACK); }},
        {"front face", [&] { gl.FrontFace(GL_CW); }, [&] { gl.FrontFace(GL_CCW); }},
        {"blend function", [&] { gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }, [&] { gl.BlendFunc(GL_ONE, GL_ONE); }},
        {"viewport", [&] { gl.Viewport(0, 0, 16, 8); }, [&] { gl.Viewport(0, 0, 32, 32); }},
        {"scissor box", [&] { gl.Scissor(1, 2, 3, 4); }, [&] { gl.Scissor(0, 0, 32, 32); }},
        {"clear colour", [&] { gl.ClearColor(0.5f, 0.0f, 1.0f, 1.0f); }, [&] { gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f); }},
        {"attribute constant", [&] { gl.VertexAttrib(1, 0.0f, 0.0f, 0.0f, 1.0f); }, [&] { gl.VertexAttrib(1, 1.0f, 1.0f, 1.0f, 1.0f); }},
    };
    gl.SetChecking(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t calls = gl.calls();
        c.first();
        c.first();
        EXPECT_EQ(gl.calls(), calls + 1) << "the same value again is dropped";
        c.second();
        EXPECT_EQ(gl.calls(), calls + 2) << "a new value goes through";
        EXPECT_EQ(gl.Verify(), "");
        const uint64_t redundant = gl.redundant();
        c.second();
        EXPECT_EQ(gl.redundant(), redundant);
    }

    // After Forget nothing is known: the next call goes through whatever GL holds.
    gl.Forget();
    const uint64_t calls = gl.calls();
    gl.SetEnabled(GL_BLEND, false);
    EXPECT_EQ(gl.calls(), calls + 1);

    // A deleted texture is no longer bound in GL: binding a new one with the same name must go through.
    gl.BindTexture2D(texture);
    glDeleteTextures(1, &texture);
    gl.Deleted(GlStateCache::Object::Texture, texture);
    EXPECT_EQ(gl.Verify(), "") << "GL unbinds a deleted texture and the cache no longer claims it";
    GLuint again = 0;
    glGenTextures(1, &again);
    const uint64_t beforeBind = gl.calls();
    gl.BindTexture2D(again);
    EXPECT_EQ(gl.calls(), beforeBind + 1);
    glDeleteTextures(1, &again);
    gl.Deleted(GlStateCache::Object::Texture, again);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    gl.SetChecking(false);
}

// A direct GL call behind the cache's back is what Verify is there to find.
TEST_F(GlStateCacheTest, VerifyNamesAStateChangedBehindItsBack) {
    if (IsSkipped()) return;
    gl.SetEnabled(GL_BLEND, true);
    gl.DepthFunc(GL_LEQUAL);
    EXPECT_EQ(gl.Verify(), "");
    glDisable(GL_BLEND);
    EXPECT_NE(gl.Verify().find("blend"), std::string::npos) << gl.Verify();
    glEnable(GL_BLEND);
    glDepthFunc(GL_ALWAYS);
    EXPECT_NE(gl.Verify().find("depth function"), std::string::npos) << gl.Verify();
}

// A camera, a light and a mesh of two triangles straight ahead, drawn into a small frame.
class MeshUploadTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        RenderSettings::Reset();
        OpenWindow(32, 32, false);
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init()) << renderer.error();
        Build([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            auto* camera = cam->AddComponent<Camera>();
            camera->clearFlags = CameraClearFlags::SolidColor;
            camera->backgroundColor = Color(0.0f, 0.0f, 0.0f);
            GameObject::Create("Sun")->AddComponent<Light>();
            auto material = Material::Create("quad", ShaderKind::Unlit);
            material->SetColor(Color::white());
            GameObject* quad = Primitives::CreateObject(PrimitiveType::Quad, "Quad", nullptr, material);
            quad->transform().SetPosition({0.0f, 0.0f, 3.0f});
            mesh = Primitives::Quad(Vector2(4.0f, 4.0f));  // a quad of its own, rebuilt below
            quad->GetComponent<MeshFilter>()->sharedMesh = mesh;
        });
    }
    void TearDown() override {
        renderer.Shutdown();
        RenderSettings::Reset();
        OffscreenTest::TearDown();
    }
    int CentreRed() {
        renderer.Render(width, height);
        ReadPixels();
        const size_t i = (static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) * 4;
        return pixels[i];
    }
    void Rebuild() {
        for (Vector3& v : mesh->vertices) v.x += 0.01f;  // the points move, the triangles stay
        mesh->MarkChanged();
    }

    GlRenderer renderer;
    std::shared_ptr<Mesh> mesh;
};

// A mesh rebuilt with the same triangles sends its vertices but not its index buffer again (from its
// third upload on: the second keeps the indices to compare with); new triangles are sent and drawn, and
// triangles that point past a shrunken vertex list are not drawn at all.
TEST_F(MeshUploadTest, ARebuildSendsItsIndicesOnlyWhenTheTrianglesChanged) {
    if (IsSkipped()) return;
    const GpuMeshCache& cache = renderer.meshes();
    EXPECT_GT(CentreRed(), 200) << "the quad covers the centre";
    Rebuild();
    CentreRed();
    const uint64_t indexUploads = cache.indexUploads(), uploads = cache.uploads();
    for (int i = 0; i < 3; ++i) {
        Rebuild();
        EXPECT_GT(CentreRed(), 200);
    }
    EXPECT_EQ(cache.uploads(), uploads + 3) << "each rebuild sends the vertices";
    EXPECT_EQ(cache.indexUploads(), indexUploads) << "the same triangles are not sent again";

    // The same number of indices, another order: the back faces now, which culling removes.
    std::swap(mesh->triangles[1], mesh->triangles[2]);
    std::swap(mesh->triangles[4], mesh->triangles[5]);
    mesh->MarkChanged();
    EXPECT_LT(CentreRed(), 30) << "the new winding is drawn";
    EXPECT_EQ(cache.indexUploads(), indexUploads + 1);

    // Fewer vertices than the unchanged triangles name: the mesh is not drawn, whatever the cache kept.
    std::swap(mesh->triangles[1], mesh->triangles[2]);
    std::swap(mesh->triangles[4], mesh->triangles[5]);
    mesh->MarkChanged();
    EXPECT_GT(CentreRed(), 200);
    for (auto* array : {&mesh->vertices, &mesh->normals}) array->resize(3);
    mesh->uv.resize(3);
    mesh->colors.clear();
    mesh->MarkChanged();
    EXPECT_LT(CentreRed(), 30) << "indices past the vertices: nothing drawn";
}

// The real game at 270 × 480, its scene and UI drawn as the window draws them. Once drawing has settled,
// drawing the same frame again sends no mesh and no index buffer, sets no GL state GL already holds
// and leaves the cache and the programs' uniforms agreeing with GL; on the main menu and in a run.
class SteadyFrameTest : public OffscreenTest {
protected:
    GlRenderer renderer;
    UiDrawer ui;
    fs::path dataDir;

    void SetUp() override {
        OffscreenTest::SetUp();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        OpenWindow(270, 480);
        if (IsSkipped()) return;
        ASSERT_TRUE(renderer.Init()) << renderer.error();
        ASSERT_TRUE(ui.Init()) << ui.error();
        dataDir = fs::temp_directory_path() / ("skein-steady-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        GlStateCache::Current().SetChecking(false);
        ui.Shutdown();
        renderer.Shutdown();
        OffscreenTest::TearDown();
        PhysicsWorld::Get().Reset();
        RenderSettings::Reset();
        fs::remove_all(dataDir);
    }
    void Draw() {
        renderer.Render(width, height);
        ui.Draw(width, height);
    }
    // Draws the game's current frame three times and checks the third against the second.
    void ExpectASteadyFrame(const char* where) {
        SCOPED_TRACE(where);
        GlStateCache& gl = GlStateCache::Current();
        gl.SetChecking(true);
        Draw();
        Draw();
        const uint64_t uploads = renderer.meshes().uploads(), indexUploads = renderer.meshes().indexUploads();
        const uint64_t redundant = gl.redundant();
        Draw();
        EXPECT_EQ(renderer.meshes().uploads(), uploads) << "no mesh changed";
        EXPECT_EQ(renderer.meshes().indexUploads(), indexUploads) << "no index buffer sent again";
        EXPECT_EQ(gl.redundant(), redundant) << "a state call set what GL already held";
        EXPECT_EQ(gl.Verify(), "");
        EXPECT_EQ(renderer.VerifyUniforms(), "");
        EXPECT_EQ(ui.VerifyUniforms(), "");
        gl.SetChecking(false);
    }
};

TEST_F(SteadyFrameTest, TheMenuAndARunDrawnAgainChangeNothing) {
    if (IsSkipped()) return;
    Options o = HeadlessOptions(dataDir);
    Game game(o);
    ASSERT_TRUE(game.Boot()) << game.error();
    ASSERT_TRUE(StartToMainMenu(game));
    for (int i = 0; i < 30; ++i) game.Frame(kFrame);
    ExpectASteadyFrame("main menu");

    // A run: meshes rebuilt every frame (the runner's yarn) upload their vertices, never their indices
    // while their triangles stay the same.
    Bot bot;
    for (int64_t f = 0; f < 60 * 3; ++f) {
        bot.Feed(f);
        game.Frame(kFrame);
        if (f % 10 == 0) Draw();
    }
    ASSERT_EQ(UIManager::agent->currentScreen, ScreenType::Gameplay);
    ExpectASteadyFrame("a run of level one");
    game.Shutdown();
}
}  // namespace
