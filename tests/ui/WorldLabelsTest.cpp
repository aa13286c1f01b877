// Screen labels that stand over world objects, and only while the object can be seen.
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include "track/BonusBox.h"
#include "ui/WorldLabels.h"

namespace {
// Each test gets a main camera on a 540 by 960 screen and a label root with two pooled labels. Box
// places a bonus box in the world and has the labels follow it; a test then moves or destroys the
// box, runs frames and reads the outcome from the pooled label.
class WorldLabelsTest : public EngineTest {
protected:
    WorldLabels* labels = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize({540, 960});
        Build([&] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<Camera>();
            GameObject* root = GameObject::Create("WorldLabels");
            root->AddComponent<Canvas>();
            labels = root->AddComponent<WorldLabels>();
            for (int i = 0; i < 2; ++i) {
                GameObject* go = GameObject::Create("label", &root->transform());
                go->AddComponent<RectTransform>();
                labels->pool.push_back(go->AddComponent<TextLabel>());
                // Labels start inactive, so one found active later was switched on by the
                // following.
                go->SetActive(false);
            }
        });
    }
    BonusBox* Box(const Vector3& at, int reward) {
        BonusBox* box = nullptr;
        Build([&] {
            GameObject* go = GameObject::Create("Bonus Box");
            go->transform().SetPosition(at);
            box = go->AddComponent<BonusBox>();
            box->myReward = reward;
        });
        // The label aims one unit above the box's origin; a reward of 30 gives the text "+30
        // <sprite=0>".
        labels->Follow(box->gameObject(), Vector3(0.0f, 1.0f, 0.0f), "+" + std::to_string(reward) + " <sprite=0>");
        return box;
    }
};
}  // namespace

TEST_F(WorldLabelsTest, ABoxsRewardShowsOverItWhileItIsInSight) {
    // Taken before Box calls Follow, because the test expects the pool's last label to be the one
    // used.
    TextLabel* label = labels->pool.back();
    BonusBox* box = Box({0, 0, 20}, 30);
    Frames(1);
    ASSERT_EQ(labels->following(), 1);
    EXPECT_EQ(label->text, "+30 <sprite=0>");
    EXPECT_TRUE(label->gameObject().activeSelf());
    // Box position {0, 0, 20} plus the offset {0, 1, 0} gives this point.
    const Vector3 screen = camera->WorldToScreenPoint({0, 1, 20});
    const Vector2 at = label->GetComponent<RectTransform>()->position();
    EXPECT_NEAR(at.x, screen.x, 0.5f);
    EXPECT_NEAR(at.y, screen.y, 0.5f) << "over the box";

    box->transform().SetPosition({0, 0, -5});  // behind the camera
    Frames(1);
    EXPECT_FALSE(label->gameObject().activeSelf());
    box->transform().SetPosition({0, 0, 200});  // too far to read
    Frames(1);
    EXPECT_FALSE(label->gameObject().activeSelf());
    // Being hidden must not end the following: the same label returns without another Follow call.
    box->transform().SetPosition({0, 0, 20});
    Frames(1);
    EXPECT_TRUE(label->gameObject().activeSelf());
    // The box is in sight here, so only its destruction can account for the label going inactive.
    Object::Destroy(&box->gameObject());
    Frames(2);
    EXPECT_FALSE(label->gameObject().activeSelf()) << "gone with its box";
}
