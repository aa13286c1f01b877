#include "WorldTextPass.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldText.h"
#include "platform/scene/GameObject.h"
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
const char* kVertex = R"(#version 300 es
in vec3 aPosition;
in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec2 vUv;
out float vDepth;
void main() {
    vUv = aUv;
    vDepth = dot(aPosition - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The uvs run past [0, 1] by the outline's width, where the line's texture counts as empty.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in float vDepth;
uniform sampler2D uText;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform vec2 uTexel;     // one texel of the line, in uv
uniform float uRadius;   // outline width, in texels
uniform vec4 uFogColor;
uniform vec4 uFogParams; // as the lit shader's: start, end, density, mode
out vec4 fragColor;
float Coverage(vec2 uv) {
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return 0.0;
    return texture(uText, uv).a;
}
float FogFactor(float d) {
    int mode = int(uFogParams.w + 0.5);
    if (mode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-uFogParams.z * d);
    if (mode == 3) { float k = uFogParams.z * d; return exp(-k * k); }
    return 1.0;
}
void main() {
    float glyph = Coverage(vUv);
    float ring = glyph;
    for (int i = 0; i < 16; ++i) {
        float a = 6.2831853 * float(i) / 16.0;
        vec2 d = vec2(cos(a), sin(a)) * uRadius * uTexel;
        ring = max(ring, max(Coverage(vUv + d), Coverage(vUv + 0.5 * d)));
    }
    float alpha = max(glyph * uColor.a, clamp(ring * 1.5, 0.0, 1.0) * uOutline.a);
    if (alpha < 0.01) discard;
    vec3 rgb = mix(uOutline.rgb, uColor.rgb, glyph);
    rgb = mix(uFogColor.rgb, rgb, FogFactor(max(vDepth, 0.0)));
    fragColor = vec4(rgb, alpha);
}
)";

glm::vec4 FogParams() {
    if (!RenderSettings::fog) return {0.0f, 0.0f, 0.0f, 0.0f};
    const float mode = RenderSettings::fogMode == FogMode::Linear ? 1.0f : RenderSettings::fogMode == FogMode::Exponential ? 2.0f : 3.0f;
    return {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity, mode};
}

constexpr GLenum kMaxAnisotropy = 0x84FE;         // GL_TEXTURE_MAX_ANISOTROPY_EXT
constexpr GLenum kMaxAnisotropyLimit = 0x84FF;    // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
constexpr float kAnisotropy = 8.0f;               // tile labels are seen at a grazing angle

// The anisotropy a texture may ask for, or 0 where the driver has no anisotropic filtering.
float Anisotropy() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name == nullptr || std::string_view(name) != "GL_EXT_texture_filter_anisotropic") continue;
        GLfloat limit = 0.0f;
        glGetFloatv(kMaxAnisotropyLimit, &limit);
        return std::min(kAnisotropy, limit);
    }
    return 0.0f;
}

bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0; }

void Put(float*& out, const Vector3& p, float u, float v) {
    *out++ = p.x;
    *out++ = p.y;
    *out++ = p.z;
    *out++ = u;
    *out++ = v;
}
}  // namespace

WorldTextPass::~WorldTextPass() { Shutdown(); }

