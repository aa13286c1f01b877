/*
 * Draws the scene through OpenGL ES: Render turns the enabled cameras into views, and DrawView
 * draws each view in a fixed order of opaque meshes, sky, shadows, transparent meshes, particles
 * and world text. CollectDraws sorts the visible meshes into an opaque and a transparent list, and
 * LitKey picks each one's program from its material. The shaders are strings that BuildPrograms
 * joins; Render does nothing until that has succeeded. DrawView sets the view stamp, fog key and
 * light before it collects and draws, because the later steps read them from members.
 */
#include "GlRenderer.h"
#include "GlStateCache.h"
#include "MeshLod.h"
#include "WorldQuadShader.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/MeshGenerator.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <algorithm>
#include <cmath>

namespace {
// Shader families as the lit program knows them (KIND).
constexpr int kKindLit = 0;
constexpr int kKindUnlit = 1;
constexpr int kKindYarn = 2;
constexpr int kKindFlat = 3;  // unlit and unfogged: sky and UI materials on a mesh

// The lit program's uniforms, in the order their names are given to its variants.
enum LitUniform : size_t {
    kModel, kViewProjection, kNormalMatrix, kCameraPosition, kCameraForward, kLightDirection, kLightColor, kAmbient,
    kFogColor, kFogParams, kBaseColor, kShinePos, kOffset, kPatternColor, kPatternParams
};
// An enumerator is the index of its location in Variant::uniforms, so these must stay in step with
// the name lists in BuildPrograms. A name added in the middle of one list alone would shift the
// locations after it, and values would go to the wrong uniforms.
enum SkyUniform : size_t {
    kSkyInverseViewProjection, kSkyTop, kSkyHorizon, kSkyBottom, kSkyCameraPosition, kSkyCameraForward, kSkyGround,
    kSkyGroundPattern, kSkyGroundParams, kSkyFogColor, kSkyFogParams
};
enum ParticleUniform : size_t { kParticleViewProjection, kParticleFogColor, kParticleFogParams, kParticleCameraPosition, kParticleCameraForward };

// Queue 2500 itself still counts as opaque. A piece of a lower queue joins the blended ones while
// its fade alpha is below 1 (see CollectDraws).
constexpr int kTransparentQueue = 2500;  // render queues above this blend, back to front
// Sent for a material without "_ShinePos". It lies below kShineShown, so the same height stored in
// a material also keeps SHINE out of its key.
constexpr float kShineOff = -10000.0f;
constexpr float kShineShown = -9000.0f;  // a band at or below this height is off: nothing is that low
constexpr int64_t kPruneEveryFrames = 120;
constexpr int64_t kUnusedMeshFrames = 600;  // GPU copies not drawn for ten seconds are freed

// The lit program's options are compiled in (GlProgramVariants), one program per combination a draw
// needs: KIND (0 lit, 1 unlit, 2 yarn, 3 flat: unlit and unfogged), WORLD (the material's "_Pattern":
// 0 none, 1 road, 2 warning stripes), TREAD (scrolling uv stripes), FEVER (the body's fever stripes),
// SHINE (the body's bright band), CUE (colour cue: 0 none, 1 stripes, 2 dots, 3 checks, in the
// object's own space) and FOG (0 off, 1 linear, 2 exp, 3 exp2). What a combination leaves out costs a
// pixel nothing, and the varyings it does not read are not interpolated.
const char* kLitNeeds = R"(
#if KIND == 0 || KIND == 2 || WORLD == 1
#define NEEDS_NORMAL 1
#endif
#if WORLD == 1 || TREAD == 1
#define NEEDS_UV 1
#endif
#if FEVER == 1 || SHINE == 1 || CUE != 0
#define NEEDS_LOCAL 1
#endif
)";

// This text has no #version line of its own: BuildPrograms puts one in front, followed by
// kLitNeeds. The #if blocks here and in kLitFragmentHead must match, since an input the fragment
// shader reads has to be written by the vertex shader.
const char* kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec4 vColor;
#ifdef NEEDS_NORMAL
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#ifdef NEEDS_UV
out vec2 vUv;
#endif
#ifdef NEEDS_LOCAL
out vec3 vLocal;
#endif
#if WORLD == 2
out float vStripe;
#endif
#if FOG != 0
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out float vDepth;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vColor = aColor;
#ifdef NEEDS_NORMAL
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef NEEDS_UV
    vUv = aUv;
#endif
#ifdef NEEDS_LOCAL
    vLocal = aPosition;
#endif
#if WORLD == 2
    // Diagonal across the object's own space measured in world units, so warning stripes keep their
    // width on a stretched box and turn with it.
    vStripe = dot(aPosition * vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz)), vec3(1.0));
#endif
#if FOG != 0
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Fog of the lit, sky and particle shaders, between a fragment shader's declarations and its main();
// FOG is the mode (0 off, 1 linear, 2 exp, 3 exp2), compiled in.
const char* kFog = R"(
uniform vec4 uFogColor;
uniform vec4 uFogParams;  // start, end, density
float FogFactor(float d) {
#if FOG == 1
    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG == 2
    return exp(-uFogParams.z * d);
#elif FOG == 3
    float k = uFogParams.z * d;
    return exp(-k * k);
#else
    return 1.0;
#endif
}
)";

// The uniforms are declared for all variants alike, and a variant that does not read one has no
// location for it. SetMaterialUniforms tests for this before it looks up the material's values.
const char* kLitFragmentHead = R"(
precision highp float;
in vec4 vColor;
#ifdef NEEDS_NORMAL
in vec3 vNormal;
#endif
#ifdef NEEDS_UV
in vec2 vUv;
#endif
#ifdef NEEDS_LOCAL
in vec3 vLocal;
#endif
#if WORLD == 2
in float vStripe;
#endif
#if FOG != 0
in float vDepth;
#endif
uniform vec4 uBaseColor;
uniform vec3 uLightDirection;  // toward the light
uniform vec3 uLightColor;      // colour x intensity
uniform vec3 uAmbient;
uniform float uShinePos;
uniform vec4 uOffset;
uniform vec4 uPatternColor;    // the pattern's second colour
uniform vec4 uPatternParams;   // road: its width
out vec4 fragColor;
)";

