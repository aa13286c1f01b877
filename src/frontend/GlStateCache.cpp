/*
 * Puts a filter in front of the GL state calls. Each setter compares the wanted value with the
 * remembered one through Change and returns early when that value is known and equal; otherwise it
 * lets Check query GL, makes the call, then stores the value and marks it known. That order
 * matters, because Check has to see GL as it was before the call. Forget and Deleted withdraw
 * knowledge by clearing the known flags, which forces the next matching call through. Verify goes
 * the other way and compares each known value with what GL reports.
 */
#include "GlStateCache.h"
#include <fmt/format.h>
#include <cstring>

namespace {
// Only for states that hold a single value: GL writes as many integers as the state has, so a
// rectangle queried here would overrun v. Those go through SameInts.
GLint Integer(GLenum what) {
    GLint v = 0;
    glGetIntegerv(what, &v);
    return v;
}

// The wanted pointer must address four integers, since the comparison covers the whole of v.
bool SameInts(GLenum what, const GLint* wanted) {
    GLint v[4] = {};
    glGetIntegerv(what, v);
    return std::memcmp(v, wanted, sizeof v) == 0;
}
}  // namespace

GlStateCache& GlStateCache::Current() {
    static GlStateCache cache;
    return cache;
}

// Resets by assigning a freshly constructed cache, so a newly added state field is forgotten
// without a change here. Anything that must survive, such as the counters and the checking switch,
// has to be copied back by hand.
void GlStateCache::Forget() {
    const GlStateCache counts = *this;
    *this = GlStateCache();
    _calls = counts._calls;  // the counts run on across contexts
    _skipped = counts._skipped;
    _uniformCalls = counts._uniformCalls;
    _uniformsSkipped = counts._uniformsSkipped;
    _redundant = counts._redundant;
    _checking = counts._checking;
}

// True when the call must reach GL; counts either way.
bool GlStateCache::Change(bool known, bool same) {
    // Equality alone is not enough, because the fields start out with plausible values. With
    // _program still 0 and unknown, UseProgram(0) has to reach GL; after that, a second
    // UseProgram(0) is counted as skipped.
    if (known && same) {
        ++_skipped;
        return false;
    }
    ++_calls;
    return true;
}

// The index selects the slot in _enabled and _enabledKnown, and Verify lists the capabilities in
// the same order. A new capability needs a case here, an entry in both of Verify's arrays and a
// larger kCapabilities.
int GlStateCache::CapabilityIndex(GLenum capability) {
    switch (capability) {
    case GL_BLEND: return 0;
    case GL_DEPTH_TEST: return 1;
    case GL_CULL_FACE: return 2;
    case GL_SCISSOR_TEST: return 3;
    default: return -1;
    }
}

void GlStateCache::UseProgram(GLuint program) {
    if (!Change(_programKnown, _program == program)) return;
    // Has to come before glUseProgram: afterwards GL would report the wanted program every time
    // and each call would count as redundant. The other setters keep the same order.
    Check([&] { return Integer(GL_CURRENT_PROGRAM) == static_cast<GLint>(program); });
    glUseProgram(program);
    _program = program;
    _programKnown = true;
}

void GlStateCache::BindVertexArray(GLuint vao) {
    if (!Change(_vaoKnown, _vao == vao)) return;
    Check([&] { return Integer(GL_VERTEX_ARRAY_BINDING) == static_cast<GLint>(vao); });
    glBindVertexArray(vao);
    _vao = vao;
    _vaoKnown = true;
}

// Covers GL_ARRAY_BUFFER only. The element array binding belongs to the bound vertex array, so it
// changes with BindVertexArray and cannot be remembered as one context-wide value.
void GlStateCache::BindArrayBuffer(GLuint buffer) {
    if (!Change(_arrayBufferKnown, _arrayBuffer == buffer)) return;
    Check([&] { return Integer(GL_ARRAY_BUFFER_BINDING) == static_cast<GLint>(buffer); });
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    _arrayBuffer = buffer;
    _arrayBufferKnown = true;
}

