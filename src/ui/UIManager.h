#pragma once
#include "flow/ScreenType.h"
#include "flow/SliderType.h"
#include "track/PowerUps.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <array>
#include <string>
#include <vector>

class ShopBehaivour;
class Slider;
class TextLabel;

// Owns the screens and the HUD of the main game scene. Its labels and sliders are the scene's (the
// screen layouts of assets/ui); one the scene lacks is skipped, so a bare manager still keeps its counts.
class Image;
class UIManager final : public Behaviour {
public:
    static inline UIManager* agent = nullptr;

    // Scene settings.
    std::array<Ref<Slider>, kSliderCount> _sliders{};  // indexed by SliderType
    std::vector<Ref<GameObject>> canvasScreens;  // one per ScreenType; the first child holds the screen's content
    Ref<GameObject> chestBG;
    Ref<GameObject> hatOfferENV;
    Ref<TextLabel> levelText;            // main menu caption
    Ref<GameObject> motorButton;
    Ref<GameObject> shootText;
    Ref<TextLabel> diamoundText;         // the gem counter
    Ref<TextLabel> from;                 // level bar: this level
    Ref<TextLabel> to;                   // level bar: the next one
    Ref<TextLabel> scoreText;
    Ref<TextLabel> endScore;
    Ref<TextLabel> multiplier;
    Ref<TextLabel> totalGems;
    Ref<TextLabel> highScore;            // the new-high-score badge
    Ref<TextLabel> collectx2text;
    Ref<TextLabel> menuHighScore;

    ScreenType currentScreen = ScreenType::MainMenu;
    bool highScoreShown = false;

    int collectedGems = 0;
    int totalGemsAmount = 0;
    bool collected = false;  // the end screen's gems were paid out

    // The end screen's collect control: pays totalGemsAmount into "GEMS" once. At most 50 gems fly to the
    // counter; without flying gem images every gem is credited at once.
    void CollectGems();
    bool shouldShowHatOffer = false;
    int currentHatID = 0;

    // Turns off the shown screen and its content, turns on the new one; the same screen again is
    // turned off and on.
    void SetScreen(ScreenType screen);
    void SetScreen(int screen) { SetScreen(static_cast<ScreenType>(screen)); }

    void UpdateScoreText(int score);
    void SetMotorButton(bool on);
    void SetCrossPromo(bool on);     // the native-ad frame's cross-promotion item
    // Shows (the "load_msg" square at 0.7 of the width) or hides the native-ad frame's portrait ad.
    void IsShowOriAds(bool show);
    // The cannon's shoot prompt pulses: scale 5.5 and back over 0.5 s each way, for ever.
    void AnimateShootText();
    void ShowRaceChanllanges();      // the main menu's race-challenge control
    // The shop's "coming soon" notice: rises, stays 2 s, goes back.
    void OpenShop();
    Ref<GameObject> comingSoonText;
    ShopBehaivour* _shopBehaivour = nullptr;  // the shop the menu's shop control opens
    bool isOpen = false;
    // The level bar: `from` shows the level, `to` the next one.
    void SetLevelText(int level);
    void SetHighScore(int highScore);
    void UpdateGemText(int gems);  // stores the balance and shows it
    void AddGems(int amount);      // stores balance + amount and shows it

    // The end screen's score, gem total and high score.
    void DisplayScoreSequence(int score, int gemReward);

    bool canOpenChestRoom() const;  // three keys held
    // A key picked up at worldPosition: one more saved key toward the chest room, never more than three.
    void AddKey(const Vector3& worldPosition);
    void EnableChestRoom();
    void CloseChestRoom();
    void ShowUnlockedVehScreen();
    void CloseVehScreen();
    void ShowHatOffer();
    // The hat offer's rewarded video was watched: the offered hat is owned and worn; the offer closes 2 s later.
    void UnlockOfferHat();
    // Leaves the hat offer: the selected hat goes on the runner, then the chest room or the win screen.
    void CloseHatOffer();
    // A reward of `amount` gems (the rewarded 200 gems). Without flying gem images it is credited at once.
    void BurstGems(int amount);
    // A hat was picked up: the hat offer for hatID is due after this level.
    void ReportHatOffer(int hatID);
    // A gem picked up at worldPosition: one gem is credited to the saved balance and shown, and
    // counted in collectedGems. (Without flying gem images it is credited at once.)
    void CreateScreenDiamond(const Vector3& worldPosition);
    void DisplayChallangeEnd();

    // Shows the slider if it is hidden, then sets its value. The runner sets the level bar every frame.
    void SetSlider(SliderType slider, float value);
    void SetSlider(SliderType slider, bool shown);
    // The growth counter of the HUD: the game shows none, so this does nothing.
    void SetFeverCounter(float /*value*/) {}
    // Power-up icons of the HUD, indexed by PowerUps; each icon's parent is its frame.
    std::array<Ref<Image>, kPowerUpCount> powerUpIcons{};
    // Shows the icon of `type` and drains its fill over `seconds`; the frame hides when it runs out.
    void ShowPowerUpIcon(float seconds, PowerUps type);
    void DisableIcons();
    // Floating feedback texts waiting to be shown; an empty pool shows nothing.
    std::vector<Ref<TextLabel>> feedbackPool;

    // A floating "+m" at a world position (the score of a collected yarn). Until the feedback-text pool
    // exists, the last text and a running count are kept for the window and tests.
    void CreateScreenText(const Vector3& worldPosition, int scoreMultiplier);
    std::string lastScreenText;
    Vector3 lastScreenTextPosition;
    int screenTextCount = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
};