// The steps run in a fixed order: pattern, stripes, cue, light, shine, fog. Shine is added after
// the light, so the band glows on the shaded side too, and fog comes last so that it covers
// everything. Yarn light reaches round the edge: at ndl 0 wrap is 0.5 and lit 0.25, where plain
// lit gives 0. A normal of almost no length counts as fully lit, which is how meshes without
// normals are shown. On the road, abs(fract(y / 3 + 0.5) - 0.5) * 3 is the distance to the nearest
// multiple of 3: y = 3.05 gives 0.05, inside the seam.
const char* kLitFragmentMain = R"(
#if CUE != 0
// 1 on the cue's marks, 0 between them; marks are about a quarter of a unit apart.
float CueMark(vec3 p) {
    vec3 q = p * 4.0;
#if CUE == 1
    return step(0.55, fract(q.x + q.y + q.z));
#elif CUE == 2
    return 1.0 - step(0.3, length(fract(q) - 0.5));
#else
    return mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
#endif
}
#endif

#if WORLD == 1
// The road's top: a kerb of dashes along each edge and a faint seam across every 3 units, so speed
// reads; its sides in the kerb's colour. uv.x runs across the road (0 to 1), uv.y along it in units.
vec3 RoadPattern(vec3 base) {
    if (abs(vNormal.y) < 0.5 * length(vNormal)) return mix(base, uPatternColor.rgb, 0.8);
    float width = max(uPatternParams.x, 1.0);
    float edge = min(vUv.x, 1.0 - vUv.x) * width;
    if (edge < 0.32) return step(0.5, fract(vUv.y * 0.5)) > 0.5 ? uPatternColor.rgb : mix(base, vec3(1.0), 0.6);
    if (edge < 0.42) return base * 0.8;
    float seam = 1.0 - smoothstep(0.06, 0.12, abs(fract(vUv.y / 3.0 + 0.5) - 0.5) * 3.0);
    float stitch = step(0.6, fract(vUv.y * 1.5)) * (1.0 - smoothstep(0.03, 0.06, abs(edge - 1.0)));
    return base * (1.0 - 0.06 * seam - 0.12 * stitch);
}
#endif

void main() {
    vec4 color = uBaseColor * vColor;
#if WORLD == 1
    color.rgb = RoadPattern(color.rgb);
#elif WORLD == 2
    color.rgb = mix(color.rgb, uPatternColor.rgb, step(0.5, fract(vStripe * 2.2)));
#endif
#if FEVER == 1
    float s = fract((vLocal.x + vLocal.y + uOffset.x + uOffset.y) * 2.5);
    color.rgb = mix(color.rgb, vec3(1.0), 0.45 * step(0.5, s));
#elif TREAD == 1
    float s = fract((vUv.y + uOffset.y) * 8.0 + (vUv.x + uOffset.x));
    color.rgb *= 0.75 + 0.25 * step(0.5, s);
#endif
#if CUE != 0
    color.rgb = mix(color.rgb, color.rgb * 0.35 + vec3(0.05), CueMark(vLocal));
#endif
#if KIND == 0 || KIND == 2
    float n2 = dot(vNormal, vNormal);
    float ndl = dot(vNormal, uLightDirection) * inversesqrt(max(n2, 1e-30));
#if KIND == 2
    float wrap = ndl * 0.5 + 0.5;  // yarn wraps softly
    float lit = wrap * wrap;
#else
    float lit = max(ndl, 0.0);
#endif
    color.rgb *= uAmbient + uLightColor * (n2 > 1e-8 ? lit : 1.0);
#endif
#if SHINE == 1
    float band = 1.0 - smoothstep(0.0, 0.25, abs(vLocal.y - uShinePos));
    color.rgb += vec3(0.6) * band;
#endif
#if FOG != 0
    color.rgb = mix(uFogColor.rgb, color.rgb, FogFactor(max(vDepth, 0.0)));
#endif
    fragColor = color;
}
)";

// A triangle covering the screen at the far plane, drawn after the opaque meshes so that only the pixels
// they left uncovered are shaded; each pixel shades its world direction by height. The direction from
// the near plane to the far one is an affine function of the screen position (for perspective and
// orthographic views alike), so it is found at the corners and interpolated, not per pixel.
const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unlike the lit pieces this one brings its own #version, which must be the very first line; hence
// no line break after the opening bracket. The feature defines go in right behind it, ahead of the
// code that tests them.
const char* kSkyFragmentHead = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
// GROUND 1 draws the ground plane below the horizon, in the pattern of STYLE (0 meadow, 1 water,
// 2 sand, 3 tiles); both are compiled in, with FOG (see kFog).
uniform vec4 uGround;          // rgb the ground's colour
uniform vec4 uGroundPattern;   // the pattern's colour; a its strength
uniform vec4 uGroundParams;    // height, unused, scale
out vec4 fragColor;
)";

// The ground is found by following the pixel's ray down to the plane: from a camera at height 5
// over a ground at 0, a direction with h = -0.5 meets it at t = 10. The test on h keeps the
// division away from zero at the horizon, and the test on the camera's height keeps t positive.
// The pattern is full up to a depth of 40, half at 90 and gone at 140. Fog touches the ground part
// alone, so the sky's own colours stay as set.
const char* kSkyFragmentMain = R"(
#if GROUND == 1
// The ground below the track, in world units across x and z; its pattern fades into plain colour with
// distance, where it would only shimmer. Triangle waves stand in for sines: the ground covers half the
// screen, and they cost a fraction of a sine on a software rasteriser.
float Wave(float x) { return abs(fract(x) - 0.5) * 4.0 - 1.0; }
vec3 GroundPattern(vec3 base, vec2 at, float depth) {
    vec2 p = at / max(uGroundParams.z, 0.1);
#if STYLE == 0
    float m = step(0.5, fract(p.x * 0.5 + 0.25 * Wave(p.y * 0.11))) * 0.6 + 0.4 * step(0.75, fract(p.y * 0.31 + 0.3 * Wave(p.x * 0.07)));
#elif STYLE == 1
    float m = step(0.8, fract(p.y * 0.2 + 0.3 * Wave(p.x * 0.06))) + 0.3 * step(0.92, fract(p.x * 0.21 + p.y * 0.07));
#elif STYLE == 2
    float m = smoothstep(0.6, 0.9, fract(p.x * 0.15 + p.y * 0.04 + 0.35 * Wave(p.y * 0.02)));
#else
    float m = mod(floor(p.x) + floor(p.y), 2.0);
#endif
    float near = 1.0 - smoothstep(40.0, 140.0, depth);
    return mix(base, uGroundPattern.rgb, m * near * uGroundPattern.a);
}
#endif

