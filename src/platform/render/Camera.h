#pragma once
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include <array>
#include <vector>

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
// Extra textures a camera renders beside its image, for shaders that read the scene (the water surface).
enum class DepthTextureMode { None, Depth };

// A view into the scene. Camera space is the object's own frame: x right, y up, z forward (left-handed),
// ignoring the object's scale. Screen points are pixels from the bottom-left corner with z the distance
// in front of the camera; viewport points are the same in [0, 1]. The conversions without a screen size
// use the screen size the front end reported (Input::screenSize()).
class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units, when orthographic
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    int depth = 0;           // cameras draw in increasing depth
    int cullingMask = ~0;    // layers drawn, one bit per layer
    // Per layer, the distance in world units beyond which that layer is not drawn; 0 draws the layer up to
    // farClipPlane. Read by the window front end.
    std::array<float, 32> layerCullDistances{};
    DepthTextureMode depthTextureMode = DepthTextureMode::None;  // read by the window front end

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null if none.
    static Camera* main();
    // The enabled camera on an active object that is drawn last, and so seen on top: the highest depth,
    // the latest made among equals. Null if none.
    static Camera* top();
    static const std::vector<Camera*>& allCameras();

    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport, float aspect) const;
    Vector3 WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen, Vector2 screenSize) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // Whether any part of a world box lies inside the view (conservative: a box near a corner of the
    // view may count as seen).
    bool Sees(const Bounds& worldBounds, float aspect) const;
    bool Sees(const Bounds& worldBounds) const;

    static float ScreenAspect();  // width / height of the reported screen

private:
    Vector3 WorldToCamera(const Vector3& world) const;
    Vector3 CameraToWorld(const Vector3& local) const;
    // Half width and half height of the view at camera distance z.
    Vector2 HalfExtentsAt(float z, float aspect) const;
};
