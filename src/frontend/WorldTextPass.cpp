/*
 * Turns the active WorldText labels into outlined, fogged quads in the world. Draw works in two
 * stages: it first culls the labels, has Layout split each into pieces measured in pixels, and
 * scales those into world-space corners in _vertices with one matching record in _quads; then
 * Upload sends all corners at once and each quad gets its own draw call. Layout takes its textures
 * from Line for text and Atlas for sprites. Init has to succeed, with a font, before Draw does
 * anything, and the GL context must be current throughout. State changes go through GlStateCache,
 * apart from the polygon offset.
 */
#include "WorldTextPass.h"
#include "GlStateCache.h"
#include "UiSpriteAtlas.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/WorldText.h"
#include "platform/scene/GameObject.h"
#include <glm/gtc/type_ptr.hpp>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
// vDepth is measured along the camera's forward axis, not as straight distance: a point 3 to the
// side and 4 ahead has depth 4, not 5. Draw culls by the same measure.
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

// The uvs run past the piece's own by the outline's width, where its texture counts as empty.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in float vDepth;
uniform sampler2D uText;
uniform vec4 uColor;
uniform vec4 uOutline;
uniform vec2 uTexel;     // one texel of the line, in uv
uniform float uRadius;   // outline width, in texels
uniform vec4 uBounds;    // the piece's own uvs (min x, min y, max x, max y); outside them is empty
uniform int uSprite;     // 1: the piece is a UI sprite in its own colours; 0: text in uColor
uniform vec4 uFogColor;
uniform vec4 uFogParams; // as the lit shader's: start, end, density, mode
out vec4 fragColor;
bool Inside(vec2 uv) { return uv.x >= uBounds.x && uv.y >= uBounds.y && uv.x <= uBounds.z && uv.y <= uBounds.w; }
// The ring is sampled at one plain level of detail: filtered anisotropically, its eight taps would cost
// a software rasteriser several times the glyph's one, and a soft outline reads as well as a sharp one.
float RingCoverage(vec2 uv, float lod) { return Inside(uv) ? textureLod(uText, uv, lod).a : 0.0; }
float FogFactor(float d) {
    int mode = int(uFogParams.w + 0.5);
    if (mode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (mode == 2) return exp(-uFogParams.z * d);
    if (mode == 3) { float k = uFogParams.z * d; return exp(-k * k); }
    return 1.0;
}
void main() {
    vec4 texel = texture(uText, vUv);
    float glyph = Inside(vUv) ? texel.a : 0.0;
    // One level above what a filter would pick along the footprint's short side: the ring is a few texels
    // wide, so half the detail draws it as well at a quarter of the texels read, and the short side keeps
    // it from smearing down the track on a label seen at a grazing angle.
    float lod = max(0.0, log2(min(length(dFdx(vUv) / uTexel), length(dFdy(vUv) / uTexel))) + 1.0);
    float ring = glyph;
    for (int i = 0; i < 8; ++i) {
        float a = 6.2831853 * float(i) / 8.0;
        ring = max(ring, RingCoverage(vUv + vec2(cos(a), sin(a)) * uRadius * uTexel, lod));
    }
    float alpha = max(glyph * uColor.a, clamp(ring * 1.5, 0.0, 1.0) * uOutline.a);
    if (alpha < 0.01) discard;
    vec3 fill = uSprite == 1 ? texel.rgb : uColor.rgb;
    vec3 rgb = mix(uOutline.rgb, fill, glyph);
    rgb = mix(uFogColor.rgb, rgb, FogFactor(max(vDepth, 0.0)));
    fragColor = vec4(rgb, alpha);
}
)";

// Packs the fog for the shader's FogFactor, with the mode in w. All zeros select mode 0, which
// returns 1 and leaves the colour alone. Linear fog from 10 to 50 gives (50 - 30) / 40 = 0.5 at
// depth 30, an even mix. A mode that is neither Linear nor Exponential is sent as 3, the squared
// falloff.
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
        // Asked for only once the extension is found, because without it the query is a GL error.
        // A driver limit of 16 yields 8, a limit of 4 yields 4.
        GLfloat limit = 0.0f;
        glGetFloatv(kMaxAnisotropyLimit, &limit);
        return std::min(kAnisotropy, limit);
    }
    return 0.0f;
}