void main() {
    vec3 dir = vDirection * inversesqrt(dot(vDirection, vDirection));
    float h = dir.y;
    vec4 c = h >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.6, h)) : mix(uHorizon, uBottom, smoothstep(0.0, 0.3, -h));
    // Below the horizon the ground, where this pixel's ray meets its plane, under the fog.
#if GROUND == 1
    if (h < -1e-4 && uCameraPosition.y > uGroundParams.x) {
        float t = (uGroundParams.x - uCameraPosition.y) / h;
        vec3 at = uCameraPosition + dir * t;
        float depth = t * dot(dir, uCameraForward);
        c.rgb = mix(uFogColor.rgb, GroundPattern(uGround.rgb, at.xz, depth), FogFactor(depth));
    }
#endif
    // Half a step of 8-bit noise hides the bands a slow gradient shows on 8-bit screens.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
    fragColor = vec4(c.rgb + noise / 255.0, 1.0);
}
)";

// These inputs must match the outputs of kWorldQuadVertex, with which BuildPrograms pairs this
// shader, or the program does not link.
const char* kParticleFragmentHead = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
)";

// Makes a soft disc out of the square: r is 0 at the centre, 1 at the middle of a side and about
// 1.41 at a corner, so the corners are discarded. The alpha falls off from r = 0.6 outward: uv
// (0.9, 0.5) gives r = 0.8 and half the alpha.
const char* kParticleFragmentMain = R"(
void main() {
    float r = length(vUv * 2.0 - 1.0);
    if (r > 1.0) discard;
    vec4 c = vColor;
    c.a *= 1.0 - smoothstep(0.6, 1.0, r);
    c.rgb = mix(uFogColor.rgb, c.rgb, FogFactor(max(vDepth, 0.0)));
    fragColor = c;
}
)";

glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }

// Sky and UI materials share one kind, as both are drawn with neither light nor fog. LitKey relies
// on this to leave the fog out of their key.
int KindOf(const Material& m) {
    switch (m.shader) {
    case ShaderKind::Lit: return kKindLit;
    case ShaderKind::Unlit: return kKindUnlit;
    case ShaderKind::Yarn: return kKindYarn;
    case ShaderKind::Sky:
    case ShaderKind::UI: return kKindFlat;
    }
    // Reached when the shader value is none of those listed; such a material is drawn as lit.
    return kKindLit;
}

// Built on first use and then shared, so that all renderers without a material give the same
// address. DrawMeshes compares material addresses to skip setting uniforms again.
const Material& DefaultMaterial() {
    static const Material white = [] {
        Material m("Default", ShaderKind::Lit);
        m.SetColor(Color::white());
        return m;
    }();
    return white;
}

// The fog's mode as the shaders' FOG: 0 off, 1 linear, 2 exp, 3 exp2.
uint32_t FogKey() {
    if (!RenderSettings::fog) return 0;
    // Any mode besides Linear and Exponential counts as squared exponential.
    return RenderSettings::fogMode == FogMode::Linear ? 1 : RenderSettings::fogMode == FogMode::Exponential ? 2 : 3;
}

// The first three values are what kFog reads as start, end and density; the fourth carries the
// mode as a number. The programs built here have the mode compiled in and do not read it.
glm::vec4 FogParams() {
    if (!RenderSettings::fog) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity, static_cast<float>(FogKey())};
}

// Pixels one world unit spans on screen at `depth` units ahead; 0 when as near as `b`'s own size, where
// a shape's near side is much larger on screen than its centre's depth says.
template <class View>
float PixelsPerUnitAt(const View& view, const Bounds& b, float depth) {
    // An orthographic view shows a shape equally large at any distance, so the depth plays no
    // part.
    if (view.orthographic) return view.pixelsPerUnit;
    // With a largest half extent of 3, depths up to 6 give 0, and this also covers depths of zero
    // and below, which the division must not see. Beyond that the scale falls with distance: 500
    // pixels per unit at depth 1 become 50 at depth 10.
    if (depth <= 2.0f * std::max({b.extents.x, b.extents.y, b.extents.z})) return 0.0f;
    return view.pixelsPerUnit / depth;
}

// Mask 5 shows layers 0 and 2. A layer outside 0 to 31 has no bit and counts as shown; testing the
// range first also keeps the shift within the width of the type.
bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0; }
}  // namespace

// Shutdown deletes GL objects, so the context they belong to must still be current when the
// renderer is destroyed.
GlRenderer::~GlRenderer() { Shutdown(); }

