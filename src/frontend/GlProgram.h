#pragma once
#include <GLES3/gl3.h>
#include <string>

// One linked GLSL ES 3.00 program. Attribute slots are bound by name before linking, so every program
// agrees on them (see kAttrib*), and meshes can be drawn with whichever program a material asks for.
class GlProgram {
public:
    static constexpr GLuint kAttribPosition = 0;
    static constexpr GLuint kAttribNormal = 1;
    static constexpr GLuint kAttribUv = 2;
    static constexpr GLuint kAttribColor = 3;

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with `error()` holding the compiler's log.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Release();
    void Use() const { glUseProgram(_id); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    GLuint id() const { return _id; }
    const std::string& error() const { return _error; }

private:
    GLuint Compile(GLenum stage, const char* source);

    GLuint _id = 0;
    std::string _name;
    std::string _error;
};
