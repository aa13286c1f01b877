#include "GlProgram.h"
#include <string>
#include <vector>

namespace {
// A shader's or a program's info log, read with the matching pair of GL calls.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    getLog(object, length, nullptr, log.data());
    return log.data();
}
}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (_id != 0) glDeleteProgram(_id);
    _id = 0;
}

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
    Release();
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
    glBindAttribLocation(_id, kAttribPosition, "aPosition");
    glBindAttribLocation(_id, kAttribNormal, "aNormal");
    glBindAttribLocation(_id, kAttribUv, "aUv");
    glBindAttribLocation(_id, kAttribColor, "aColor");
    glLinkProgram(_id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    _error = _name + " program: " + InfoLog(_id, glGetProgramiv, glGetProgramInfoLog);
    Release();
    return false;
}