bool GlRenderer::Init() {
    // Makes a second Init start from nothing, so the names generated below do not overwrite ones
    // still in use.
    Shutdown();
    if (!BuildPrograms()) return false;
    if (!_worldText.Init()) {
        _error = _worldText.error();
        return false;
    }
    if (!_shadowPass.Init(&_error)) return false;
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glGenBuffers(1, &_particleIbo);
    GlStateCache& gl = GlStateCache::Current();
    gl.BindVertexArray(_particleVao);
    // glVertexAttribPointer records the array buffer bound at the time of the call, in the vertex
    // array bound at that time. Both binds therefore come before the pointers, and DrawParticles
    // later needs to bind just the vertex array to draw.
    gl.BindArrayBuffer(_particleVbo);
    // One vertex takes 36 bytes, with the corner uv at byte 12 and the colour at byte 20.
    // DrawParticles writes its floats in this very order, so a change of layout has to be made in
    // both places.
    constexpr GLsizei stride = 9 * sizeof(float);  // position 3, corner uv 2, colour 4
    glVertexAttribPointer(GlProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(GlProgram::kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(GlProgram::kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(GlProgram::kAttribPosition);
    glEnableVertexAttribArray(GlProgram::kAttribUv);
    glEnableVertexAttribArray(GlProgram::kAttribColor);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _particleIbo);  // part of the vertex array's state
    return true;
}

void GlRenderer::Shutdown() {
    _meshes.Clear();
    _worldText.Shutdown();
    _shadowPass.Release();
    _lit.Release();
    _sky.Release();
    _particles.Release();
    _ready = false;
    // The warmed programs went with _lit.Release(), so the next run has to build them anew.
    _warmedFog = 0;
    GlStateCache& gl = GlStateCache::Current();
    for (GLuint* vao : {&_emptyVao, &_particleVao}) {
        if (*vao != 0) glDeleteVertexArrays(1, vao);
        // GL may give a deleted name to a new object. If the state cache still held the old one as
        // bound, it could take the new one's bind for done already.
        gl.Deleted(GlStateCache::Object::VertexArray, *vao);
    }
    for (GLuint* buffer : {&_particleVbo, &_particleIbo}) {
        if (*buffer != 0) glDeleteBuffers(1, buffer);
        gl.Deleted(GlStateCache::Object::Buffer, *buffer);
    }
    _emptyVao = _particleVao = _particleVbo = _particleIbo = 0;
    // The next buffers start without storage. With the capacities at 0 DrawParticles allocates
    // both again and refills the indices, instead of writing into storage that is gone.
    _particleVboCapacity = 0;
    _particleQuadCapacity = 0;
}

bool GlRenderer::BuildPrograms() {
    const std::string version = "#version 300 es\n";
    // The version stands on a line by itself because the variants' defines are inserted after the
    // first line break. kLitNeeds has to follow, as it tests those defines, and has to precede the
    // shader text, which tests the NEEDS_ macros it sets.
    const std::string litVertex = version + kLitNeeds + kLitVertex;
    const std::string litFragment = version + kLitNeeds + kLitFragmentHead + kFog + kLitFragmentMain;
    const std::string particleFragment = std::string(kParticleFragmentHead) + kFog + kParticleFragmentMain;
    const std::string skyFragment = std::string(kSkyFragmentHead) + kFog + kSkyFragmentMain;
    // The feature lists fix the layout of the keys, so the values passed to Key in LitKey,
    // WarmBodyPrograms, DrawSky and DrawParticles must come in the same order. The lit features
    // take 11 bits in all, which makes 2048 slots; the sky has 32 and the particles 4. These are
    // mere slots: Init compiles key 0 of each, and the others wait until they are asked for.
    const bool built =
        _lit.Init("lit", litVertex.c_str(), litFragment.c_str(),
                  {{"KIND", 2}, {"WORLD", 2}, {"TREAD", 1}, {"FEVER", 1}, {"SHINE", 1}, {"CUE", 2}, {"FOG", 2}},
                  {"uModel", "uViewProjection", "uNormalMatrix", "uCameraPosition", "uCameraForward", "uLightDirection",
                   "uLightColor", "uAmbient", "uFogColor", "uFogParams", "uBaseColor", "uShinePos", "uOffset", "uPatternColor",
                   "uPatternParams"}) &&
        _sky.Init("sky", kSkyVertex, skyFragment.c_str(), {{"GROUND", 1}, {"STYLE", 2}, {"FOG", 2}},
                  {"uInverseViewProjection", "uTop", "uHorizon", "uBottom", "uCameraPosition", "uCameraForward", "uGround",
                   "uGroundPattern", "uGroundParams", "uFogColor", "uFogParams"}) &&
        _particles.Init("particles", kWorldQuadVertex, particleFragment.c_str(), {{"FOG", 2}},
                        {"uViewProjection", "uFogColor", "uFogParams", "uCameraPosition", "uCameraForward"});
    if (!built) {
        // The chain above stops at the first Init that fails, so at most one of the three has an
        // error to report, and those after it were not tried.
        _error = !_lit.error().empty() ? _lit.error() : !_sky.error().empty() ? _sky.error() : _particles.error();
        return false;
    }
    _ready = true;
    return true;
}

std::string GlRenderer::VerifyUniforms() const {
    for (const GlProgramVariants* programs : {&_lit, &_sky, &_particles}) {
        std::string problem = programs->VerifyUniforms();
        if (!problem.empty()) return problem;
    }
    if (std::string problem = _shadowPass.VerifyUniforms(); !problem.empty()) return problem;
    return _worldText.VerifyUniforms();
}

void GlRenderer::Render(int width, int height, int x, int y) {
    // An empty target is turned away before BuildViews divides by its height.
    if (width <= 0 || height <= 0 || !_ready) return;
    // Meshes are stamped with this number when they are prepared, and Prune measures their age
    // against it, so it has to rise before the views are drawn.
    ++_frame;
    _drawCalls = 0;
    GlStateCache::Current().Viewport(x, y, width, height);
    BuildViews(width, height);
    for (const View& view : _views) DrawView(view);
    // Done after the last view, because the draw items hold pointers to the GPU meshes that
    // pruning may free.
    if (_frame % kPruneEveryFrames == 0) _meshes.Prune(_frame, kUnusedMeshFrames);
    // The state is left as the last pass set it: each pass sets what it needs through GlStateCache, so a
    // state that is already right costs nothing next frame.
}

void GlRenderer::BuildViews(int width, int height) {
    _views.clear();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    auto add = [&](const Camera* cam, const Vector3& position, const Quaternion& rotation) {
        View& v = _views.emplace_back();
        v.camera = cam;
        v.position = position;
        v.rotation = rotation;
        v.forward = rotation * Vector3::forward();
        v.aspect = aspect;
        const float fov = cam != nullptr ? cam->fieldOfView : kDefaultFieldOfView;
        // The clamps keep the near plane above zero and the far plane beyond it, as the projection
        // divides by their distance and the perspective one needs a positive near plane.
        const float nearPlane = cam != nullptr ? std::max(cam->nearClipPlane, 1e-4f) : 0.3f;
        const float farPlane = cam != nullptr ? std::max(cam->farClipPlane, nearPlane + 1e-3f) : 1000.0f;
        // All bits set: the view made without a camera shows all layers.
        v.cullingMask = cam != nullptr ? cam->cullingMask : ~0;
        v.clearFlags = static_cast<int>(cam != nullptr ? cam->clearFlags : CameraClearFlags::Skybox);
        v.background = cam != nullptr ? cam->backgroundColor : Color();
        // Camera space (left-handed, z forward) to GL eye space (right-handed, looking down −z).
        const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), ToGlm(position)) *
                                        glm::mat4_cast(static_cast<const glm::quat&>(rotation));
        // The inverse brings a point 5 units ahead of the camera to z = 5; the flip makes it -5,
        // which is where the projections below expect things in front of the viewer. The flip must
        // be applied last, hence on the left.
        v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
        if (cam != nullptr && cam->orthographic) {
            const float h = cam->orthographicSize;
            v.projection = glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
            v.orthographic = true;
            // The orthographic size is half the view's height in units: size 5 on 1000 pixels
            // gives 100 pixels per unit.
            v.pixelsPerUnit = static_cast<float>(height) / (2.0f * std::max(h, 1e-4f));
        } else {
            v.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
            // This is the scale at depth 1, which PixelsPerUnitAt divides by the real depth. A 90
            // degree field of view on 1000 pixels gives 1000 / (2 * 1) = 500.
            v.pixelsPerUnit = static_cast<float>(height) / (2.0f * std::tan(glm::radians(fov) * 0.5f));
        }
        v.viewProjection = v.projection * v.view;
    };
    for (const Camera* cam : Camera::allCameras()) {
        if (cam->isActiveAndEnabled() && !cam->destroyRequested()) {
            add(cam, cam->transform().position(), cam->transform().rotation());
        }
    }
    // With no usable camera the scene is still drawn, from a default place with the fallback
    // values above. Such a view has a null camera, so code that reads view.camera has to test it
    // first.
    if (_views.empty()) add(nullptr, DefaultCameraPosition(), Quaternion::LookRotation(DefaultCameraForward()));
    // Increasing depth; equal depths keep creation order.
    std::sort(_views.begin(), _views.end(), [](const View& a, const View& b) {
        const int da = a.camera != nullptr ? a.camera->depth : 0, db = b.camera != nullptr ? b.camera->depth : 0;
        return da < db;
    });
}

