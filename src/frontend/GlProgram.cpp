/*
 * Compiles and links a shader pair and keeps a copy of each uniform value it sets, so that setting
 * the same value again costs no GL call. The setters share one path: Store compares and remembers,
 * and only if it returns true is the program made current and the value sent. This holds only
 * while uniforms are changed through these setters. Release clears the copies along with the
 * program, because a newly linked program starts with its own values.
 */
#include "GlProgram.h"
#include "GlStateCache.h"
#include <fmt/format.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
// A shader's or a program's info log, read with the matching pair of GL calls.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating zero in the length, so 0 or 1 means an empty log. The buffer keeps
    // at least one zero character, so the returned text is always terminated.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    getLog(object, length, nullptr, log.data());
    return log.data();
}
}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (_id != 0) {
        glDeleteProgram(_id);
        // GL may give the freed name to a later program, so the cache has to hear that the old one
        // is gone.
        GlStateCache::Current().Deleted(GlStateCache::Object::Program, _id);
    }
    _id = 0;
    _slots.clear();
}

void GlProgram::Use() const { GlStateCache::Current().UseProgram(_id); }

// Returns whether the caller must send the value to GL, and tells the cache whether a call was
// made or saved.
bool GlProgram::Store(GLint location, Kind kind, const float* values, uint8_t count) {
    GlStateCache& cache = GlStateCache::Current();
    if (location < 0) return false;
    // No copy is kept from location 256 up, so these values are sent each time and VerifyUniforms
    // does not see them.
    if (location >= kRememberedLocations) {
        cache.NoteUniform(true);
        return true;
    }
    if (static_cast<size_t>(location) >= _slots.size()) _slots.resize(static_cast<size_t>(location) + 1);
    Slot& slot = _slots[static_cast<size_t>(location)];
    const size_t bytes = count * sizeof(float);
    // Compares bytes, not numbers, so 0.0 and -0.0 count as different. A fresh slot has kind
    // Unknown and matches nothing, so the first value goes through even when it is zero.
    if (slot.kind == kind && slot.count == count && std::memcmp(slot.values, values, bytes) == 0) {
        cache.NoteUniform(false);
        return false;
    }
    std::memcpy(slot.values, values, bytes);
    slot.count = count;
    slot.kind = kind;
    cache.NoteUniform(true);
    return true;
}

// Uniform values are set on the program in use, so a setter makes its program current first.
void GlProgram::Set(GLint location, int value) {
    // Carries the integer's bit pattern in a float slot without converting it. The Int kind keeps
    // it apart from a float with the same bits.
    float bits = 0.0f;
    std::memcpy(&bits, &value, sizeof bits);
    if (!Store(location, Kind::Int, &bits, 1)) return;
    Use();
    glUniform1i(location, value);
}

void GlProgram::Set(GLint location, float value) {
    if (!Store(location, Kind::Float, &value, 1)) return;
    Use();
    glUniform1f(location, value);
}

void GlProgram::Set(GLint location, float x, float y) {
    const float v[2] = {x, y};
    if (!Store(location, Kind::Float, v, 2)) return;
    Use();
    glUniform2f(location, x, y);
}

void GlProgram::Set(GLint location, float x, float y, float z) {
    const float v[3] = {x, y, z};
    if (!Store(location, Kind::Float, v, 3)) return;
    Use();
    glUniform3f(location, x, y, z);
}

void GlProgram::Set(GLint location, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    if (!Store(location, Kind::Float, v, 4)) return;
    Use();
    glUniform4f(location, x, y, z, w);
}

void GlProgram::SetMatrix3(GLint location, const float* columns) {
    if (!Store(location, Kind::Matrix3, columns, 9)) return;
    Use();
    glUniformMatrix3fv(location, 1, GL_FALSE, columns);
}

void GlProgram::SetMatrix4(GLint location, const float* columns) {
    if (!Store(location, Kind::Matrix4, columns, 16)) return;
    Use();
    glUniformMatrix4fv(location, 1, GL_FALSE, columns);
}

// Asks GL by program name, so the program need not be in use. Stops at the first difference and
// skips locations that were never set.
std::string GlProgram::VerifyUniforms() const {
    for (size_t location = 0; location < _slots.size(); ++location) {
        const Slot& slot = _slots[location];
        if (slot.kind == Kind::Unknown) continue;
        float actual[16] = {};
        if (slot.kind == Kind::Int) {
            GLint value = 0;
            glGetUniformiv(_id, static_cast<GLint>(location), &value);
            std::memcpy(actual, &value, sizeof value);
        } else {
            glGetUniformfv(_id, static_cast<GLint>(location), actual);
        }
        // Only the floats in use are compared; an earlier, longer value may have left others
        // behind in the slot.
        if (std::memcmp(actual, slot.values, slot.count * sizeof(float)) != 0) {
            return fmt::format("{} program: uniform at location {} differs from the value last set", _name, location);
        }
    }
    return {};
}

// Returns 0 on failure with the log in `_error`; otherwise the caller owns the shader and must
// delete it.
GLuint GlProgram::Compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    _error = _name + (stage == GL_VERTEX_SHADER ? " vertex shader: " : " fragment shader: ") +
             InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so after a failed build there is none at all, not the previous
    // one.
    Release();
    // Room for locations 0 to 63, so setting these uniforms does not reallocate the slots.
    _slots.reserve(64);
    _name = name;
    _error.clear();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    if (vs == 0) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    // Bindings take effect only at the link, so they must come before it. Naming an attribute that
    // the shader lacks is no error in GL, so the same four calls suit each program.
    glBindAttribLocation(_id, kAttribPosition, "aPosition");
    glBindAttribLocation(_id, kAttribNormal, "aNormal");
    glBindAttribLocation(_id, kAttribUv, "aUv");
    glBindAttribLocation(_id, kAttribColor, "aColor");
    glLinkProgram(_id);
    // GL only marks attached shaders for deletion and frees them with the program, so neither
    // outcome of the link has to clean them up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    // The log must be read before Release deletes the program; Release leaves `_error` alone.
    _error = _name + " program: " + InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
    Release();
    return false;
}
