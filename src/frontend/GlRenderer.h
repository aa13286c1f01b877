#pragma once
#include "GlProgram.h"
#include "GpuMeshCache.h"
#include "WorldTextPass.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <cstdint>
#include <string>
#include <vector>

class Camera;
class Material;
class ParticleEmitter;
class Renderer;

// Draws the scene with OpenGL ES 3.0: every enabled mesh renderer on an active object that has a mesh,
// then the particles of every active emitter as camera-facing quads, then the world texts (WorldTextPass). Each enabled camera on an active
// object draws in increasing depth, with its clear flags (sky gradient of RenderSettings, its background
// colour, depth only, nothing) and culling mask; without any camera a default one stands behind and
// above the origin, looking forward and a little down.
//
// The world is left-handed with y up and z forward; the view matrix flips z into GL's right-handed eye
// space. Screen-space winding is unchanged by that, so front faces stay clockwise on screen
// (glFrontFace(GL_CW)); an object mirrored by a negative scale flips it back.
//
// Shading: "_BaseColor" × vertex colour; one directional light (the first enabled one; a soft default
// from above when the scene has none) as Lambert plus RenderSettings::ambientLight; fog from
// RenderSettings by view depth. The body's materials: "_ShinePos" is the height, in the mesh's own y,
// of a bright band (−10000 or absent = off); "_IsFever" ≠ 0 lays scrolling stripes moved by "_Offset";
// a material with "_Offset" but no "_IsFever" (the tyres) scrolls a tread pattern along its uvs.
//
// Steady frames allocate nothing: the draw lists keep their capacity and meshes re-upload only when
// their version changes (see GpuMeshCache).
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and buffers; needs a current GL ES 3 context. False with `error()` set.
    bool Init();
    void Shutdown();
    // Draws one frame into the current framebuffer of `width` × `height` pixels.
    // Draws the scene into the `width` × `height` pixel rectangle whose lower-left corner is (x, y).
    void Render(int width, int height, int x = 0, int y = 0);

    const std::string& error() const { return _error; }
    const GpuMeshCache& meshes() const { return _meshes; }
    const WorldTextPass& worldText() const { return _worldText; }
    int drawCalls() const { return _drawCalls; }  // of the last frame
    // Empty when every uniform its programs hold is what they were last set to (tests).
    std::string VerifyUniforms() const;

    // The view used when the scene has no enabled camera.
    static constexpr float kDefaultFieldOfView = 60.0f;
    static Vector3 DefaultCameraPosition() { return {0.0f, 4.0f, -8.0f}; }
    static Vector3 DefaultCameraForward() { return Vector3(0.0f, -0.35f, 1.0f).normalized(); }

private:
    struct View {
        Vector3 position;
        Quaternion rotation;
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat4 viewProjection{1.0f};
        Vector3 forward;
        int cullingMask = ~0;
        int clearFlags = 0;  // CameraClearFlags
        Color background;
        const Camera* camera = nullptr;
        float aspect = 1.0f;
        // Pixels one world unit spans: at one unit of depth (perspective), or anywhere (orthographic).
        float pixelsPerUnit = 1.0f;
        bool orthographic = false;
    };
    struct DrawItem {
        Renderer* renderer = nullptr;
        const GpuMesh* mesh = nullptr;
        const Material* material = nullptr;
        int queue = 2000;
        int sortingOrder = 0;
        float depth = 0.0f;  // along the view, for back-to-front transparent drawing
        uint32_t sequence = 0;  // creation order, so equal keys keep a stable order
    };

    bool BuildPrograms();
    void BuildViews(int width, int height);
    void DrawView(const View& view);
    void Clear(const View& view);
    void DrawSky(const View& view);
    void CollectDraws(const View& view);
    void DrawMeshes(const View& view, bool transparent);
    void DrawParticles(const View& view);
    void DrawWorldText(const View& view);
    void SetFrameUniforms(const View& view);
    void SetMaterialUniforms(const Material& material);

    GlProgram _lit;
    GlProgram _sky;
    GlProgram _particles;
    GpuMeshCache _meshes;
    WorldTextPass _worldText;
    GLuint _emptyVao = 0;
    GLuint _particleVao = 0;
    GLuint _particleVbo = 0;
    GLuint _particleIbo = 0;
    GLsizeiptr _particleVboCapacity = 0;
    size_t _particleQuadCapacity = 0;  // quads the index buffer holds

    struct LitUniforms {
        GLint model, viewProjection, normalMatrix, cameraPosition, cameraForward;
        GLint lightDirection, lightColor, ambient, fogColor, fogParams;
        GLint baseColor, kind, shinePos, pattern, isFever, offset, cue;
    } _u{};
    struct SkyUniforms {
        GLint inverseViewProjection, top, horizon, bottom;
    } _skyU{};
    struct ParticleUniforms {
        GLint viewProjection, fogColor, fogParams, cameraPosition, cameraForward;
    } _particleU{};

    std::vector<View> _views;
    std::vector<DrawItem> _opaque;
    std::vector<DrawItem> _transparent;
    std::vector<ParticleEmitter*> _emitters;
    std::vector<float> _particleVertices;  // staging, keeps its capacity
    std::vector<uint32_t> _particleIndices;
    int64_t _frame = 0;
    int _drawCalls = 0;
    std::string _error;
};