void GlRenderer::DrawView(const View& view) {
    // A new number makes the stamps in the lit variants out of date, so each one used in this view
    // gets the view's matrices, light and fog again, once.
    ++_viewStamp;
    // Must precede WarmBodyPrograms and CollectDraws, since both build their keys from it.
    _fogKey = FogKey();
    WarmBodyPrograms();
    FindLight();
    Clear(view);
    // CollectDraws asks _fade for the alpha of single pieces, so the fade has to know the view by
    // then.
    _fade.BeginView(view.position, _frame);
    CollectDraws(view);
    GlStateCache& gl = GlStateCache::Current();
    gl.SetEnabled(GL_DEPTH_TEST, true);
    gl.DepthFunc(GL_LEQUAL);
    gl.SetEnabled(GL_CULL_FACE, true);
    gl.CullFace(GL_BACK);
    gl.SetEnabled(GL_BLEND, false);
    gl.DepthMask(true);
    DrawMeshes(view, false);
    // The sky last among the opaque things: it shades only the pixels no mesh covered (on a software
    // rasteriser the sky shaded under the whole scene cost a quarter of the frame).
    if (view.clearFlags == static_cast<int>(CameraClearFlags::Skybox)) DrawSky(view);
    // DrawSky turns culling and depth writes off, and it does not run for all clear flags, so the
    // state of the blended passes is set in full here.
    gl.SetEnabled(GL_CULL_FACE, true);
    gl.SetEnabled(GL_BLEND, true);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended pieces are still tested against the opaque depth but do not write their own;
    // otherwise a nearer one drawn early would cut out what should show through it.
    gl.DepthMask(false);
    DrawShadows(view);
    DrawMeshes(view, true);
    DrawParticles(view);
    DrawWorldText(view);
}

void GlRenderer::DrawWorldText(const View& view) {
    WorldTextPass::View v;
    v.viewProjection = view.viewProjection;
    v.position = view.position;
    v.rotation = view.rotation;
    // The 1000 is the far plane BuildViews gives a view without a camera; the two should change
    // together.
    v.farPlane = view.camera != nullptr ? view.camera->farClipPlane : 1000.0f;
    v.cullingMask = view.cullingMask;
    _drawCalls += _worldText.Draw(v);
}

