/*
 * Tests which button is found under a point and which pointer sequences count as a click. NameAt
 * asks UIEventSystem::RaycastButton directly, while Tap feeds Input and runs frames so that the
 * UIEventSystem component built in SetUp does the work. Both take canvas units from the centre and
 * convert them with Screen. Listeners added in SetUp append button names to clicks, which
 * therefore records both order and number.
 */
#include "UIFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIEventSystem.h"
#include <string>

namespace {
// Two canvases. The lower one (order 0) has a wide "Back" button and, drawn after it and overlapping
// its right end, a "Right" button; the upper one (order 5) has a "Front" button over Back's left end.
//
//   canvas units from the centre:   -300 … -100   -100 … 100   100 … 300
//   Back (-250 … 150)               Front on top    Back         Right on top from 100
class UIEventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Build([&] {
            Canvas* low = MakeCanvas("Low", 0);
            back = MakeButton("Back", low->transform(), {-50, 0}, {400, 200});
            right = MakeButton("Right", low->transform(), {200, 0}, {200, 200});
            Canvas* high = MakeCanvas("High", 5);
            front = MakeButton("Front", high->transform(), {-200, 0}, {200, 200});
            auto* label = MakeRect("Label", front->transform(), {0, 0}, {100, 50})->gameObject().AddComponent<TextLabel>();
            label->text = "GO";
            GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
        });
        for (Button* b : {back, right, front}) {
            b->AddListener([this, b] { clicks += b->name() + " "; });
        }
    }

    static std::string NameAt(Vector2 canvasOffset) {
        Button* b = UIEventSystem::RaycastButton(Screen(canvasOffset));
        return b != nullptr ? b->name() : "none";
    }

    // Runs a frame after each pointer change so that press, move, return and release are seen
    // separately. The parameters are down, up, via, whereas the click cases list down, via, up;
    // the call has to swap the last two.
    void Tap(Vector2 down, Vector2 up, Vector2 via) {
        Input::FeedPointer(true, Screen(down));
        Frames(1);
        Input::FeedPointer(true, Screen(via));
        Frames(1);
        Input::FeedPointer(true, Screen(up));
        Frames(1);
        Input::FeedPointer(false, Screen(up));
        Frames(1);
    }

    Button *back = nullptr, *right = nullptr, *front = nullptr;
    std::string clicks;
};
}  // namespace

TEST_F(UIEventSystemTest, TheTopMostButtonTakesThePointer) {
    struct Case {
        const char* what;
        Vector2 at;  // canvas units from the centre
        const char* expected;
    };
    const Case cases[] = {
        {"higher canvas over the lower one", {-200, 0}, "Front"},
        {"a label inside a button clicks the button", {-200, 10}, "Front"},
        {"only the wide button there", {0, 0}, "Back"},
        {"later sibling over the earlier one", {120, 0}, "Right"},
        {"nothing there", {0, 300}, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(NameAt(c.at), c.expected) << c.what;

    // From here on the changes build on one another, so the order of these checks matters. Front
    // is disabled but its graphics still catch the pointer, which is why the result is none and
    // not Back.
    front->interactable = false;
    EXPECT_EQ(NameAt({-200, 0}), "none") << "a button that is not interactable swallows the press";
    front->gameObject().GetComponent<Image>()->raycastTarget = false;
    // The label covers only 25 units above and below Front's centre, so y = -80 lies on Front's
    // image but outside the label. The next check goes back to the centre, where the label still
    // catches the pointer.
    EXPECT_EQ(NameAt({-220, -80}), "Back") << "without a target graphic (label aside) the pointer reaches below";
    EXPECT_EQ(NameAt({-200, 0}), "none") << "the label is still a target of the disabled button";

    auto* group = back->gameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_EQ(NameAt({0, 0}), "none") << "a group that forbids interaction";
    group->blocksRaycasts = false;
    EXPECT_EQ(UIEventSystem::RaycastGraphic(Screen({0, 0}), Input::screenSize()), nullptr) << "a group that lets the pointer through";

    // Switching the group off lifts both of its restrictions, so Back can take the pointer again.
    // At x = 120 Right would cover it, so Right has to be inactive for Back to be found.
    group->SetEnabled(false);
    right->gameObject().SetActive(false);
    EXPECT_EQ(NameAt({120, 0}), "Back") << "inactive objects take nothing";
    back->transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(NameAt({0, 0}), "none") << "a disabled canvas takes nothing";
}

TEST_F(UIEventSystemTest, PressAndReleaseOnOneButtonWithoutDraggingClicksIt) {
    struct Case {
        const char* what;
        Vector2 down, via, up;
        const char* expected;
    };
    // In the first three cases the pointer ends where it began, so a drag has to be judged by how
    // far it strayed on the way: 16 units are 8 pixels and still a click, 80 units are 40 pixels
    // and not. The move from 95 to 105 is short enough, but it crosses Right's edge at 100, so
    // press and release hit different buttons.
    const Case cases[] = {
        {"a tap", {0, 0}, {0, 0}, {0, 0}, "Back "},
        {"a little jitter (8 px)", {0, 0}, {16, 0}, {0, 0}, "Back "},
        {"a drag out and back (40 px)", {0, 0}, {80, 0}, {0, 0}, ""},
        {"released on the neighbouring button (5 px away)", {95, 0}, {105, 0}, {105, 0}, ""},
        {"pressed on nothing, released on a button", {0, 300}, {0, 0}, {0, 0}, ""},
        {"the higher canvas's button", {-200, 0}, {-200, 0}, {-200, 0}, "Front "},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.down, c.up, c.via);
        EXPECT_EQ(clicks, c.expected) << c.what;
    }
}

TEST_F(UIEventSystemTest, AListenerMayDestroyItsButtonAndAddListeners) {
    int added = 0;
    back->AddListener([&] {
        // This grows the button's listeners while they are being run, so the click must neither
        // break on the change nor reach the new entry. The second tap would raise added if the
        // button were still alive.
        back->AddListener([&] { ++added; });
        Object::Destroy(&back->gameObject());
    });
    Tap({0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(clicks, "Back ");
    EXPECT_EQ(added, 0) << "a listener added during a click runs from the next click";
    Tap({0, 0}, {0, 0}, {0, 0});
    EXPECT_EQ(clicks, "Back ") << "the destroyed button is gone";
    EXPECT_EQ(added, 0);
}
