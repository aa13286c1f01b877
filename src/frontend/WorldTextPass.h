#pragma once
#include "GlProgram.h"
#include "TextRenderer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RichText.h"
#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

// Draws every WorldText on an active object: each text run is a texture of the UI font (a TextRenderer of
// its own, so its textures can carry mipmaps for labels far down the track without touching the HUD's)
// on a quad in the world, depth-tested against what is already drawn but not writing depth, blended,
// fogged like the lit shader. The fragment shader grows a dark outline round the glyphs from the
// texture's coverage, so white text reads on the white track and on coloured tiles alike. Rich-text
// sprites ("<sprite=0>", the gem) are the UI atlas's, one em square on the baseline, outlined the same.
//
// Lines are mipmapped, and filtered anisotropically where the driver can, for labels lying on the track
// far ahead. Billboard texts face the camera, upright on the screen; fixed texts lie in their object's x-y plane
// and are pulled a little toward the camera in depth, so a label painted on a tile does not flicker
// into it. Steady frames allocate nothing: the vertex list keeps its capacity and lines come from the
// cache.
class WorldTextPass {
public:
    static constexpr int kPixelSize = 64;        // the lines are drawn this tall; the quad scales them
    static constexpr float kOutlineShare = 0.07f; // outline width as a share of the line height

    WorldTextPass() : _text(kCachedLines) {}
    ~WorldTextPass();
    WorldTextPass(const WorldTextPass&) = delete;
    WorldTextPass& operator=(const WorldTextPass&) = delete;

    // Builds the shader and buffers and opens the font; needs a current GL ES 3 context. False with
    // `error()` set when the shader cannot be built. Without a font it draws nothing (and says why in
    // `error()`) but is still usable.
    bool Init();
    void Shutdown();

    struct View {
        glm::mat4 viewProjection{1.0f};
        Vector3 position;
        Quaternion rotation;
        float farPlane = 1000.0f;
        int cullingMask = ~0;
    };
    // Draws the texts the view's camera sees into the current framebuffer; returns the draw calls made.
    int Draw(const View& view);

    const std::string& error() const { return _error; }
    std::string VerifyUniforms() const { return _program.VerifyUniforms(); }
    int drawnLastFrame() const { return _drawn; }  // texts drawn by the last Draw

private:
    static constexpr size_t kCachedLines = 96;
    struct Piece {  // one text run or sprite of a label, in pixels of the drawn line
        GLuint texture = 0;
        Vector2 uvMin, uvMax;  // at the piece's left-bottom and right-top corners
        Vector2 texel;         // one texel, in uv
        bool sprite = false;
        float x = 0.0f, width = 0.0f;
        float top = 0.0f, bottom = 0.0f;  // from the top of a text line, down
    };
    struct Quad {
        GLuint texture = 0;
        Vector2 uvMin, uvMax;  // the piece's own uvs, the lower values first
        Vector2 texel;
        bool sprite = false;
        Color color, outline;
        bool fixed = false;
    };

    // A text run drawn once (with mipmaps) and cached; empty when the font cannot draw it.
    TextTexture Line(std::string_view text);
    // The UI sprite atlas as a texture of this pass, made the first time a label shows a sprite.
    GLuint Atlas();
    // `text` as pieces in _pieces; false when there is nothing to draw.
    bool Layout(const std::string& text);
    void Upload(size_t quads);

    GlProgram _program;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    GLsizeiptr _vboCapacity = 0;
    size_t _quadCapacity = 0;
    struct Uniforms {
        GLint viewProjection, cameraPosition, cameraForward, fogColor, fogParams;
        GLint text, color, outline, texel, radius, bounds, sprite;
    } _u{};

    TextRenderer _text;
    bool _fontOpen = false;
    float _anisotropy = 0.0f;      // of the lines' textures; 0 where the driver cannot filter so
    GLuint _atlasTexture = 0;
    Vector2 _atlasSize;
    std::vector<TextRun> _runs;
    std::vector<Piece> _pieces;
    std::vector<float> _vertices;  // position 3, uv 2 per corner
    std::vector<uint32_t> _indices;
    std::vector<Quad> _quads;
    int _drawn = 0;
    std::string _error;
};