void GlRenderer::Clear(const View& view) {
    GlStateCache& gl = GlStateCache::Current();
    // glClear obeys the depth mask, and the blended passes of the view before left it off. Without
    // this line the depth buffer would keep its old contents.
    gl.DepthMask(true);
    switch (static_cast<CameraClearFlags>(view.clearFlags)) {
    case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills every pixel the opaque meshes leave
        break;
    case CameraClearFlags::SolidColor:
        gl.ClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // The colour stays, so this view is laid over the picture of the views drawn before it, in
    // front of all their shapes.
    case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
}

void GlRenderer::DrawSky(const View& view) {
    // At the far plane with the depth test on and depth writes off: it passes only where the depth is
    // still the cleared 1.
    GlStateCache& gl = GlStateCache::Current();
    gl.SetEnabled(GL_DEPTH_TEST, true);
    gl.DepthFunc(GL_LEQUAL);
    // The covering triangle's corners run counter-clockwise on screen, while front faces are
    // clockwise as DrawMeshes leaves them, so culling would drop it.
    gl.SetEnabled(GL_CULL_FACE, false);
    gl.SetEnabled(GL_BLEND, false);
    gl.DepthMask(false);
    const bool ground = RenderSettings::ground;
    // Clamped before it enters the key, because Key cuts off high bits instead: a style of 4 would
    // come out as 0, not as the nearest valid style 3.
    const uint32_t style = static_cast<uint32_t>(std::clamp(RenderSettings::groundStyle, 0, 3));
    // Without ground the shader reads neither style nor fog, so both are set to 0 and all such
    // skies share one program instead of compiling equal ones.
    GlProgramVariants::Variant* sky = _sky.Get(_sky.Key({ground ? 1u : 0u, ground ? style : 0u, ground ? _fogKey : 0u}));
    if (sky == nullptr) return;
    GlProgram& p = sky->program;
    const GlProgramVariants::Variant& u = *sky;
    p.Use();
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    p.SetMatrix4(u[kSkyInverseViewProjection], glm::value_ptr(inverse));
    p.SetVec4(u[kSkyTop], glm::value_ptr(RenderSettings::skyTopColor.vec()));
    p.SetVec4(u[kSkyHorizon], glm::value_ptr(RenderSettings::skyHorizonColor.vec()));
    p.SetVec4(u[kSkyBottom], glm::value_ptr(RenderSettings::skyBottomColor.vec()));
    // The uniforms set here are read by the ground code alone, which a program with GROUND 0 does
    // not contain.
    if (ground) {
        p.Set(u[kSkyGround], RenderSettings::groundColor.r, RenderSettings::groundColor.g, RenderSettings::groundColor.b, 1.0f);
        p.SetVec3(u[kSkyCameraPosition], glm::value_ptr(ToGlm(view.position)));
        p.SetVec3(u[kSkyCameraForward], glm::value_ptr(ToGlm(view.forward)));
        p.SetVec4(u[kSkyGroundPattern], glm::value_ptr(RenderSettings::groundPatternColor.vec()));
        p.Set(u[kSkyGroundParams], RenderSettings::groundHeight, static_cast<float>(RenderSettings::groundStyle),
              RenderSettings::groundScale, 0.0f);
        p.SetVec4(u[kSkyFogColor], glm::value_ptr(RenderSettings::fogColor.vec()));
        p.SetVec4(u[kSkyFogParams], glm::value_ptr(FogParams()));
    }
    // The vertex shader makes the corners from gl_VertexID, so an array without attributes is
    // enough. Ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), a triangle that holds the whole
    // screen square.
    gl.BindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
}

void GlRenderer::CollectDraws(const View& view) {
    _opaque.clear();
    _transparent.clear();
    uint32_t sequence = 0;
    for (Renderer* r : Renderer::all()) {
        // Counted before any renderer is skipped, so it is the place in Renderer::all(). As the
        // last key in both sorts it leaves no two items equal, and pieces that tie on all else
        // keep a steady order from frame to frame.
        ++sequence;
        if (!r->isActiveAndEnabled() || r->destroyRequested()) continue;
        if (!InMask(view.cullingMask, r->gameObject().layer)) continue;
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(r);
        if (meshRenderer == nullptr) continue;
        // In a run that draws only now and then (headless, with a picture taken), a mesh that only
        // drawing reads is brought up to date when it is drawn.
        if (!MeshGenerator::drawing) {
            if (auto* gen = r->GetComponent<MeshGenerator>(); gen != nullptr && gen->drawnOnly) gen->mesh();
        }
        MeshFilter* filter = r->GetComponent<MeshFilter>();
        // This may change the filter's mesh, so it comes before the mesh is tested and the bounds
        // are read.
        if (filter != nullptr) filter->BuildIfWaiting();
        if (filter == nullptr || !filter->sharedMesh) continue;
        const Bounds bounds = r->bounds();
        // The default view has no camera to ask, so nothing is culled in it.
        if (view.camera != nullptr && !view.camera->Sees(bounds, view.aspect)) continue;
        const glm::mat4& model = r->transform().localToWorldMatrix();
        // Measured from the object's origin, the translation column of its matrix, along the view
        // direction. It chooses the level of detail and sorts the transparent pieces; the opaque
        // ones use nearDepth.
        const float depth = Vector3::Dot(Vector3(glm::vec3(model[3])) - view.position, view.forward);
        const GpuMesh* gpu = _meshes.Prepare(MeshLod::For(filter->sharedMesh, bounds, PixelsPerUnitAt(view, bounds, depth)), _frame);
        if (gpu == nullptr) continue;
        const Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : &DefaultMaterial();
        DrawItem item;
        item.renderer = r;
        item.mesh = gpu;
        item.material = m;
        item.queue = m->renderQueue;
        item.sortingOrder = r->sortingOrder;
        item.sequence = sequence;
        item.depth = depth;
        const Vector3& f = view.forward;
        // The depth of the bounding box's nearest point: the centre's depth less the half extents
        // projected on the view direction. A centre 10 ahead with extents (1, 1, 2), looking along
        // z, gives 10 - 2 = 8. A long piece that starts close by thus sorts by its near end, not
        // by its middle.
        item.nearDepth = Vector3::Dot(bounds.center - view.position, f) -
                         (std::abs(bounds.extents.x * f.x) + std::abs(bounds.extents.y * f.y) + std::abs(bounds.extents.z * f.z));
        item.variant = LitKey(*m);
        // Pieces that blend anyway are left out, as are materials that do not ask for it. A piece
        // whose alpha comes out below 1 moves to the transparent list, since the opaque pass has
        // blending off.
        if (_fade.active() && item.queue <= kTransparentQueue && m->GetInt("_FadeWhenOccluding") != 0) {
            item.alpha = _fade.Alpha(*r, filter->sharedMesh->bounds(), model);
        }
        (item.queue > kTransparentQueue || item.alpha < 1.0f ? _transparent : _opaque).push_back(item);
    }
    // Opaque pieces near first: a software rasteriser tests depth before it shades, so what a nearer
    // piece already hides costs next to nothing (the road hides most of the scenery behind it).
    std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.nearDepth != b.nearDepth) return a.nearDepth < b.nearDepth;
        return a.sequence < b.sequence;
    });
    std::sort(_transparent.begin(), _transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The queue outranks distance here as well: a faded piece of queue 2000 is drawn before
        // one of queue 3000, even when it is the nearer of the two.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // far first
        return a.sequence < b.sequence;
    });
}

void GlRenderer::FindLight() {
    const Light* sun = nullptr;
    // The first usable directional light in the list is taken, and the lit program is given no
    // other.
    for (const Light* l : Light::all()) {
        if (l->type == LightType::Directional && l->isActiveAndEnabled() && !l->destroyRequested()) {
            sun = l;
            break;
        }
    }
    // A scene without a light still shows its shapes: a white light from above and a little behind.
    _toLight = sun != nullptr ? Vector3(-(sun->transform().rotation() * Vector3::forward())).normalized()
                              : Vector3(-0.3f, 1.0f, -0.5f).normalized();
    // The intensity is multiplied in here, so the shader needs a single vector for the light.
    _lightColor = sun != nullptr ? sun->color * sun->intensity : Color::white();
}

// The body's programs for fever and the shine, built before they are first needed: they come on in the
// middle of a run, where a compile would cost a frame. Once for each fog mode.
void GlRenderer::WarmBodyPrograms() {
    // One bit per fog key. It is set before the compiles, so a program that fails is not tried
    // again for each view.
    if ((_warmedFog & (1u << _fogKey)) != 0) return;
    _warmedFog |= 1u << _fogKey;
    // Eight programs: two kinds, each with fever and shine on and off. World pattern, tread and
    // cue stay 0, so a body that uses one of those still compiles its program when first drawn.
    for (const int kind : {kKindLit, kKindYarn}) {
        for (const uint32_t fever : {0u, 1u}) {
            for (const uint32_t shine : {0u, 1u}) _lit.Get(_lit.Key({static_cast<uint32_t>(kind), 0u, 0u, fever, shine, 0u, _fogKey}));
        }
    }
}

