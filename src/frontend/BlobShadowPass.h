#pragma once
#include "GlProgram.h"
#include "platform/math/Vector3.h"
#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <cstdint>
#include <string>
#include <vector>

// Draws every BlobShadow in view as a soft disc lying on the ground below its object, all in one draw
// call after the opaque meshes (depth tested, not written, blended). The ground is found with a ray
// straight down against the shadow's layers; the hit is remembered on the shadow, so an object that
// stands still casts one ray in its life and a moving one a ray per frame it moves. The rays see the
// physics world as the last step left it and move nothing in it.
//
// A shadow shrinks to half and fades out as its object rises to `fadeHeight` above the ground; over a
// gap (no ground within reach) there is none. Steady frames allocate nothing.
class BlobShadowPass {
public:
    BlobShadowPass() = default;
    ~BlobShadowPass();
    BlobShadowPass(const BlobShadowPass&) = delete;
    BlobShadowPass& operator=(const BlobShadowPass&) = delete;

    bool Init(std::string* error);
    void Release();

    struct ViewInfo {
        glm::mat4 viewProjection{1.0f};
        Vector3 position;
        Vector3 forward;
        int cullingMask = ~0;
        glm::vec4 fogColor{0.0f};
        glm::vec4 fogParams{0.0f};  // start, end, density, mode as the lit shader takes them
    };
    // Draws the shadows of objects on layers in the view's culling mask; returns the draw calls made (0 or 1).
    int Draw(const ViewInfo& view);

    int drawnLastFrame() const { return _drawn; }  // discs in the last Draw
    // Empty when the program's uniforms are what they were last set to (tests).
    std::string VerifyUniforms() const;

    static constexpr float kRayReach = 40.0f;     // world units below an object that its ground may lie
    static constexpr float kLift = 0.03f;         // world units the disc floats above the ground, against z-fighting
    static constexpr float kRecastDistance = 0.05f;  // horizontal world units an object moves before a fresh ray

private:
    GlProgram _program;
    GLuint _vao = 0, _vbo = 0, _ibo = 0;
    GLsizeiptr _vboCapacity = 0;
    size_t _quadCapacity = 0;
    std::vector<float> _vertices;  // staging, keeps its capacity
    std::vector<uint32_t> _indices;
    GLint _uViewProjection = -1, _uFogColor = -1, _uFogParams = -1, _uCameraPosition = -1, _uCameraForward = -1;
    int _drawn = 0;
};
