/*
 * Checks which camera counts as the main one, how points convert between world, screen and
 * viewport, and when a renderer is in view. Cameras are made inside Build, then moved or switched
 * off, and queried directly without running frames. Expected values come from a 540 by 960
 * portrait screen and a vertical field of view of 60 degrees, so a change to the camera's default
 * angle would break several of them.
 */
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "support/EngineHarness.h"
#include <cmath>

namespace {
constexpr Vector2 kScreen{540, 960};

class CameraTest : public EngineTest {
protected:
    Camera* MakeCamera(const char* name, const char* tag, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        return go->AddComponent<Camera>();
    }
};
}  // namespace

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera *ui = nullptr, *first = nullptr, *second = nullptr;
    Build([&] {
        ui = MakeCamera("UI Camera", "Untagged");
        first = MakeCamera("Main Camera", "MainCamera");
        second = MakeCamera("Swing Camera", "MainCamera");
    });
    // The UI camera was created first but lacks the tag, so it is passed over.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // The component itself stays enabled; deactivating its object must be enough to rule it out.
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)ui;
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    Camera* cam = nullptr;
    Build([&] { cam = MakeCamera("Main Camera", "MainCamera", {0, 5, -10}); });
    cam->transform().SetRotation(Quaternion::Euler(20, 30, 0));

    // A point on the camera's forward axis must land in the middle of the screen whatever the
    // rotation.
    const Vector3 ahead = cam->transform().position() + cam->transform().forward() * 8.0f;
    const Vector3 centre = cam->WorldToScreenPoint(ahead, kScreen);
    EXPECT_NEAR(centre.x, kScreen.x / 2, 1e-2f);
    EXPECT_NEAR(centre.y, kScreen.y / 2, 1e-2f);
    EXPECT_NEAR(centre.z, 8.0f, 1e-4f) << "z is the distance in front of the camera";

    // The top edge of the view at distance d is d × tan(fov / 2) above the axis.
    const Vector3 top = cam->ScreenToWorldPoint({kScreen.x / 2, kScreen.y, 4.0f}, kScreen);
    // Undoing the camera's position and rotation leaves its own axes, where y is the height above
    // the view axis: 4 × tan 30° is about 2.309.
    const Vector3 local = Quaternion::Inverse(cam->transform().rotation()) * Vector3(top - cam->transform().position());
    EXPECT_NEAR(local.y, 4.0f * std::tan(30.0f * Mathf::Deg2Rad), 1e-4f);

    const Vector3 points[] = {{1, 2, 3}, {-4, 0, 10}, {3, 7, 1}};
    // Each point goes to the screen and back, and then the same through viewport coordinates,
    // which need only the aspect ratio of 0.5625 instead of a pixel size.
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p, kScreen);
        const Vector3 back = cam->ScreenToWorldPoint(s, kScreen);
        EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-3f);
        const Vector3 v = cam->WorldToViewportPoint(p, kScreen.x / kScreen.y);
        EXPECT_NEAR(Vector3::Distance(cam->ViewportToWorldPoint(v, kScreen.x / kScreen.y), p), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, RendererIsVisibleOnlyInsideACamerasView) {
    MeshRenderer* box = nullptr;
    Build([&] {
        MakeCamera("Main Camera", "MainCamera");
        box = Primitives::CreateObject(PrimitiveType::Cube, "box")->GetComponent<MeshRenderer>();
    });
    // Portrait 540 × 960 at 60° vertical: at distance 10 the view reaches 3.25 to each side, so a unit
    // box at x 3.5 pokes into it and one at x 4 does not.
    struct Case {
        Vector3 at;
        bool visible;
    } cases[] = {{{0, 0, 10}, true},  {{0, 0, -10}, false}, {{3.5f, 0, 10}, true},
                 {{4, 0, 10}, false}, {{0, 0, 2000}, false}};
    // At x 3.5 the box's near side is at 3.0, inside the 3.25 limit; at x 4 it is at 3.5, outside.
    // The box at z 2000 is straight ahead, so only its distance can hide it.
    for (const Case& c : cases) {
        box->transform().SetPosition(c.at);
        EXPECT_EQ(box->isVisible(), c.visible) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    box->transform().SetPosition({0, 0, 10});
    // Moved back to a spot that was visible above, so the disabled flag alone decides the result.
    box->SetEnabled(false);
    EXPECT_FALSE(box->isVisible()) << "a disabled renderer draws nothing";
}