void GlStateCache::ActiveTexture(int unit) {
    // An out-of-range unit is ignored without being counted, and the previous unit stays active.
    // This keeps _unit a valid index for the texture arrays.
    if (unit < 0 || unit >= kTextureUnits) return;
    if (!Change(_unitKnown, _unit == unit)) return;
    Check([&] { return Integer(GL_ACTIVE_TEXTURE) == static_cast<GLint>(GL_TEXTURE0 + unit); });
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    _unit = unit;
    _unitKnown = true;
}

void GlStateCache::BindTexture2D(GLuint texture) {
    // Which unit GL binds on must be known, or the remembered binding would land on the wrong unit.
    if (!_unitKnown) ActiveTexture(0);
    // Bindings are remembered per unit. If texture 7 is bound on unit 0 and unit 1 then becomes
    // active, binding 7 again still reaches GL, because unit 1 has its own entry.
    if (!Change(_texturesKnown[_unit], _textures[_unit] == texture)) return;
    Check([&] { return Integer(GL_TEXTURE_BINDING_2D) == static_cast<GLint>(texture); });
    glBindTexture(GL_TEXTURE_2D, texture);
    _textures[_unit] = texture;
    _texturesKnown[_unit] = true;
}

void GlStateCache::SetEnabled(GLenum capability, bool on) {
    const int i = CapabilityIndex(capability);
    if (i < 0) {
        // Not one the cache keeps: straight through.
        ++_calls;
        on ? glEnable(capability) : glDisable(capability);
        return;
    }
    if (!Change(_enabledKnown[i], _enabled[i] == on)) return;
    Check([&] { return (glIsEnabled(capability) == GL_TRUE) == on; });
    on ? glEnable(capability) : glDisable(capability);
    _enabled[i] = on;
    _enabledKnown[i] = true;
}

void GlStateCache::DepthMask(bool write) {
    if (!Change(_depthMaskKnown, _depthMask == write)) return;
    Check([&] {
        GLboolean mask = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        return (mask == GL_TRUE) == write;
    });
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    _depthMask = write;
    _depthMaskKnown = true;
}

void GlStateCache::DepthFunc(GLenum func) {
    if (!Change(_depthFuncKnown, _depthFunc == func)) return;
    Check([&] { return Integer(GL_DEPTH_FUNC) == static_cast<GLint>(func); });
    glDepthFunc(func);
    _depthFunc = func;
    _depthFuncKnown = true;
}

void GlStateCache::CullFace(GLenum face) {
    if (!Change(_cullFaceKnown, _cullFace == face)) return;
    Check([&] { return Integer(GL_CULL_FACE_MODE) == static_cast<GLint>(face); });
    glCullFace(face);
    _cullFace = face;
    _cullFaceKnown = true;
}

void GlStateCache::FrontFace(GLenum winding) {
    if (!Change(_frontFaceKnown, _frontFace == winding)) return;
    Check([&] { return Integer(GL_FRONT_FACE) == static_cast<GLint>(winding); });
    glFrontFace(winding);
    _frontFace = winding;
    _frontFaceKnown = true;
}

void GlStateCache::BlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    // Same order as _blend and as the queries in Verify. One differing factor is enough to send
    // all four again.
    const GLenum wanted[4] = {srcRgb, dstRgb, srcAlpha, dstAlpha};
    if (!Change(_blendKnown, std::memcmp(_blend, wanted, sizeof wanted) == 0)) return;
    Check([&] {
        return Integer(GL_BLEND_SRC_RGB) == static_cast<GLint>(srcRgb) && Integer(GL_BLEND_DST_RGB) == static_cast<GLint>(dstRgb) &&
               Integer(GL_BLEND_SRC_ALPHA) == static_cast<GLint>(srcAlpha) && Integer(GL_BLEND_DST_ALPHA) == static_cast<GLint>(dstAlpha);
    });
    glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
    std::memcpy(_blend, wanted, sizeof wanted);
    _blendKnown = true;
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    // Laid out as GL returns GL_VIEWPORT, so the array can be compared directly with both the
    // remembered box and the queried one.
    const GLint wanted[4] = {x, y, width, height};
    if (!Change(_viewportKnown, std::memcmp(_viewport, wanted, sizeof wanted) == 0)) return;
    Check([&] { return SameInts(GL_VIEWPORT, wanted); });
    glViewport(x, y, width, height);
    std::memcpy(_viewport, wanted, sizeof wanted);
    _viewportKnown = true;
}

