#pragma once
#include "flow/ScreenType.h"
#include "flow/SliderType.h"
#include "track/PowerUps.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include <array>
#include <string>
#include <vector>

class RaceChallangeUI;
class Camera;
class RectTransform;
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

    // The race HUD: the opponent's progress bar (under the level bar) and the two runners' icons, shown
    // when a race starts.
    Slider* opponentSlider = nullptr;
    GameObject* opponentIcon = nullptr;
    GameObject* playerIcon = nullptr;
    RaceChallangeUI* _raceChallangeUI = nullptr;  // the race-challenge board

    ScreenType currentScreen = ScreenType::MainMenu;
    bool highScoreShown = false;

    Ref<Camera> camera;                     // turns world positions into screen points; the camera seen on top when unset
    Ref<RectTransform> diamondCounter;      // where flying gems land
    // Inactive gem images over the HUD: a flying gem is taken from the front and put back at the end.
    std::vector<Ref<GameObject>> screenGems;
    Ref<GameObject> key;                    // the flying key; its parent is the key row
    std::array<Ref<Image>, 3> keys{};       // the key slots, white once held
    Ref<GameObject> characterProgressionScreen;
    Ref<GameObject> gemRewardScreen;
    Ref<RectTransform> diamondsPoint;       // the area reward gems rise from
    Ref<GameObject> collectButton;
    Ref<GameObject> nothxcollect;
    Ref<Image> characterSlider;             // the progression meter's fill; its parent is the meter
    Ref<TextLabel> characterSliderPercentageText;
    Ref<GameObject> plus20Button;
    Ref<GameObject> nothxplusButton;
    int characterRVRate = 5;                // steps of the progression meter
    Ref<GameObject> hatOfferUI;             // the offer panel; its first child holds the buttons
    std::vector<Ref<GameObject>> hatsModels;  // [k] shows hat k + 6

    int collectedGems = 0;    // gems credited in this scene: pickups and payouts
    int totalGemsAmount = 0;  // what the end screen pays
    bool collected = false;   // the end screen's gems were paid out
    bool shouldShowOffer = false;  // the progression meter is full: a character offer is due

    // The end screen's collect control: pays totalGemsAmount once. Up to 50 gems fly to the counter and
    // are stored one by one as they land; the rest are stored at once. The character-progression panel
    // follows when the last has flown.
    void CollectGems();
    // One step more on the progression meter (every collected end screen, a rewarded +20%). The fifth
    // step opens the character offer and starts the meter again.
    void UpdateCharacterProgression(int amount);
    bool shouldShowHatOffer = false;
    int currentHatID = 0;
    void SetActiveHat(int id);  // shows hatsModels[id − 6]

    // Gems launched toward the counter and not landed yet. Whatever is still in the air when the scene
    // goes (a restart mid-shower) is stored then, so no gem is ever lost.
    int gemsInFlight() const { return _gemsInFlight; }
    // A payout gem rising at `screenPoint` (pixels) that flies to the counter after `delay` seconds.
    void CreateScreenDiamond(Vector2 screenPoint, Transform* parent, float delay);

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
    Ref<ShopBehaivour> _shopBehaivour;  // the shop the menu's shop control opens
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
    // A shower of `amount` gems rising from the reward area and flying to the counter (the rewarded 200
    // gems, the race-challenge stage rewards); each is stored as it lands.
    void BurstGems(int amount);
    // A hat was picked up: the hat offer for hatID is due after this level.
    void ReportHatOffer(int hatID);
    // A gem picked up at worldPosition flies from there to the gem counter, where it is stored, shown and
    // counted in collectedGems. Without a free gem image it is credited at once.
    void CreateScreenDiamond(const Vector3& worldPosition);
    // A challenge race won: the board is shown and steps up.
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
    float feedbackRise = 60.0f;  // canvas units a feedback text floats up while it fades

    // A floating "+m" rising where a yarn was collected (the world position, on screen). The last text
    // and a running count are kept for tests and tools.
    void CreateScreenText(const Vector3& worldPosition, int scoreMultiplier);
    std::string lastScreenText;
    Vector3 lastScreenTextPosition;
    int screenTextCount = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

private:
    // A flying gem's path on screen: where it rose and where it lands, in pixels.
    struct Flight {
        Vector2 from, to;
    };
    Vector2 ScreenPointOf(const Vector3& worldPosition) const;
    void PlaceHatStage();
    static constexpr float kHatStageDistance = 6.0f;  // world units in front of the camera
    static constexpr float kHatStageHeight = 0.62f;  // of the view's height, from the bottom
    Vector2 RandomPointIn(const RectTransform& area) const;
    int TakeGem();                 // index in _allGems of the first pooled gem, or −1
    void Launch(int gem, float delay);
    void Land(int gem);            // the gem reached the counter
    void CreditGem();
    void SetProgressionFill(float fraction);

    std::vector<Ref<GameObject>> _allGems;  // every gem image, in scene order; _flights matches it
    std::vector<Flight> _flights;
    int _gemsInFlight = 0;
};
