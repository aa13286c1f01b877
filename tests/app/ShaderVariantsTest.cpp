#include "frontend/GlProgramVariants.h"
#include "frontend/GlStateCache.h"
#include "frontend/MeshLod.h"
#include "platform/render/Primitives.h"
#include "support/OffscreenHarness.h"
#include <gtest/gtest.h>
#include <array>
#include <string>

namespace {
// COLOR picks the colour a program writes; TINT 1 adds a uniform that only that variant has.
const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 300 es
precision highp float;
out vec4 fragColor;
#if TINT == 1
uniform vec4 uTint;
#endif
void main() {
#if COLOR == 0
    fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#elif COLOR == 1
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#elif COLOR == 2
    fragColor = vec4(0.0, 0.0, 1.0, 1.0);
#else
    fragColor = undefinedName;  // a variant that does not compile
#endif
#if TINT == 1
    fragColor *= uTint;
#endif
}
)";

class ShaderVariantsTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        OpenWindow(8, 8, false);
        if (IsSkipped()) return;
        ASSERT_TRUE(programs.Init("test", kVertex, kFragment, {{"COLOR", 2}, {"TINT", 1}}, {"uTint"})) << programs.error();
        glGenVertexArrays(1, &vao);
    }
    void TearDown() override {
        if (vao != 0) glDeleteVertexArrays(1, &vao);
        GlStateCache::Current().Deleted(GlStateCache::Object::VertexArray, vao);
        programs.Release();
        OffscreenTest::TearDown();
    }
    // The centre pixel after drawing the whole frame with `v`.
    std::array<int, 3> DrawnWith(GlProgramVariants::Variant& v) {
        v.program.Use();
        GlStateCache::Current().BindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ReadPixels();
        const size_t i = (static_cast<size_t>(height / 2) * static_cast<size_t>(width) + static_cast<size_t>(width / 2)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    GlProgramVariants programs;
    GLuint vao = 0;
};

// Each key compiles its own program once, with its features' values, and keeps it; a uniform that a
// variant compiles out has no location there; a variant that does not compile says why, once.
TEST_F(ShaderVariantsTest, EachKeyIsItsOwnProgramBuiltOnce) {
    if (IsSkipped()) return;
    EXPECT_EQ(programs.compiled(), 1u) << "the first variant is built at once, to check the sources";
    struct Case {
        uint32_t color, tint;
        std::array<int, 3> pixel;
    };
    const Case cases[] = {{0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {2, 0, {0, 0, 255}}, {1, 1, {0, 128, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "COLOR " << c.color << " TINT " << c.tint);
        GlProgramVariants::Variant* v = programs.Get(programs.Key({c.color, c.tint}));
        ASSERT_NE(v, nullptr) << programs.error();
        EXPECT_EQ(v, programs.Get(programs.Key({c.color, c.tint}))) << "asked again: the same program";
        EXPECT_EQ((*v)[0] >= 0, c.tint == 1) << "uTint exists only where TINT is 1";
        v->program.Set((*v)[0], 0.5f, 0.5f, 0.5f, 1.0f);
        const std::array<int, 3> got = DrawnWith(*v);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.pixel[k], 1);
    }
    EXPECT_EQ(programs.compiled(), 4u);
    EXPECT_EQ(programs.VerifyUniforms(), "");

    EXPECT_EQ(programs.Get(programs.Key({3, 0})), nullptr);
    EXPECT_NE(programs.error().find("fragment"), std::string::npos) << programs.error();
    EXPECT_EQ(programs.Get(programs.Key({3, 0})), nullptr) << "a failed variant stays failed";
    EXPECT_EQ(programs.compiled(), 4u);
    EXPECT_EQ(programs.Key({7, 3}), programs.Key({3, 1})) << "values too large for their bits are cut";
}

// The round primitives are drawn coarser as they shrink on screen, each stand-in only below the size at
// which its outline stays within a pixel of the fine one; other meshes and near shapes never change.
TEST(MeshLodTest, StandInsFollowTheSizeOnScreen) {
    const auto& sphere = Primitives::Shared(PrimitiveType::Sphere);
    const auto& capsule = Primitives::Shared(PrimitiveType::Capsule);
    const auto& cube = Primitives::Shared(PrimitiveType::Cube);
    struct Case {
        const std::shared_ptr<Mesh>* mesh;
        Vector3 extents;  // of the world bounds
        float pixelsPerUnit;
        size_t triangles;  // of the mesh drawn; 0: the mesh itself
    };
    const Case cases[] = {
        {&sphere, {0.5f, 0.5f, 0.5f}, 0.0f, 0},     // as near as the eye
        {&sphere, {0.5f, 0.5f, 0.5f}, 72.0f, 0},    // 72 px across
        {&sphere, {0.5f, 0.5f, 0.5f}, 71.0f, 256},  // just under: mid
        {&sphere, {0.5f, 0.5f, 0.5f}, 40.0f, 256},
        {&sphere, {0.5f, 0.5f, 0.5f}, 39.0f, 192},  // coarse
        {&sphere, {0.5f, 0.5f, 0.5f}, 18.0f, 192},
        {&sphere, {0.5f, 0.5f, 0.5f}, 17.0f, 64},   // far
        {&sphere, {0.2f, 0.5f, 0.2f}, 30.0f, 192},  // a squashed ball counts by its widest side
        {&capsule, {0.5f, 1.0f, 0.5f}, 80.0f, 0},
        {&capsule, {0.5f, 1.0f, 0.5f}, 50.0f, 288},
        {&capsule, {0.5f, 1.0f, 0.5f}, 30.0f, 216},
        {&capsule, {0.5f, 1.0f, 0.5f}, 17.0f, 80},
        {&capsule, {0.3f, 3.0f, 0.3f}, 50.0f, 216},  // a long thin bone counts by its girth
        {&cube, {0.5f, 0.5f, 0.5f}, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extents " << c.extents.x << "," << c.extents.y << " at " << c.pixelsPerUnit << " px/unit");
        Bounds b;
        b.extents = c.extents;
        const std::shared_ptr<Mesh>& drawn = MeshLod::For(*c.mesh, b, c.pixelsPerUnit);
        if (c.triangles == 0) {
            EXPECT_EQ(drawn, *c.mesh);
        } else {
            EXPECT_EQ(drawn->triangles.size() / 3, c.triangles);
        }
    }
}
}  // namespace