void GlStateCache::Scissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    const GLint wanted[4] = {x, y, width, height};
    if (!Change(_scissorKnown, std::memcmp(_scissor, wanted, sizeof wanted) == 0)) return;
    Check([&] { return SameInts(GL_SCISSOR_BOX, wanted); });
    glScissor(x, y, width, height);
    std::memcpy(_scissor, wanted, sizeof wanted);
    _scissorKnown = true;
}

void GlStateCache::ClearColor(float r, float g, float b, float a) {
    const float wanted[4] = {r, g, b, a};
    // Compares bits, not numbers: 0.0 and -0.0 count as different, which costs one extra call and
    // never drops a needed one.
    if (!Change(_clearColorKnown, std::memcmp(_clearColor, wanted, sizeof wanted) == 0)) return;
    Check([&] {
        float v[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, v);
        return std::memcmp(v, wanted, sizeof v) == 0;
    });
    glClearColor(r, g, b, a);
    std::memcpy(_clearColor, wanted, sizeof wanted);
    _clearColorKnown = true;
}

void GlStateCache::VertexAttrib(GLuint index, float x, float y, float z, float w) {
    const float wanted[4] = {x, y, z, w};
    // Guards the arrays, which hold indices 0 to 7. For index 8 both arguments of Change are false
    // without _attribKnown or _attrib being read, so the call goes to GL each time and nothing is
    // stored.
    const bool kept = index < kAttributes;
    if (!Change(kept && _attribKnown[index], kept && std::memcmp(_attrib[index], wanted, sizeof wanted) == 0)) return;
    Check([&] {
        float v[4] = {};
        glGetVertexAttribfv(index, GL_CURRENT_VERTEX_ATTRIB, v);
        return std::memcmp(v, wanted, sizeof v) == 0;
    });
    glVertexAttrib4f(index, x, y, z, w);
    if (!kept) return;
    std::memcpy(_attrib[index], wanted, sizeof wanted);
    _attribKnown[index] = true;
}

// Clears only the known flag and leaves the old name in place, which is enough because Change
// requires both.
void GlStateCache::Deleted(Object kind, GLuint name) {
    // Zero means that nothing is bound, so it names no object whose binding could be lost.
    if (name == 0) return;
    switch (kind) {
    case Object::Program:
        if (_program == name) _programKnown = false;
        break;
    case Object::VertexArray:
        if (_vao == name) _vaoKnown = false;
        break;
    case Object::Buffer:
        if (_arrayBuffer == name) _arrayBufferKnown = false;
        break;
    case Object::Texture:
        // Goes through all units without stopping at the first match, since one texture can be
        // bound on several.
        for (int u = 0; u < kTextureUnits; ++u) {
            if (_textures[u] == name) _texturesKnown[u] = false;
        }
        break;
    }
}

