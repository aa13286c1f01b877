#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <string>
#include <vector>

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
    void Use() const;  // through GlStateCache: no call when the program is already in use
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

    // The value setters; a location of −1 (a uniform the compiler removed) is ignored, as GL does.
    void Set(GLint location, int value);
    void Set(GLint location, float value);
    void Set(GLint location, float x, float y);
    void Set(GLint location, float x, float y, float z);
    void Set(GLint location, float x, float y, float z, float w);
    void SetVec3(GLint location, const float* xyz) { Set(location, xyz[0], xyz[1], xyz[2]); }
    void SetVec4(GLint location, const float* xyzw) { Set(location, xyzw[0], xyzw[1], xyzw[2], xyzw[3]); }
    void SetMatrix3(GLint location, const float* columns);  // 9 floats, column by column
    void SetMatrix4(GLint location, const float* columns);  // 16 floats
    // Compares the remembered values with what GL reports; empty when they agree.
    std::string VerifyUniforms() const;
    GLuint id() const { return _id; }
    const std::string& error() const { return _error; }

private:
    GLuint Compile(GLenum stage, const char* source);
    enum class Kind : uint8_t { Unknown, Int, Float, Matrix3, Matrix4 };
    struct Slot {
        float values[16] = {};
        uint8_t count = 0;
        Kind kind = Kind::Unknown;
    };
    // True (and the slot updated) when `values` differ from what `location` holds.
    bool Store(GLint location, Kind kind, const float* values, uint8_t count);

    static constexpr GLint kRememberedLocations = 256;  // higher locations always reach GL
    std::vector<Slot> _slots;  // by location

    GLuint _id = 0;
    std::string _name;
    std::string _error;
};
