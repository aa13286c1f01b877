/*
 * Turns the scene's blob shadows into one batch of ground-hugging quads and draws them together.
 * Draw first works on the CPU: it filters the shadows, finds or reuses the ground under each and
 * appends four vertices per disc to a staging vector. Only when at least one disc is left does it
 * touch GL, growing the buffers if needed, uploading and issuing the draw. Init must have
 * succeeded before Draw, and Release returns the pass to a state from which Init can start again.
 */
#include "BlobShadowPass.h"
#include "GlStateCache.h"
#include "WorldQuadShader.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>

namespace {

// A soft disc: full strength in the middle third, falling to nothing at the rim; fog thins it with
// distance the way it fades the ground under it.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform vec4 uFogColor;
uniform vec4 uFogParams;
out vec4 fragColor;
float FogFactor(float d) {
    int mode = int(uFogParams.w + 0.5);
    if (mode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-uFogParams.z * d);
    if (mode == 3) { float k = uFogParams.z * d; return exp(-k * k); }
    return 1.0;
}
void main() {
    float r = length(vUv);
    if (r >= 1.0) discard;
    float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, r)) * FogFactor(max(vDepth, 0.0));
    fragColor = vec4(vColor.rgb, a);
}
)";

// Two unit vectors across a surface of normal `n`.
void Tangents(const Vector3& n, Vector3& a, Vector3& b) {
    // The reference axis must not be nearly parallel to the normal, or the cross product shrinks
    // towards zero and cannot be normalized. For a normal of (0, 1, 0) the reference is z, giving
    // a = (1, 0, 0) and b = (0, 0, 1). The second vector needs no normalizing, as a and n are
    // perpendicular unit vectors.
    const Vector3 ref = std::abs(n.z) < 0.9f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(1.0f, 0.0f, 0.0f);
    a = Vector3::Cross(n, ref).normalized();
    b = Vector3::Cross(a, n);
}
}  // namespace

BlobShadowPass::~BlobShadowPass() { Release(); }

