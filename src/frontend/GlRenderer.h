#pragma once
#include "BlobShadowPass.h"
#include "GlProgram.h"
#include "GlProgramVariants.h"
#include "GpuMeshCache.h"
#include "OccluderFade.h"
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
// "_Pattern" names a pattern of the world's own materials (1 road, 3 warning stripes; see the shader).
// The sky's pass also draws RenderSettings' ground plane below the horizon. Blob shadows are drawn after the opaque meshes (BlobShadowPass); a piece marked
// "_FadeWhenOccluding" that hides the runner is drawn see-through (OccluderFade).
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
    int shadowsDrawn() const { return _shadowPass.drawnLastFrame(); }  // blob shadows of the last view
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
        float nearDepth = 0.0f;  // of the bounds' nearest corner, for front-to-back opaque drawing
        uint32_t sequence = 0;  // creation order, so equal keys keep a stable order
        float alpha = 1.0f;     // below 1: an opaque piece faded because it hides the runner
        uint32_t variant = 0;   // the lit program's variant its material needs
    };

    bool BuildPrograms();
    void BuildViews(int width, int height);
    void DrawView(const View& view);
    void Clear(const View& view);
    void DrawSky(const View& view);
    void CollectDraws(const View& view);
    void DrawMeshes(const View& view, bool transparent);
    void DrawShadows(const View& view);
    void DrawParticles(const View& view);
    void DrawWorldText(const View& view);
    void FindLight();
    void WarmBodyPrograms();
    uint32_t LitKey(const Material& material) const;
    void SetViewUniforms(GlProgramVariants::Variant& program, const View& view);
    void SetMaterialUniforms(GlProgramVariants::Variant& program, const Material& material);

    GlProgramVariants _lit;
    GlProgramVariants _sky;
    GlProgramVariants _particles;
    bool _ready = false;
    GpuMeshCache _meshes;
    BlobShadowPass _shadowPass;
    OccluderFade _fade;
    WorldTextPass _worldText;
    GLuint _emptyVao = 0;
    GLuint _particleVao = 0;
    GLuint _particleVbo = 0;
    GLuint _particleIbo = 0;
    GLsizeiptr _particleVboCapacity = 0;
    size_t _particleQuadCapacity = 0;  // quads the index buffer holds

    // Of the view being drawn: programs whose stamp differs get the view's values before their first draw.
    uint64_t _viewStamp = 0;
    uint32_t _fogKey = 0;
    uint32_t _warmedFog = 0;  // bit per fog mode whose body programs are built
    Vector3 _toLight;
    Color _lightColor;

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