// Layers outside 0 to 31 have no bit in the mask and count as visible; the range test also keeps
// the shift defined. Mask 5 has bits 0 and 2 set, so layer 2 passes and layer 1 does not.
bool InMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0; }

// Writes one corner in the layout Init describes to GL, position then uv. `out` is a reference and
// moves on by five floats, so successive calls fill successive corners.
void Put(float*& out, const Vector3& p, float u, float v) {
    *out++ = p.x;
    *out++ = p.y;
    *out++ = p.z;
    *out++ = u;
    *out++ = v;
}
}  // namespace

// Deletes GL objects if Init made them, so the context must still be current here unless Shutdown
// was called earlier.
WorldTextPass::~WorldTextPass() { Shutdown(); }

bool WorldTextPass::Init() {
    // Makes a repeated Init start from nothing instead of leaking the earlier objects.
    Shutdown();
    _error.clear();
    if (!_program.Build("world text", kVertex, kFragment)) {
        _error = _program.error();
        return false;
    }
    // Filled by position, so the order must match the fields of Uniforms. They all share one type,
    // and the compiler would not notice two swapped entries.
    _u = {_program.Uniform("uViewProjection"), _program.Uniform("uCameraPosition"), _program.Uniform("uCameraForward"),
          _program.Uniform("uFogColor"),       _program.Uniform("uFogParams"),      _program.Uniform("uText"),
          _program.Uniform("uColor"),          _program.Uniform("uOutline"),        _program.Uniform("uTexel"),
          _program.Uniform("uRadius"),         _program.Uniform("uBounds"),         _program.Uniform("uSprite")};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    GlStateCache& gl = GlStateCache::Current();
    gl.BindVertexArray(_vao);
    gl.BindArrayBuffer(_vbo);
    constexpr GLsizei stride = 5 * sizeof(float);
    // Each attribute pointer remembers the array buffer bound at this moment, which is why _vbo is
    // bound first. Upload can later give that buffer new storage without setting the pointers
    // again. A corner takes 20 bytes, with its uv at byte 12.
    glVertexAttribPointer(GlProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(GlProgram::kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GlProgram::kAttribPosition);
    glEnableVertexAttribArray(GlProgram::kAttribUv);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);  // part of the vertex array's state
    _anisotropy = Anisotropy();
    _fontOpen = _text.Open();
    if (!_fontOpen) _error = _text.error();
    return true;
}

void WorldTextPass::Shutdown() {
    _text.Close();
    GlStateCache& gl = GlStateCache::Current();
    if (_atlasTexture != 0) {
        glDeleteTextures(1, &_atlasTexture);
        // GL may hand out a deleted name again, so the cache is told of the deletion while the
        // variable still holds the name; it is zeroed only afterwards.
        gl.Deleted(GlStateCache::Object::Texture, _atlasTexture);
    }
    _atlasTexture = 0;
    _fontOpen = false;
    _program.Release();
    if (_vao != 0) {
        glDeleteVertexArrays(1, &_vao);
        gl.Deleted(GlStateCache::Object::VertexArray, _vao);
    }
    for (GLuint* buffer : {&_vbo, &_ibo}) {
        if (*buffer == 0) continue;
        glDeleteBuffers(1, buffer);
        gl.Deleted(GlStateCache::Object::Buffer, *buffer);
    }
    _vao = _vbo = _ibo = 0;
    // Both capacities describe storage that is now gone. Left above zero, they would let Upload
    // write into new buffers that have none after another Init.
    _vboCapacity = 0;
    _quadCapacity = 0;
}

TextTexture WorldTextPass::Line(std::string_view text) {
    // The render counter tells a fresh line from a cached one: if it moved during Render, the
    // texture is new and needs its mipmaps and filters. A cached line skips that work.
    const uint64_t before = _text.rendersSoFar();
    const TextTexture t = _text.Render(text, kPixelSize, Color::white());
    if (t.texture != 0 && _text.rendersSoFar() != before) {
        // A new line: mipmaps, so that labels far down the track stay smooth instead of shimmering.
        GlStateCache::Current().BindTexture2D(t.texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (_anisotropy > 1.0f) glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, _anisotropy);
    }
    return t;
}

