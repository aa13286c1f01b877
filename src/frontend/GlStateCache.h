#pragma once
#include <GLES3/gl3.h>
#include <cstdint>
#include <string>

// The GL state the front end changes, remembered so that a call that would set what is already set
// never reaches the driver: the program, the vertex array, the array-buffer binding, the active texture
// unit and its 2D texture, the enables (blend, depth test, face culling, scissor test), the depth mask
// and function, the culled face and the front face, the blend function, the viewport, the scissor box,
// the clear colour and the constant values of vertex attributes that a vertex array leaves disabled.
//
// One cache for the one GL context: Window forgets it when a context is made or destroyed (everything
// unknown, so the next call of each kind goes through). Code of the front end sets these states through
// the cache only; a direct gl call would leave the cache believing the old value. `Verify` reads the
// state back from GL and names the first difference (tests call it after drawing).
class GlStateCache {
public:
    static constexpr int kTextureUnits = 4;
    static constexpr int kAttributes = 8;

    static GlStateCache& Current();

    // Everything unknown: the next call of each kind reaches GL.
    void Forget();

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindArrayBuffer(GLuint buffer);
    void ActiveTexture(int unit);  // 0 … kTextureUnits − 1
    void BindTexture2D(GLuint texture);  // on the active unit
    void SetEnabled(GLenum capability, bool on);  // GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST
    void DepthMask(bool write);
    void DepthFunc(GLenum func);
    void CullFace(GLenum face);
    void FrontFace(GLenum winding);
    void BlendFunc(GLenum src, GLenum dst) { BlendFuncSeparate(src, dst, src, dst); }
    void BlendFuncSeparate(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
    void ClearColor(float r, float g, float b, float a);
    // The value a disabled attribute array reads (glVertexAttrib4f); context state, not the VAO's.
    void VertexAttrib(GLuint index, float x, float y, float z, float w);

    // A buffer, texture, vertex array or program that is deleted stops being current in GL: forget it
    // here too, so that a new object given the same name is bound again.
    enum class Object { Program, VertexArray, Buffer, Texture };
    void Deleted(Object kind, GLuint name);

    // State calls that reached GL, and calls that were dropped because the state was already set.
    uint64_t calls() const { return _calls; }
    uint64_t skipped() const { return _skipped; }
    // Uniform values sent to GL, and those dropped because the program held them already (GlProgram).
    void NoteUniform(bool sent) { ++(sent ? _uniformCalls : _uniformsSkipped); }
    uint64_t uniformCalls() const { return _uniformCalls; }
    uint64_t uniformsSkipped() const { return _uniformsSkipped; }

    // Compares what the cache believes with what GL reports; empty when they agree, else the first
    // state that differs, named.
    std::string Verify() const;
    // With checking on (tests), every call that goes through first asks GL whether the state already
    // holds the value, and counts it in `redundant` when it does: a cache that forgot or never learnt a
    // state shows there, not only one that disagrees with GL.
    void SetChecking(bool on) { _checking = on; }
    uint64_t redundant() const { return _redundant; }

private:
    bool Change(bool known, bool same);
    // With checking on: counts the call about to be made as redundant when `alreadySet()` says so.
    template <class Query>
    void Check(Query alreadySet) {
        if (_checking && alreadySet()) ++_redundant;
    }

    static constexpr int kCapabilities = 4;
    static int CapabilityIndex(GLenum capability);

    GLuint _program = 0, _vao = 0, _arrayBuffer = 0;
    bool _programKnown = false, _vaoKnown = false, _arrayBufferKnown = false;
    int _unit = 0;
    bool _unitKnown = false;
    GLuint _textures[kTextureUnits] = {};
    bool _texturesKnown[kTextureUnits] = {};
    bool _enabled[kCapabilities] = {};
    bool _enabledKnown[kCapabilities] = {};
    bool _depthMask = true;
    bool _depthMaskKnown = false;
    GLenum _depthFunc = GL_LESS, _cullFace = GL_BACK, _frontFace = GL_CCW;
    bool _depthFuncKnown = false, _cullFaceKnown = false, _frontFaceKnown = false;
    GLenum _blend[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    bool _blendKnown = false;
    GLint _viewport[4] = {}, _scissor[4] = {};
    bool _viewportKnown = false, _scissorKnown = false;
    float _clearColor[4] = {};
    bool _clearColorKnown = false;
    float _attrib[kAttributes][4] = {};
    bool _attribKnown[kAttributes] = {};
    uint64_t _calls = 0;
    uint64_t _skipped = 0;
    uint64_t _uniformCalls = 0;
    uint64_t _uniformsSkipped = 0;
    uint64_t _redundant = 0;
    bool _checking = false;
};