// States that are still unknown are passed over, as the cache claims nothing about them. It
// queries GL directly, so neither the counters nor the remembered values change.
std::string GlStateCache::Verify() const {
    auto integer = Integer;
    // Takes long long so that object names, enums and booleans share one message format, for
    // example "program: the cache holds 5, GL has 7". Booleans appear as 0 or 1.
    auto differs = [](const char* name, long long believed, long long actual) {
        return fmt::format("{}: the cache holds {}, GL has {}", name, believed, actual);
    };
    if (_programKnown && integer(GL_CURRENT_PROGRAM) != static_cast<GLint>(_program)) return differs("program", _program, integer(GL_CURRENT_PROGRAM));
    if (_vaoKnown && integer(GL_VERTEX_ARRAY_BINDING) != static_cast<GLint>(_vao)) return differs("vertex array", _vao, integer(GL_VERTEX_ARRAY_BINDING));
    if (_arrayBufferKnown && integer(GL_ARRAY_BUFFER_BINDING) != static_cast<GLint>(_arrayBuffer)) {
        return differs("array buffer", _arrayBuffer, integer(GL_ARRAY_BUFFER_BINDING));
    }
    // Read before the loop, which switches units and needs this value to switch back.
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    // GL reports an enum while the cache keeps a zero-based unit, so GL_TEXTURE0 is subtracted for
    // the message: GL_TEXTURE2 is shown as 2.
    if (_unitKnown && active != static_cast<GLint>(GL_TEXTURE0 + _unit)) return differs("active texture unit", _unit, active - GL_TEXTURE0);
    for (int u = 0; u < kTextureUnits; ++u) {
        if (!_texturesKnown[u]) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));  // only to read; put back below
        const GLint bound = integer(GL_TEXTURE_BINDING_2D);
        // Restored before the comparison, so that returning early on a difference still leaves GL
        // on the unit it had.
        glActiveTexture(static_cast<GLenum>(active));
        if (bound != static_cast<GLint>(_textures[u])) return differs(fmt::format("texture of unit {}", u).c_str(), _textures[u], bound);
    }
    // Must follow the order of CapabilityIndex, because i also indexes _enabled and _enabledKnown.
    const GLenum capabilities[kCapabilities] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
    const char* capabilityNames[kCapabilities] = {"blend", "depth test", "face culling", "scissor test"};
    for (int i = 0; i < kCapabilities; ++i) {
        const bool on = glIsEnabled(capabilities[i]) == GL_TRUE;
        if (_enabledKnown[i] && on != _enabled[i]) return differs(capabilityNames[i], _enabled[i], on);
    }
    GLboolean mask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    if (_depthMaskKnown && (mask == GL_TRUE) != _depthMask) return differs("depth mask", _depthMask, mask == GL_TRUE);
    if (_depthFuncKnown && integer(GL_DEPTH_FUNC) != static_cast<GLint>(_depthFunc)) return differs("depth function", _depthFunc, integer(GL_DEPTH_FUNC));
    if (_cullFaceKnown && integer(GL_CULL_FACE_MODE) != static_cast<GLint>(_cullFace)) return differs("culled face", _cullFace, integer(GL_CULL_FACE_MODE));
    if (_frontFaceKnown && integer(GL_FRONT_FACE) != static_cast<GLint>(_frontFace)) return differs("front face", _frontFace, integer(GL_FRONT_FACE));
    if (_blendKnown) {
        const GLenum which[4] = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA};
        for (int i = 0; i < 4; ++i) {
            if (integer(which[i]) != static_cast<GLint>(_blend[i])) return differs("blend function", _blend[i], integer(which[i]));
        }
    }
    GLint box[4] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    // The whole rectangle is compared, but the message quotes only the width, element 2. When the
    // two numbers match, the difference lies in x, y or the height. The scissor box below works
    // the same way.
    if (_viewportKnown && std::memcmp(box, _viewport, sizeof box) != 0) return differs("viewport width", _viewport[2], box[2]);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    if (_scissorKnown && std::memcmp(box, _scissor, sizeof box) != 0) return differs("scissor width", _scissor[2], box[2]);
    float colour[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    if (_clearColorKnown && std::memcmp(colour, _clearColor, sizeof colour) != 0) return "clear colour: the cache and GL differ";
    for (GLuint a = 0; a < kAttributes; ++a) {
        if (!_attribKnown[a]) continue;
        float value[4] = {};
        glGetVertexAttribfv(a, GL_CURRENT_VERTEX_ATTRIB, value);
        if (std::memcmp(value, _attrib[a], sizeof value) != 0) return fmt::format("constant of attribute {}: the cache and GL differ", a);
    }
    return {};
}