// Uploads once and returns the same texture until Shutdown, so later changes to the atlas pixels
// do not show. It also sets _atlasSize, which Layout divides by, so it has to be called before
// that.
GLuint WorldTextPass::Atlas() {
    if (_atlasTexture != 0) return _atlasTexture;
    // The UI's sprites, uploaded the first time a world text shows one (the UI has painted them by then).
    const UiSpriteAtlas& atlas = UiSpriteAtlas::Shared();
    glGenTextures(1, &_atlasTexture);
    GlStateCache::Current().BindTexture2D(_atlasTexture);
    // Rows of four-byte pixels are multiples of 4 at every width. The alignment is set here
    // because it is global GL state that another upload may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _atlasSize = Vector2(static_cast<float>(atlas.width()), static_cast<float>(atlas.height()));
    return _atlasTexture;
}

bool WorldTextPass::Layout(const std::string& text) {
    // Pieces left to right, in pixels of the drawn lines: text runs on one baseline, a sprite one em
    // square sitting on it like a capital (as the UI lays them out). Spaces at either end are trimmed;
    // other tags ("<size=N>") are left out.
    RichText::Parse(text, 1.0f, _runs);
    _pieces.clear();
    const float ascent = static_cast<float>(_text.Ascent(kPixelSize));
    const float em = static_cast<float>(kPixelSize);
    float x = 0.0f;
    for (size_t i = 0; i < _runs.size(); ++i) {
        const TextRun& run = _runs[i];
        Piece p;
        if (run.kind == TextRun::Kind::Sprite) {
            p.texture = Atlas();
            const Rect uv = UiSpriteAtlas::Shared().UvOf(run.sprite);
            p.uvMin = Vector2(uv.x, uv.y);
            p.uvMax = Vector2(uv.xMax(), uv.yMax());
            p.texel = Vector2(1.0f / _atlasSize.x, 1.0f / _atlasSize.y);
            p.sprite = true;
            p.width = em;
            // Puts 0.83 of the sprite above the baseline and the rest below. With an em of 64 and
            // an ascent of 60, top is 60 - 53.12 = 6.88 and bottom is 70.88. A short ascent makes
            // top negative, which Draw allows for in the label's box.
            p.top = ascent - 0.83f * em;  // from the line's top, down
            p.bottom = p.top + em;
        } else if (run.kind == TextRun::Kind::Text) {
            std::string_view piece = run.text;
            // find_first_not_of gives npos for a run of nothing but spaces; the min turns that
            // into the full length, so the run becomes empty and is dropped below. Only the first
            // run's front and the last run's back are trimmed, so spaces beside a sprite in the
            // middle keep their width.
            if (i == 0) piece.remove_prefix(std::min(piece.find_first_not_of(' '), piece.size()));
            if (i + 1 == _runs.size()) {
                while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
            }
            if (piece.empty()) continue;
            const TextTexture t = Line(piece);
            // A run without a usable texture leaves no piece and takes no width, so what follows
            // moves up to close the gap.
            if (t.texture == 0 || t.height <= 0) continue;
            p.texture = t.texture;
            p.uvMin = Vector2(0.0f, 1.0f);  // texture rows run top-down
            p.uvMax = Vector2(1.0f, 0.0f);
            p.texel = Vector2(1.0f / static_cast<float>(t.width), 1.0f / static_cast<float>(t.height));
            p.width = static_cast<float>(t.width);
            p.top = 0.0f;
            p.bottom = static_cast<float>(t.height);
        } else {
            continue;
        }
        p.x = x;
        x += p.width;
        _pieces.push_back(p);
    }
    return !_pieces.empty();
}

