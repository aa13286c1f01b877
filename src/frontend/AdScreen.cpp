/*
 * Builds the ad screen out of canvas objects in one go and then drives it frame by frame. Open
 * lays out the pieces and hands them to an AdScreen component; Update then pauses the game,
 * advances the countdown and leads to End, which settles the result with the SDK and destroys the
 * screen. Overlapping screens share a count of open screens, a count of pausing screens and one
 * saved time scale. OnDestroy gives back what a screen took from these, whichever way it goes.
 */
#include "AdScreen.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/LocalServiceSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include <cmath>
#include <string>

namespace {
// One element of the ad screen, in canvas units of the 1080 × 1920 reference.
RectTransform* Element(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
                       Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return rect;
}

Image* Fill(RectTransform* rect, Color color, float radius = 0.0f, bool raycastTarget = false) {
    auto* image = rect->gameObject().AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    image->raycastTarget = raycastTarget;
    return image;
}

TextLabel* Label(RectTransform* rect, std::string text, float size, Color color = Color::white()) {
    auto* label = rect->gameObject().AddComponent<TextLabel>();
    label->text = std::move(text);
    label->fontSize = size;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

const Vector2 kCenter{0.5f, 0.5f};
const Color kGold = Color::FromBytes(255, 210, 63);
}  // namespace

void AdScreen::Attach(LocalServiceSdk& sdk) {
    // The handler lives inside the same SDK object it refers to, and assigning it replaces the one
    // set before.
    sdk.onAdOpened = [&sdk](const std::string& placement) { Open(sdk, placement); };
}

void AdScreen::Detach(LocalServiceSdk& sdk) { sdk.onAdOpened = nullptr; }

// Creates the layout first and the component after it, so the component gets pointers to finished
// pieces. The screen destroys itself through End, so a caller must not keep the returned pointer
// beyond that.
AdScreen* AdScreen::Open(LocalServiceSdk& sdk, const std::string& placement) {
    const AdPlacementConfig& config = sdk.Config().Placement(placement);
    GameObject* root = GameObject::Create("AdScreen " + placement);
    World::Get().DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    Transform* t = &root->transform();

    // The backdrop takes every press, so nothing of the game beneath can be touched.
    Fill(Element("adBackdrop", t, {0, 0}, {1, 1}, {}, {}), Color::FromBytes(16, 16, 24), 0.0f, true);
    RectTransform* badge = Element("adBadge", t, {0, 1}, {0, 1}, {40, -60}, {150, 80}, {0, 1});
    Fill(badge, kGold, 40.0f);
    Label(Element("adBadgeLabel", &badge->transform(), {0, 0}, {1, 1}, {}, {}), "AD", 50, Color::FromBytes(27, 36, 64));

    RectTransform* card = Element("adCard", t, kCenter, kCenter, {0, 80}, {900, 900});
    Fill(card, Color::FromBytes(40, 52, 92), 60.0f);
    // Only picks the wording of two labels; the countdown and the result do not depend on it.
    const bool rewarded = sdk.IsRewardedShowing(placement);
    Label(Element("adTitle", &card->transform(), {0, 1}, {1, 1}, {0, -120}, {0, 110}), "AD STAND-IN", 84, kGold);
    Label(Element("adKind", &card->transform(), {0, 1}, {1, 1}, {0, -240}, {0, 70}),
          rewarded ? "rewarded video" : "interstitial", 52, Color(1, 1, 1, 0.85f));
    Label(Element("adPlacement", &card->transform(), {0, 0.5f}, {1, 0.5f}, {0, 20}, {0, 90}), placement, 64);
    Label(Element("adNote", &card->transform(), {0, 0.5f}, {1, 0.5f}, {0, -100}, {0, 70}),
          rewarded ? "watch to the end for the reward" : "a real ad plays here on a phone", 44, Color(1, 1, 1, 0.7f));
    // Anchored across the full width of the card, so the negative width is a margin: 900 - 160
    // leaves a track of 740 units.
    RectTransform* bar = Element("adProgressTrack", &card->transform(), {0, 0}, {1, 0}, {0, 110}, {-160, 28});
    Fill(bar, Color(1, 1, 1, 0.2f), 14.0f);
    Image* fill = Fill(Element("adProgress", &bar->transform(), {0, 0}, {1, 1}, {}, {}), kGold, 14.0f);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;

    RectTransform* timer = Element("adCountdown", t, {1, 1}, {1, 1}, {-40, -40}, {120, 120}, {1, 1});
    Fill(timer, Color(1, 1, 1, 0.15f), 60.0f);
    TextLabel* count = Label(Element("adCountdownLabel", &timer->transform(), {0, 0}, {1, 1}, {}, {}), "", 64);
    // Same corner, offset and size as the countdown, because the control takes its place when the
    // time is up.
    RectTransform* close = Element("adClose", t, {1, 1}, {1, 1}, {-40, -40}, {120, 120}, {1, 1});
    Fill(close, Color(1, 1, 1, 0.9f), 60.0f, true);
    Label(Element("adCloseLabel", &close->transform(), {0, 0}, {1, 1}, {}, {}), "\u00d7", 90, Color::FromBytes(27, 36, 64));
    auto* button = close->gameObject().AddComponent<Button>();
    close->gameObject().SetActive(false);

    auto* screen = root->AddComponent<AdScreen>();
    screen->_sdk = &sdk;
    screen->placement = placement;
    screen->seconds = config.seconds;
    // A result other than closed early plays to the end and waits for the close control.
    screen->closesEarly = config.result == IServiceSdk::AdClosedEarly;
    screen->countdown = count;
    screen->closeButton = &close->gameObject();
    screen->progress = fill;
    // The label was created empty; this fills it before the first Update. Rounding up shows 2.5
    // seconds as 3.
    count->text = std::to_string(static_cast<int>(std::ceil(config.seconds)));
    // The press goes through a Ref that is tested first, so it does nothing once the screen is
    // gone.
    button->AddListener([ref = Ref<AdScreen>(screen)] {
        if (ref) ref->Close();
    });
    // Pairs this increment with a single decrement in OnDestroy, which can run twice.
    screen->_counted = true;
    ++_openCount;
    return screen;
}

void AdScreen::Close() {
    if (elapsed < seconds) return;  // the control only shows once the countdown is over
    End(true, true);
}

// The order matters: pause first, then see whether the SDK still shows the ad, and only then let
// time pass and refresh the display.
void AdScreen::Update() {
    if (_ended) return;
    if (!_paused) Pause();
    if (!_sdk->IsAdShowing(placement)) {  // the SDK ended it: the game closed it, or nobody pressed close
        // The SDK already knows the ad is over, so nothing is reported back to it.
        End(false, false);
        return;
    }
    // Pause has set the time scale to 0, so scaled time would stand still and the countdown would
    // never finish.
    elapsed += Time::unscaledDeltaTime();
    // With 3 seconds configured this ends the ad at 1.5, before the close control can appear.
    if (closesEarly && elapsed >= seconds * 0.5f) {
        End(true, false);
        return;
    }
    const float left = std::max(0.0f, seconds - elapsed);
    // A placement of zero seconds shows a full bar instead of dividing by zero.
    if (progress != nullptr) progress->fillAmount = seconds > 0.0f ? std::min(1.0f, elapsed / seconds) : 1.0f;
    if (countdown != nullptr) {
        countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
        // The label's parent is the round plate, so hiding the parent removes both and clears the
        // corner for the close control.
        countdown->transform().parent()->gameObject().SetActive(left > 0.0f);
    }
    if (closeButton != nullptr && left <= 0.0f) closeButton->SetActive(true);
    if (left <= 0.0f && Input::GetKeyDown(KeyCode::Escape)) Close();  // the back key, once it may close
}

void AdScreen::Pause() {
    _paused = true;
    // Only the first of several overlapping screens saves the scale; a second one would save the 0
    // set by the first.
    if (_pausedCount++ == 0) _scaleBefore = Time::timeScale();
    Time::SetTimeScale(0.0f);
}

void AdScreen::End(bool report, bool watched) {
    if (_ended) return;
    // Set before the SDK is called, so a call that comes back into End returns at once, and so
    // does a later Update.
    _ended = true;
    if (report) _sdk->FinishAd(placement, watched);
    Object::Destroy(&gameObject());
    OnDestroy();  // the game runs again from this frame, not from the end of it
}

// Runs once from End and again when the object is really destroyed; the two flags make the second
// run do nothing. A screen destroyed before its first Update never paused, so it leaves the time
// scale alone. With two screens pausing, the first to go lowers the count from 2 to 1 and the game
// stays still.
void AdScreen::OnDestroy() {
    if (_paused) {
        _paused = false;
        // The last ad screen gives the game back its time scale, unless something set another meanwhile.
        if (--_pausedCount == 0 && Time::timeScale() == 0.0f) Time::SetTimeScale(_scaleBefore);
    }
    if (_counted) {
        _counted = false;
        --_openCount;
    }
}