uint32_t GlRenderer::LitKey(const Material& m) const {
    const uint32_t kind = static_cast<uint32_t>(KindOf(m));
    const bool body = m.HasProperty("_ShinePos") || m.HasProperty("_IsFever");
    // A body's "_Offset" moves its fever stripes, so on a body the property does not ask for
    // tread.
    const bool tread = !body && m.HasProperty("_Offset");
    const bool fever = body && m.GetInt("_IsFever") != 0;
    // Having the property is not enough: a height at or below kShineShown means the band is off,
    // and the cheaper program without it is used.
    const bool shine = body && m.HasProperty("_ShinePos") && m.GetFloat("_ShinePos") > kShineShown;
    const int pattern = m.GetInt("_Pattern");
    // The material's number 3 becomes WORLD 2, the stripes; other values besides 1 give no
    // pattern.
    const uint32_t world = pattern == 1 ? 1u : pattern == 3 ? 2u : 0u;
    const int cue = RenderSettings::colorCues ? m.GetInt("_ColorCue") : 0;
    // A flat material is not fogged, so with the fog left out of its key one program serves all
    // fog modes.
    const uint32_t fog = kind == static_cast<uint32_t>(kKindFlat) ? 0u : _fogKey;
    // The values follow the order of the features given to _lit.Init. From the lowest bit the
    // widths are 2, 2, 1, 1, 1, 2, 2, so yarn with fever under linear fog is 2 + (1 << 5) + (1 <<
    // 9) = 546. An unknown cue becomes 0 rather than being cut to some other cue.
    return _lit.Key({kind, world, tread ? 1u : 0u, fever ? 1u : 0u, shine ? 1u : 0u,
                     cue >= 1 && cue <= 3 ? static_cast<uint32_t>(cue) : 0u, fog});
}

// Uniform values belong to the program and outlast a switch to another one, so once per view and
// program is enough. DrawMeshes calls this after Use(), when the stamp shows another view.
void GlRenderer::SetViewUniforms(GlProgramVariants::Variant& v, const View& view) {
    GlProgram& p = v.program;
    p.SetMatrix4(v[kViewProjection], glm::value_ptr(view.viewProjection));
    p.SetVec3(v[kCameraPosition], glm::value_ptr(ToGlm(view.position)));
    p.SetVec3(v[kCameraForward], glm::value_ptr(ToGlm(view.forward)));
    p.Set(v[kLightDirection], _toLight.x, _toLight.y, _toLight.z);
    p.Set(v[kLightColor], _lightColor.r, _lightColor.g, _lightColor.b);
    const Color& ambient = RenderSettings::ambientLight;
    p.Set(v[kAmbient], ambient.r, ambient.g, ambient.b);
    p.SetVec4(v[kFogColor], glm::value_ptr(RenderSettings::fogColor.vec()));
    p.SetVec4(v[kFogParams], glm::value_ptr(FogParams()));
    v.stamp = _viewStamp;
}

void GlRenderer::SetMaterialUniforms(GlProgramVariants::Variant& v, const Material& m) {
    GlProgram& p = v.program;
    const Color base = m.HasProperty(Material::kBaseColor) ? m.color() : Color::white();
    p.Set(v[kBaseColor], base.r, base.g, base.b, base.a);
    // A location below 0 means that this variant has no such uniform, which saves looking the
    // property up by name. The same goes for the two blocks below.
    if (v[kShinePos] >= 0) p.Set(v[kShinePos], m.HasProperty("_ShinePos") ? m.GetFloat("_ShinePos") : kShineOff);
    if (v[kOffset] >= 0) {
        const Vector4 offset = m.GetVector("_Offset");
        p.Set(v[kOffset], offset.x, offset.y, offset.z, offset.w);
    }
    if (v[kPatternColor] >= 0 || v[kPatternParams] >= 0) {
        const Color second = m.GetColor("_PatternColor");
        const Vector4 params = m.GetVector("_PatternParams");
        p.Set(v[kPatternColor], second.r, second.g, second.b, second.a);
        p.Set(v[kPatternParams], params.x, params.y, params.z, params.w);
    }
}