bool WorldTextPass::Init() {
    Shutdown();
    _error.clear();
    if (!_program.Build("world text", kVertex, kFragment)) {
        _error = _program.error();
        return false;
    }
    _u = {_program.Uniform("uViewProjection"), _program.Uniform("uCameraPosition"), _program.Uniform("uCameraForward"),
          _program.Uniform("uFogColor"),       _program.Uniform("uFogParams"),      _program.Uniform("uText"),
          _program.Uniform("uColor"),          _program.Uniform("uOutline"),        _program.Uniform("uTexel"),
          _program.Uniform("uRadius")};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    constexpr GLsizei stride = 5 * sizeof(float);
    glVertexAttribPointer(GlProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(GlProgram::kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GlProgram::kAttribPosition);
    glEnableVertexAttribArray(GlProgram::kAttribUv);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _anisotropy = Anisotropy();
    _fontOpen = _text.Open();
    if (!_fontOpen) _error = _text.error();
    return true;
}

void WorldTextPass::Shutdown() {
    _text.Close();
    _fontOpen = false;
    _program.Release();
    if (_vao != 0) glDeleteVertexArrays(1, &_vao);
    if (_vbo != 0) glDeleteBuffers(1, &_vbo);
    if (_ibo != 0) glDeleteBuffers(1, &_ibo);
    _vao = _vbo = _ibo = 0;
    _vboCapacity = 0;
    _quadCapacity = 0;
}

TextTexture WorldTextPass::Line(const std::string& text) {
    RichText::Parse(text, 1.0f, _runs);
    _plain.clear();
    for (const TextRun& run : _runs) {
        if (run.kind == TextRun::Kind::Text) _plain.append(run.text);
    }
    // The space a dropped tag leaves at an end ("+50 <sprite=0>").
    while (!_plain.empty() && _plain.back() == ' ') _plain.pop_back();
    const size_t lead = std::min(_plain.find_first_not_of(' '), _plain.size());
    const std::string_view line = std::string_view(_plain).substr(lead);
    if (line.empty()) return {};
    const uint64_t before = _text.rendersSoFar();
    const TextTexture t = _text.Render(line, kPixelSize, Color::white());
    if (t.texture != 0 && _text.rendersSoFar() != before) {
        // A new line: mipmaps, so that labels far down the track stay smooth instead of shimmering.
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (_anisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, _anisotropy);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return t;
}

int WorldTextPass::Draw(const View& view) {
    _drawn = 0;
    if (_program.id() == 0 || !_fontOpen || WorldText::all().empty()) return 0;
    _text.BeginFrame();
    _quads.clear();
    _vertices.clear();
    const Vector3 camRight = view.rotation * Vector3::right();
    const Vector3 camUp = view.rotation * Vector3::up();
    const Vector3 camForward = view.rotation * Vector3::forward();
    for (const WorldText* w : WorldText::all()) {
        if (w->text.empty() || w->size <= 0.0f || !w->isActiveAndEnabled() || w->destroyRequested()) continue;
        if (!InMask(view.cullingMask, w->gameObject().layer)) continue;
        const glm::mat4& m = w->transform().localToWorldMatrix();
        const Vector3 at = Vector3(glm::vec3(m[3]));
        const float depth = Vector3::Dot(at - view.position, camForward);
        if (depth <= 0.0f || depth > view.farPlane) continue;
        const TextTexture t = Line(w->text);
        if (t.texture == 0 || t.height <= 0) continue;

        // The quad is the line plus the outline's width all round; uvs run past [0, 1] by as much.
        const float radius = kOutlineShare * static_cast<float>(kPixelSize);
        const float halfW = 0.5f * static_cast<float>(t.width) + radius;
        const float halfH = 0.5f * static_cast<float>(t.height) + radius;
        const float perPixel = w->size / static_cast<float>(t.height);
        const float u0 = -radius / static_cast<float>(t.width), u1 = 1.0f - u0;
        const float v0 = -radius / static_cast<float>(t.height), v1 = 1.0f - v0;  // v 0 is the top row
        Vector3 right, up;
        if (w->facing == WorldTextFacing::Billboard) {
            const float scale = glm::length(glm::vec3(m[1]));
            right = camRight * (halfW * perPixel * scale);
            up = camUp * (halfH * perPixel * scale);
        } else {
            right = Vector3(glm::vec3(m[0])) * (halfW * perPixel);
            up = Vector3(glm::vec3(m[1])) * (halfH * perPixel);
        }
        _vertices.resize(_vertices.size() + 20);
        float* out = _vertices.data() + _vertices.size() - 20;
        Put(out, at - right - up, u0, v1);
        Put(out, at + right - up, u1, v1);
        Put(out, at + right + up, u1, v0);
        Put(out, at - right + up, u0, v0);
        Quad q;
        q.texture = t.texture;
        q.texelX = 1.0f / static_cast<float>(t.width);
        q.texelY = 1.0f / static_cast<float>(t.height);
        q.color = w->color;
        q.outline = w->outlineColor;
        q.fixed = w->facing == WorldTextFacing::Fixed;
        _quads.push_back(q);
    }
    if (_quads.empty()) return 0;
    Upload(_quads.size());

    _program.Use();
    glUniformMatrix4fv(_u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(_u.cameraPosition, view.position.x, view.position.y, view.position.z);
    glUniform3f(_u.cameraForward, camForward.x, camForward.y, camForward.z);
    glUniform4fv(_u.fogColor, 1, glm::value_ptr(RenderSettings::fogColor.vec()));
    glUniform4fv(_u.fogParams, 1, glm::value_ptr(FogParams()));
    glUniform1i(_u.text, 0);
    glUniform1f(_u.radius, kOutlineShare * static_cast<float>(kPixelSize));
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // a fixed label seen from behind still shows, mirrored
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonOffset(-1.0f, -4.0f);
    int calls = 0;
    for (size_t i = 0; i < _quads.size(); ++i) {
        const Quad& q = _quads[i];
        if (q.fixed) {
            glEnable(GL_POLYGON_OFFSET_FILL);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glBindTexture(GL_TEXTURE_2D, q.texture);
        glUniform4f(_u.color, q.color.r, q.color.g, q.color.b, q.color.a);
        glUniform4f(_u.outline, q.outline.r, q.outline.g, q.outline.b, q.outline.a);
        glUniform2f(_u.texel, q.texelX, q.texelY);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(i * 6 * sizeof(uint32_t)));
        ++calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _drawn = static_cast<int>(_quads.size());
    return calls;
}

void WorldTextPass::Upload(size_t quads) {
    glBindVertexArray(_vao);
    if (quads > _quadCapacity) {
        // The index buffer only grows; every quad's corners come in the same order.
        _quadCapacity = std::max(quads + quads / 2, static_cast<size_t>(64));
        _indices.resize(_quadCapacity * 6);
        for (size_t q = 0; q < _quadCapacity; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, _indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_vertices.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (bytes > _vboCapacity) {
        _vboCapacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, _vboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());
}
