/*
 * Sets a camera's depth mode to Depth from None; without a Camera nothing happens.
 */
#include "WaterDepthTexture.h"
#include "platform/render/Camera.h"

void WaterDepthTexture::Awake() {
    Camera* camera = GetComponent<Camera>();
    if (camera == nullptr) return;
    if (camera->depthTextureMode == DepthTextureMode::None) camera->depthTextureMode = DepthTextureMode::Depth;
}