// Gathers every label before touching the GL drawing state, so the vertex buffer is filled once
// per call. Labels are drawn in the order WorldText::all() gives them.
int WorldTextPass::Draw(const View& view) {
    _drawn = 0;
    if (_program.id() == 0 || !_fontOpen || WorldText::all().empty()) return 0;
    _text.BeginFrame();
    _quads.clear();
    _vertices.clear();
    const Vector3 camRight = view.rotation * Vector3::right();
    const Vector3 camUp = view.rotation * Vector3::up();
    const Vector3 camForward = view.rotation * Vector3::forward();
    const float radius = kOutlineShare * static_cast<float>(kPixelSize);  // the outline, in pixels
    for (const WorldText* w : WorldText::all()) {
        if (w->text.empty() || w->size <= 0.0f || !w->isActiveAndEnabled() || w->destroyRequested()) continue;
        if (!InMask(view.cullingMask, w->gameObject().layer)) continue;
        const glm::mat4& m = w->transform().localToWorldMatrix();
        const Vector3 at = Vector3(glm::vec3(m[3]));
        // Tests only the label's centre, along the view direction. Labels off to the side pass,
        // are left to GL to clip, and still count in _drawn.
        const float depth = Vector3::Dot(at - view.position, camForward);
        if (depth <= 0.0f || depth > view.farPlane) continue;
        if (!Layout(w->text)) continue;

        // The label's box in pixels, centred on the object: `size` is the height of a text line.
        float top = 0.0f, bottom = 0.0f, lineHeight = 0.0f;
        // top and bottom start at 0 and widen to take in sprites that reach past the line. Sprites
        // stay out of lineHeight, so adding one does not change the scale of the text.
        for (const Piece& p : _pieces) {
            top = std::min(top, p.top);
            bottom = std::max(bottom, p.bottom);
            if (!p.sprite) lineHeight = std::max(lineHeight, p.bottom - p.top);
        }
        if (lineHeight <= 0.0f) lineHeight = static_cast<float>(std::max(_text.LineHeight(kPixelSize), 1));  // sprites only
        const float width = _pieces.back().x + _pieces.back().width;
        const float perPixel = w->size / lineHeight;
        Vector3 right, down;
        // A billboard takes the camera's axes and only the length of the object's y axis as its
        // scale, the same in both directions. A fixed label uses the object's x and y axes, each
        // with its own scale. `down` is negated because pieces are measured from the top of the
        // line.
        if (w->facing == WorldTextFacing::Billboard) {
            const float scale = glm::length(glm::vec3(m[1])) * perPixel;
            right = camRight * scale;
            down = camUp * -scale;
        } else {
            right = Vector3(glm::vec3(m[0])) * perPixel;
            down = Vector3(glm::vec3(m[1])) * -perPixel;
        }
        // The world point of pixel (0, 0) in the layout. For a box 160 wide running from 0 to 80,
        // it lies 80 pixels left of the object and 40 above it.
        const Vector3 origin = at - right * (0.5f * width) - down * (0.5f * (top + bottom));
        for (const Piece& p : _pieces) {
            // Each piece's quad is grown by the outline's width all round; its uvs run past the piece's
            // own by as much, where the shader counts the texture as empty.
            const float du = radius * p.texel.x * (p.uvMax.x >= p.uvMin.x ? 1.0f : -1.0f);
            // The sign follows the direction in which v runs. Text has v = 1 at the bottom and 0
            // at the top, so dv is negative: with a radius of 4.48 and a height of 80 it is
            // -0.056, and the grown quad runs from 1.056 down to -0.056.
            const float dv = radius * p.texel.y * (p.uvMax.y >= p.uvMin.y ? 1.0f : -1.0f);
            const Vector3 left = origin + right * (p.x - radius);
            const Vector3 across = right * (p.width + 2.0f * radius);
            const Vector3 upper = down * (p.top - radius);
            const Vector3 lower = down * (p.bottom + radius);
            _vertices.resize(_vertices.size() + 20);
            // Taken after the resize, which may move the storage. The 20 floats are four corners
            // of five.
            float* out = _vertices.data() + _vertices.size() - 20;
            // Lower left, lower right, upper right, upper left: the order Upload's index pattern
            // relies on.
            Put(out, left + lower, p.uvMin.x - du, p.uvMin.y - dv);
            Put(out, left + across + lower, p.uvMax.x + du, p.uvMin.y - dv);
            Put(out, left + across + upper, p.uvMax.x + du, p.uvMax.y + dv);
            Put(out, left + upper, p.uvMin.x - du, p.uvMax.y + dv);
            Quad q;
            q.texture = p.texture;
            // The shader's Inside test needs the lower value first, and a text's v runs the other
            // way, so the bounds are sorted here.
            q.uvMin = Vector2(std::min(p.uvMin.x, p.uvMax.x), std::min(p.uvMin.y, p.uvMax.y));
            q.uvMax = Vector2(std::max(p.uvMin.x, p.uvMax.x), std::max(p.uvMin.y, p.uvMax.y));
            q.texel = p.texel;
            q.sprite = p.sprite;
            q.color = w->color;
            q.outline = w->outlineColor;
            q.fixed = w->facing == WorldTextFacing::Fixed;
            _quads.push_back(q);
        }
        ++_drawn;
    }
    if (_quads.empty()) return 0;
    // Also leaves _vao bound with its index buffer, which the draw calls below depend on.
    Upload(_quads.size());

    _program.Use();
    _program.SetMatrix4(_u.viewProjection, glm::value_ptr(view.viewProjection));
    _program.Set(_u.cameraPosition, view.position.x, view.position.y, view.position.z);
    _program.Set(_u.cameraForward, camForward.x, camForward.y, camForward.z);
    _program.SetVec4(_u.fogColor, glm::value_ptr(RenderSettings::fogColor.vec()));
    _program.SetVec4(_u.fogParams, glm::value_ptr(FogParams()));
    _program.Set(_u.text, 0);
    _program.Set(_u.radius, kOutlineShare * static_cast<float>(kPixelSize));
    GlStateCache& gl = GlStateCache::Current();
    gl.ActiveTexture(0);
    gl.SetEnabled(GL_DEPTH_TEST, true);
    gl.DepthFunc(GL_LEQUAL);
    // Blended quads write no depth, so their soft edges cannot hide what is drawn later. Depth
    // writes, culling and blending are left as set here when Draw returns; the next pass has to
    // set what it needs.
    gl.DepthMask(false);
    gl.SetEnabled(GL_CULL_FACE, false);  // a fixed label seen from behind still shows, mirrored
    gl.SetEnabled(GL_BLEND, true);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The polygon offset is this pass's alone: on for the labels lying on a surface, off again at the end.
    glPolygonOffset(-1.0f, -4.0f);
    bool offset = false;
    int calls = 0;
    for (size_t i = 0; i < _quads.size(); ++i) {
        const Quad& q = _quads[i];
        // Switches only where neighbouring quads differ: two fixed ones followed by a billboard
        // cost one enable and one disable.
        if (q.fixed != offset) {
            offset = q.fixed;
            if (offset) {
                glEnable(GL_POLYGON_OFFSET_FILL);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        gl.BindTexture2D(q.texture);
        _program.Set(_u.color, q.color.r, q.color.g, q.color.b, q.color.a);
        _program.Set(_u.outline, q.outline.r, q.outline.g, q.outline.b, q.outline.a);
        _program.Set(_u.texel, q.texel.x, q.texel.y);
        _program.Set(_u.bounds, q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y);
        _program.Set(_u.sprite, q.sprite ? 1 : 0);
        // The last argument is a byte offset into the index buffer: quad 3 starts at 3 * 6 * 4 =
        // 72. Texture, colours and bounds vary per quad, hence a call for each.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(i * 6 * sizeof(uint32_t)));
        ++calls;
    }
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

// Expects _vertices to hold four corners for each of the `quads`, in the same order as _quads.
void WorldTextPass::Upload(size_t quads) {
    GlStateCache& gl = GlStateCache::Current();
    gl.BindVertexArray(_vao);  // the index buffer is bound only with its own vertex array current
    // Growth leaves half as much again, with a floor of 64: 10 quads reserve 64, and 100 reserve
    // 150. The contents depend only on the capacity, so frames that fit reuse the indices as they
    // are.
    if (quads > _quadCapacity) {
        // The index buffer only grows; every quad's corners come in the same order.
        _quadCapacity = std::max(quads + quads / 2, static_cast<size_t>(64));
        _indices.resize(_quadCapacity * 6);
        for (size_t q = 0; q < _quadCapacity; ++q) {
            const uint32_t b = static_cast<uint32_t>(q * 4);
            // Two triangles sharing the diagonal from lower left to upper right. Quad 2 starts at
            // corner 8 and gets 8, 9, 10 and 8, 10, 11.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, _indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(uint32_t)), _indices.data(),
                     GL_STATIC_DRAW);
    }
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(_vertices.size() * sizeof(float));
    gl.BindArrayBuffer(_vbo);
    // Ten quads take 800 bytes and reserve 1200, so storage is next replaced above fifteen. The
    // null pointer only reserves space; the call below fills the front of it, and older data
    // beyond that is not drawn.
    if (bytes > _vboCapacity) {
        _vboCapacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, _vboCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());
}