void GlRenderer::DrawMeshes(const View& view, bool transparent) {
    const std::vector<DrawItem>& items = transparent ? _transparent : _opaque;
    if (items.empty()) return;
    GlStateCache& gl = GlStateCache::Current();
    GlProgramVariants::Variant* program = nullptr;
    const Material* current = nullptr;
    for (const DrawItem& item : items) {
        GlProgramVariants::Variant* v = _lit.Get(item.variant);
        // A piece whose program did not compile is left out and the rest are still drawn; Get
        // remembers the failure, so this costs little.
        if (v == nullptr) continue;
        if (v != program) {
            v->program.Use();
            if (v->stamp != _viewStamp) SetViewUniforms(*v, view);
            program = v;
            // The material's values are held by the program, and this one still has those of
            // whatever it drew last. Forgetting the current material makes the next test set them
            // again, even if the material is the same.
            current = nullptr;
        }
        GlProgram& p = v->program;
        // Comparing addresses is enough here, as items in a row often share a material and nothing
        // in this loop changes one.
        if (item.material != current) {
            SetMaterialUniforms(*v, *item.material);
            current = item.material;
        }
        if (item.alpha < 1.0f) {
            const Color base = item.material->HasProperty(Material::kBaseColor) ? item.material->color() : Color::white();
            // Overrides the colour that SetMaterialUniforms has just set. A material alpha of 0.8
            // with a fade of 0.5 is drawn at 0.4.
            p.Set((*v)[kBaseColor], base.r, base.g, base.b, base.a * item.alpha);
            current = nullptr;  // the next piece sets its material's own colour again
        }
        const glm::mat4& model = item.renderer->transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        p.SetMatrix4((*v)[kModel], glm::value_ptr(model));
        if ((*v)[kNormalMatrix] >= 0) {
            // Normals need the inverse transpose to stay at right angles to a stretched surface: a
            // scale of 2 along x halves a normal's x. The result is not of unit length, so the
            // fragment shader divides by the length. Variants that read no normal skip the
            // inverse.
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
            p.SetMatrix3((*v)[kNormalMatrix], glm::value_ptr(normalMatrix));
        }
        // A mirroring scale turns the winding round.
        gl.FrontFace(glm::determinant(linear) < 0.0f ? GL_CCW : GL_CW);

        const GpuMesh& mesh = *item.mesh;
        gl.BindVertexArray(mesh.vao);
        // Without an array the attribute takes one constant value, which is context state and not
        // part of the vertex array, so it is set for each mesh that lacks the data. A zero normal
        // tells the lit shader to use full light.
        if (!mesh.hasNormals) gl.VertexAttrib(GlProgram::kAttribNormal, 0.0f, 0.0f, 0.0f, 1.0f);
        if (!mesh.hasUv) gl.VertexAttrib(GlProgram::kAttribUv, 0.0f, 0.0f, 0.0f, 1.0f);
        // White leaves the material's base colour as it is when the shader multiplies the two.
        if (!mesh.hasColors) gl.VertexAttrib(GlProgram::kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++_drawCalls;
    }
    // If the last piece was mirrored, its turned winding would otherwise carry over to whatever is
    // drawn next.
    gl.FrontFace(GL_CW);
}

void GlRenderer::DrawShadows(const View& view) {
    BlobShadowPass::ViewInfo info;
    info.viewProjection = view.viewProjection;
    info.position = view.position;
    info.forward = view.forward;
    info.cullingMask = view.cullingMask;
    info.fogColor = RenderSettings::fogColor.vec();
    info.fogParams = FogParams();
    _drawCalls += _shadowPass.Draw(info);
}

void GlRenderer::DrawParticles(const View& view) {
    // Two passes over the emitters: this one counts the quads so that the vertex array is sized
    // once, the next one fills it. The particle lists must not change in between, or the writes
    // would not match the size.
    _emitters.clear();
    size_t quads = 0;
    for (ParticleEmitter* e : ParticleEmitter::all()) {
        if (!e->isActiveAndEnabled() || e->destroyRequested() || e->particles().empty()) continue;
        if (!InMask(view.cullingMask, e->gameObject().layer)) continue;
        _emitters.push_back(e);
        quads += e->particles().size();
    }
    if (quads == 0) return;

    // Four corners per particle, facing the camera.
    const Vector3 right = view.rotation * Vector3::right();
    // The camera's own right and up axes span the quads, so they are parallel to the screen. They
    // are the same for all particles, so they are worked out once per view.
    const Vector3 up = view.rotation * Vector3::up();
    _particleVertices.resize(quads * 4 * 9);
    float* out = _particleVertices.data();
    for (const ParticleEmitter* e : _emitters) {
        const Color tint = e->material && e->material->HasProperty(Material::kBaseColor) ? e->material->color() : Color::white();
        for (const Particle& p : e->particles()) {
            // The fraction of its life a particle has used up, held at 1 and guarded against a
            // lifetime of zero. It stays 0 when colorOverLifetime is off, and then the size below
            // does not change with age either.
            const float life = e->colorOverLifetime && p.lifetime > 0.0f ? std::min(p.age / p.lifetime, 1.0f) : 0.0f;
            const Color c = (e->colorOverLifetime ? Color::Lerp(p.color, e->endColor, life) : p.color) * tint;
            // Half the side length, blended toward the end size: size 2 with an end multiplier of
            // 0 gives 1 at birth, 0.5 at mid-life and 0 at the end.
            const float half = p.size * 0.5f * (1.0f + (e->endSizeMultiplier - 1.0f) * life);
            static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : kCorners) {
                const Vector3 at = p.position + right * (corner[0] * half) + up * (corner[1] * half);
                *out++ = at.x;
                *out++ = at.y;
                *out++ = at.z;
                *out++ = corner[0] * 0.5f + 0.5f;
                *out++ = corner[1] * 0.5f + 0.5f;
                *out++ = c.r;
                *out++ = c.g;
                *out++ = c.b;
                *out++ = c.a;
            }
        }
    }

    GlStateCache& gl = GlStateCache::Current();
    gl.BindVertexArray(_particleVao);
    if (quads > _particleQuadCapacity) {
        // The index buffer only ever grows; the quads' corner order never changes.
        _particleQuadCapacity = std::max(quads + quads / 2, static_cast<size_t>(256));
        _particleIndices.resize(_particleQuadCapacity * 6);
        for (size_t q = 0; q < _particleQuadCapacity; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            // Clockwise on screen, as every front face here.
            const uint32_t quad[6] = {b, b + 3, b + 2, b, b + 2, b + 1};
            std::copy(quad, quad + 6, _particleIndices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        // The element buffer is reached through _particleVao, so the bind above must come before
        // this upload; with another vertex array bound the indices would go into that one's
        // buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleIndices.size() * sizeof(uint32_t)),
                     _particleIndices.data(), GL_STATIC_DRAW);
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(float));
    gl.BindArrayBuffer(_particleVbo);
    if (bytes > _particleVboCapacity) {
        _particleVboCapacity = bytes + bytes / 2;
        // Allocates room without filling it, and the call below then writes the part in use. A
        // smaller frame later reuses the same storage.
        glBufferData(GL_ARRAY_BUFFER, _particleVboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _particleVertices.data());

    GlProgramVariants::Variant* particles = _particles.Get(_particles.Key({_fogKey}));
    if (particles == nullptr) return;
    GlProgram& p = particles->program;
    const GlProgramVariants::Variant& u = *particles;
    p.Use();
    p.SetMatrix4(u[kParticleViewProjection], glm::value_ptr(view.viewProjection));
    p.SetVec3(u[kParticleCameraPosition], glm::value_ptr(ToGlm(view.position)));
    p.SetVec3(u[kParticleCameraForward], glm::value_ptr(ToGlm(view.forward)));
    p.SetVec4(u[kParticleFogColor], glm::value_ptr(RenderSettings::fogColor.vec()));
    p.SetVec4(u[kParticleFogParams], glm::value_ptr(FogParams()));
    // It stays off after this pass; DrawView turns it on again before it draws the next view's
    // meshes.
    gl.SetEnabled(GL_CULL_FACE, false);
    // One call draws the particles of all the emitters. The count comes from this view's quads and
    // not from the index buffer, which may hold more than are needed.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
}