// Can be called again, since it drops the old objects first. On a failed build no vertex array or
// buffer is created; `error` may be null.
bool BlobShadowPass::Init(std::string* error) {
    Release();
    if (!_program.Build("shadows", kWorldQuadVertex, kFragment)) {
        if (error != nullptr) *error = _program.error();
        return false;
    }
    _uViewProjection = _program.Uniform("uViewProjection");
    _uFogColor = _program.Uniform("uFogColor");
    _uFogParams = _program.Uniform("uFogParams");
    _uCameraPosition = _program.Uniform("uCameraPosition");
    _uCameraForward = _program.Uniform("uCameraForward");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    GlStateCache& gl = GlStateCache::Current();
    // The attribute pointers below are recorded in the bound vertex array, and each remembers the
    // array buffer bound at that moment, so both binds come first.
    gl.BindVertexArray(_vao);
    gl.BindArrayBuffer(_vbo);
    // That makes 36 bytes a vertex, with the uv at byte 12 and the colour at byte 20. Draw must
    // append its floats in this same order.
    constexpr GLsizei stride = 9 * sizeof(float);  // position 3, disc uv 2, colour 4
    glVertexAttribPointer(GlProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(GlProgram::kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(GlProgram::kAttribColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(GlProgram::kAttribPosition);
    glEnableVertexAttribArray(GlProgram::kAttribUv);
    glEnableVertexAttribArray(GlProgram::kAttribColor);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);  // part of the vertex array's state
    return true;
}

void BlobShadowPass::Release() {
    _program.Release();
    GlStateCache& gl = GlStateCache::Current();
    if (_vao != 0) glDeleteVertexArrays(1, &_vao);
    gl.Deleted(GlStateCache::Object::VertexArray, _vao);
    for (GLuint* buffer : {&_vbo, &_ibo}) {
        if (*buffer != 0) glDeleteBuffers(1, buffer);
        gl.Deleted(GlStateCache::Object::Buffer, *buffer);
    }
    _vao = _vbo = _ibo = 0;
    // The capacities describe storage in the deleted buffers. Left as they were, Draw after a new
    // Init would skip allocating and write into buffers without storage.
    _vboCapacity = 0;
    _quadCapacity = 0;
}

int BlobShadowPass::Draw(const ViewInfo& view) {
    _drawn = 0;
    _vertices.clear();
    PhysicsWorld& physics = PhysicsWorld::Get();
    const bool sync = physics.autoSyncTransforms;
    physics.autoSyncTransforms = false;  // look at the world as the last step left it; push nothing into it
    // Only linear fog (mode 1) has a distance at which the shader's factor reaches 0, so only
    // there can farther discs be dropped. In the other modes the limit is too large to matter.
    const float fogEnd = view.fogParams.w > 0.5f && view.fogParams.w < 1.5f ? view.fogParams.y : 1e9f;
    // The product of the sines stays within -1 and 1, so the factor moves between 0.7 and 1.
    // Unscaled time keeps it moving while the game is paused.
    const float flicker = 0.85f + 0.15f * std::sin(Time::unscaledTime() * 23.0f) * std::sin(Time::unscaledTime() * 7.3f);
    for (BlobShadow* s : BlobShadow::all()) {
        // The cheap tests come first and the ray last. Without ground layers there is nothing for
        // a ray to hit.
        if (s->groundLayers == 0 || !s->isActiveAndEnabled() || s->destroyRequested()) continue;
        const int layer = s->gameObject().layer;
        // The range test keeps the shift defined; a layer outside 0 to 31 has no bit in the mask
        // and is not culled.
        if (layer >= 0 && layer < 32 && ((static_cast<unsigned>(view.cullingMask) >> layer) & 1u) == 0) continue;
        float strength = s->opacity;
        if (s->glowOf) {
            const ParticleEmitter& e = *s->glowOf;
            if (e.particleCount() == 0 || e.maxParticles <= 0 || !e.isActiveAndEnabled()) continue;
            // Full strength is reached at half the particle limit: 25 of 100 give 0.5, and 50 or
            // more give 1, before the flicker.
            strength *= std::min(1.0f, 2.0f * static_cast<float>(e.particleCount()) / static_cast<float>(e.maxParticles)) * flicker;
        }
        const Transform& t = s->transform();
        const Vector3 center = t.TransformPoint(s->offset);
        // Distance along the view direction, measured at the centre: a shadow centred behind the
        // camera is dropped whole.
        const float depth = Vector3::Dot(center - view.position, view.forward);
        if (depth < 0.0f || depth > fogEnd) continue;

        BlobShadow::Ground& g = s->ground;
        const float dx = center.x - g.from.x, dz = center.z - g.from.z;
        // Only x and z are compared, so rising or falling keeps the remembered ground. `from`
        // changes only with a new ray, so slow steps add up: after 0.03 and another 0.03 units the
        // same way, the 0.05 limit is passed. A miss is remembered like a hit.
        if (!g.valid || dx * dx + dz * dz > kRecastDistance * kRecastDistance) {
            RaycastHit hit;
            g.from = center;
            g.valid = true;
            // Starts one unit above the centre, so ground slightly above the centre is still
            // found; the height test below accepts the same one unit.
            g.hit = Physics::Raycast(center + Vector3::up(), Vector3::down(), kRayReach, s->groundLayers, hit);
            if (g.hit) {
                g.point = hit.point;
                // Normals more than about 78 degrees from upright are replaced by straight up, so
                // the disc does not stand on edge against a wall.
                g.normal = hit.normal.y > 0.2f ? hit.normal : Vector3::up();
            }
        }
        if (!g.hit) continue;
        const float height = center.y - g.point.y;
        if (height > s->fadeHeight || height < -1.0f) continue;
        // With a fade height of 4 and the object 1 above the ground, rise is 0.25: strength is
        // multiplied by 0.75 and the radius by 0.875. A centre below the ground counts as rise 0.
        const float rise = std::clamp(height / s->fadeHeight, 0.0f, 1.0f);
        strength *= 1.0f - rise;
        if (strength <= 0.01f) continue;
        // A mirrored object has a negative scale, which must not turn the radius negative.
        const float scale = s->scalesWithObject ? std::abs(t.lossyScale().x) : 1.0f;
        const float radius = s->radius * scale * (1.0f - 0.5f * rise);

        Vector3 a, b;
        Tangents(g.normal, a, b);
        // Only the height comes from the remembered hit. Taking x and z from the object lets the
        // disc follow it smoothly between rays.
        const Vector3 onGround{center.x, g.point.y, center.z};
        const Vector3 middle = onGround + g.normal * kLift;
        // The corners serve as disc uv too: the rim lies at length 1, and the quad's corners, at
        // about 1.41, are discarded by the shader. They run round the quad, as the index pattern
        // expects.
        static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : kCorners) {
            const Vector3 at = middle + a * (corner[0] * radius) + b * (corner[1] * radius);
            _vertices.insert(_vertices.end(), {at.x, at.y, at.z, corner[0], corner[1], s->color.r, s->color.g, s->color.b,
                                               std::min(strength, 1.0f)});
        }
        ++_drawn;
    }
    // Each path through the loop ends here, before the early return, so the physics world gets its
    // setting back even when nothing is drawn.
    physics.autoSyncTransforms = sync;
    if (_drawn == 0) return 0;

    GlStateCache& gl = GlStateCache::Current();
    // The index buffer binding belongs to the vertex array, so this must come before the index
    // upload below.
    gl.BindVertexArray(_vao);
    const size_t quads = static_cast<size_t>(_drawn);
    // The indices depend only on a quad's number, so they are rewritten only when more quads are
    // needed than ever before. The room grows by half with a floor of 128: 200 quads make room for
    // 300.
    if (quads > _quadCapacity) {
        _quadCapacity = std::max(quads + quads / 2, static_cast<size_t>(128));
        _indices.resize(_quadCapacity * 6);
        for (size_t q = 0; q < _quadCapacity; ++q) {
            const uint32_t base = static_cast<uint32_t>(q * 4);
            // Two triangles sharing a diagonal; the second quad gets 4, 5, 6 and 4, 6, 7.
            const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            std::copy(quad, quad + 6, _indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_vertices.size() * sizeof(float));
    gl.BindArrayBuffer(_vbo);
    if (bytes > _vboCapacity) {
        _vboCapacity = bytes + bytes / 2;
        // Reserves storage without filling it; the upload after it writes just the part in use.
        glBufferData(GL_ARRAY_BUFFER, _vboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());

    _program.Use();
    _program.SetMatrix4(_uViewProjection, glm::value_ptr(view.viewProjection));
    _program.Set(_uCameraPosition, view.position.x, view.position.y, view.position.z);
    _program.Set(_uCameraForward, view.forward.x, view.forward.y, view.forward.z);
    _program.SetVec4(_uFogColor, glm::value_ptr(view.fogColor));
    _program.SetVec4(_uFogParams, glm::value_ptr(view.fogParams));
    // Discs lie flat, seen from above or below alike; they darken what is drawn and write no depth (the
    // renderer's transparent state: blending on, depth test on, depth writes off). The polygon offset
    // keeps them off the ground they lie on; it is this pass's own state, switched off again at its end.
    gl.SetEnabled(GL_CULL_FACE, false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling is switched on whatever it was before, so code that runs after this pass finds it
    // enabled.
    gl.SetEnabled(GL_CULL_FACE, true);
    return 1;
}

std::string BlobShadowPass::VerifyUniforms() const { return _program.VerifyUniforms(); }
