/*
 * Turns one loaded GameContent into the game's four scenes: Register hands the scene manager a
 * builder for each. BuildFirst and BuildLoading set up the start-up objects and the loading
 * screen, while BuildMain assembles the whole playable scene. It works by creating objects and
 * filling in their pointers to one another, so the order of its steps matters: the screens come
 * first, then the runner and the opponent, then the managers that need them, and the shop near the
 * end. Button handlers look up the game's managers when pressed, since those are created after the
 * screens.
 */
#include "GameScenes.h"
#include "GameContent.h"
#include "CameraTemplate.h"
#include "EffectsContent.h"
#include "MetaScreens.h"
#include "NodePoolTemplate.h"
#include "PowerUpTemplate.h"
#include "RunnerTemplate.h"
#include "ServiceScreens.h"
#include "ui/RollMultiplierReadout.h"
#include "ui/ColorCueSetting.h"
#include "ui/SteeringSetting.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "character/StringMotocycle.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/ColorManager.h"
#include "flow/FinishLineRun.h"
#include "flow/LevelManager.h"
#include "flow/ThemeManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Primitives.h"
#include "track/BonusBox.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/spline/SplineFollower.h"
#include "flow/_Init.h"
#include "meta/CustomizationManager.h"
#include "meta/ChestRewards.h"
#include "meta/ChestRoomController.h"
#include "services/RewardedVideoManager.h"
#include "meta/ShopBehaivour.h"
#include "meta/UpgradeManager.h"
#include "RunnerOutfit.h"
#include "ShopTemplate.h"
#include "platform/scene/SceneManager.h"
#include "services/ABTestManager.h"
#include "services/Ads_Manager.h"
#include "services/GameAnalitycsManager.h"
#include "services/OriginAdsRect.h"
#include "track/MagnetPowerup.h"
#include "ui/CameraMovement.h"
#include "ui/SoundsManager.h"
#include "flow/ScreenType.h"
#include "ui/FXManager.h"
#include "ui/GamePresentation.h"
#include "ui/MilestoneBar.h"
#include "ui/RaceChallangeUI.h"
#include "body/Colorizer.h"
#include "meta/CostumizsationsShop.h"
#include "ui/StartControl.h"
#include "ui/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/scene/Debug.h"
#include <functional>

namespace {

// The run-finish content: seven posts beside the finish line, coloured warm to cool, that appear when
// the runner crosses the run finish. They stand outside the roll's ±6 lane and have no colliders.
void AddFinishLineContent(FinishLineRun& finish) {
    // Parented under the finish, so the posts travel with it when the level manager moves the
    // finish to percent 0.
    GameObject* holder = GameObject::Create("Content", &finish.transform());
    auto material = Material::Create("FinishPost", ShaderKind::Lit);
    for (int k = 0; k < FinishLineRun::kColouredItems; ++k) {
        GameObject* item = GameObject::Create("Post " + std::to_string(k), &holder->transform());
        // Even k stands on the negative side and odd k on the positive. k / 2 is a whole-number
        // division, so each pair is 0.4 further out than the one before: k = 0 and 1 at x = -6.8
        // and 6.8, k = 2 and 3 at -7.2 and 7.2, and k = 6 alone at -8.0.
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        item->transform().SetLocalPosition(Vector3(side * (6.8f + 0.4f * static_cast<float>(k / 2)), 0.0f, 0.0f));
        // The cube is a child so that its stretch stays off the post object itself. Lifting it by
        // 1.5, half its height of 3.0, puts its foot at the post's origin.
        GameObject* surface = Primitives::CreateObject(PrimitiveType::Cube, "Surface", &item->transform(), material);
        surface->transform().SetLocalPosition(Vector3(0.0f, 1.5f, 0.0f));
        surface->transform().SetLocalScale(Vector3(0.3f, 3.0f, 0.3f));
        finish.content.emplace_back(item);
    }
    // Colour runs from the warm key at 0 to the blue one at 1, while both alpha keys are 1, so the
    // gradient is opaque along its whole length. The counts given to SetKeys must match the
    // lengths of these arrays.
    const GradientColorKey colors[] = {{Color::FromBytes(255, 90, 60), 0.0f}, {Color::FromBytes(60, 140, 255), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    finish.myGradient.SetKeys(colors, 2, alphas, 2);
}
// Object names for the bare screens BuildScreens makes when a layout is absent. This array and
// kScreenLayouts are read with the same index, so a new screen needs an entry at the same place in
// both.
const char* const kScreenNames[kScreenCount] = {"MainMenu", "Gameplay", "Win", "Lose", "CharacterOffer",
                                                "HatOffer", "ChestRoom", "NewVeh", "RaceChallange"};
// The layout of each screen, in ScreenType order, under assets/ui.
const char* const kScreenLayouts[kScreenCount] = {"main_menu", "gameplay", "win", "lose", "character_offer",
                                                  "hat_offer", "chest_room", "new_veh", "race_challange"};

// Kept out of kScreenLayouts because the overlay is not one of the ScreenType screens:
// BuildScreens neither adds it to canvasScreens nor hides it.
const char* const kOverlayLayout = "overlay";

// Gives a pointer into the content's own map, or null when no layout has that name. The pointer
// holds only while that content is alive and its map keeps the entry.
const UiLayout* LayoutNamed(const GameContent& content, const std::string& name) {
    const auto it = content.uiLayouts.find(name);
    return it != content.uiLayouts.end() ? &it->second : nullptr;
}

// A null button is passed over, so a control that a layout lacks loses its own action while the
// rest of the screen is still wired.
void OnClick(Button* button, std::function<void()> action) {
    if (button != nullptr) button->AddListener(std::move(action));
}

// The agent is read at the press and not when the button is wired, because BuildScreens runs
// before BuildMain creates this scene's GameManager.
void Restart() {
    if (GameManager::agent != nullptr) GameManager::agent->Restart();
}

// The race-challenge board: five rows with their ticks, the medals of races 3 to 5, the stage column
// and its marker, the prize, and the controls. Start turns the challenge on (the scene reloads into the
// first stage), the next-race control reloads into the next stage, and the victory panel's continue
// reloads into the ordinary levels. Back leaves for the main menu, or, once this scene's race is over,
// reloads, since a finished run cannot start again.
void BuildRaceChallenge(UiScreen& screen, UIManager& ui) {
    // The board component goes on the screen's first child, not on its root. With no root or no
    // child the function leaves before it assigns ui._raceChallangeUI, which is why BuildMain
    // tests that pointer before linking the shop to it.
    GameObject* content = screen.root != nullptr && screen.root->transform().childCount() > 0
                              ? &screen.root->transform().GetChild(0)->gameObject()
                              : nullptr;
    if (content == nullptr) return;
    auto* board = content->AddComponent<RaceChallangeUI>();
    ui._raceChallangeUI = board;
    for (int i = 0; i < RaceChallangeUI::kStages; ++i) board->checkmarks.push_back(screen.RequireObject("checkmark" + std::to_string(i)));
    for (int k = 0; k < 3; ++k) board->medals.push_back(screen.RequireObject("medal" + std::to_string(k)));
    // Runs up to and including kStages, so the stage column has one marker more than there are
    // rows: with five rows, raceStage0 to raceStage5.
    for (int s = 0; s <= RaceChallangeUI::kStages; ++s) board->raceStages.push_back(screen.RequireObject("raceStage" + std::to_string(s)));
    board->placeholder = screen.RequireObject("placeholder");
    board->bestRewardIcon = screen.Require<Image>("bestRewardIcon");
    board->startButton = screen.RequireObject("startRaceChallange");
    board->nextButton = screen.RequireObject("nextRaceChallange");
    board->mainWindow = screen.RequireObject("mainWindow");
    board->vicotryWindow = screen.RequireObject("victoryWindow");
    board->victoryScreenReward = screen.Require<Image>("victoryScreenReward");
    OnClick(screen.Require<Button>("startRaceChallange"), [] {
        if (LevelManager::agent != nullptr) LevelManager::agent->StartRaceLevels();
    });
    OnClick(screen.Require<Button>("nextRaceChallange"), Restart);
    OnClick(screen.Require<Button>("victoryContinue"), Restart);
    UIManager* manager = &ui;
    // The menu is shown first, and then progressed, read at the press and not at wiring time,
    // decides whether the scene reloads as well.
    OnClick(screen.Require<Button>("closeRaceChallange"), [manager, board] {
        manager->SetCrossPromo(true);
        manager->SetScreen(ScreenType::MainMenu);
        if (board->progressed) Restart();
    });
}
}

// Each builder holds its own share of the content, so the content lives as long as the
// registrations do, and the references the builders receive are good at each reload. The two main
// scenes use one builder and differ only in the flag.
void GameScenes::Register(std::shared_ptr<const GameContent> content) {
    SceneManager::Register(kFirst, "First", [content] { BuildFirst(*content); });
    SceneManager::Register(kLoading, "Loading", [content] { BuildLoading(*content); });
    SceneManager::Register(kMainA, "Main A", [content] { BuildMain(*content, false); });
    SceneManager::Register(kMainB, "Main B", [content] { BuildMain(*content, true); });
}

// GameContent::Load checks this list against the ui folder at start-up, so a layout that a scene
// looks up by name has to be listed here or its absence goes unnoticed until the screen is built.
// The nine screens, the overlay, six panels and the loading screen make 17 names.
std::vector<std::string> GameScenes::LayoutNames() {
    std::vector<std::string> names(std::begin(kScreenLayouts), std::end(kScreenLayouts));
    names.emplace_back(kOverlayLayout);
    for (const char* panel : {"shop", "settings", "tips", "quit", "developer", "native_ads"}) names.emplace_back(panel);
    names.emplace_back("loading");
    return names;
}

void GameScenes::BuildFirst(const GameContent& content) {
    const StartupConfig& config = content.startup;
    GameObject* ads = GameObject::Create("Ads_Manager");
    ads->AddComponent<Ads_Manager>()->combineAllVariants = config.combineAllVariants;

    GameObject* frame = GameObject::Create("OriginAdsRect");
    auto* adsRect = frame->AddComponent<OriginAdsRect>();
    adsRect->testProjectId = config.testProjectId;
    ServiceScreens::BuildFirst(*adsRect, [&content](const std::string& name) { return LayoutNamed(content, name); });

    // The loading screen shows from the first frame, while the publisher's SDK starts.
    if (const UiLayout* layout = LayoutNamed(content, "loading")) layout->Build(nullptr);

    auto* init = GameObject::Create("_Init")->AddComponent<_Init>();
    init->_isAbTest = config.isAbTest;
    init->defaultSceneID = config.loadingSceneId;
    init->defaultValue = config.defaultValue;
}

void GameScenes::BuildLoading(const GameContent& content) {
    auto* analytics = GameObject::Create("GameAnalitycsManager")->AddComponent<GameAnalitycsManager>();
    analytics->isABTest = content.startup.analyticsAbTest;
    analytics->defaultSceneId = content.startup.analyticsDefaultSceneId;
    // An empty group leaves forcedGroup untouched. Otherwise exactly "B" forces "b", and any other
    // text forces "a".
    if (!content.startup.group.empty()) analytics->forcedGroup = content.startup.group == "B" ? "b" : "a";
    // The loading screen, whose label the loading sequence writes while it waits.
    if (const UiLayout* layout = LayoutNamed(content, "loading")) {
        // The same layout the first scene shows, built afresh for this scene because the label has
        // to be handed to the analytics object created here.
        UiScreen screen = layout->Build(nullptr);
        analytics->debugStatus = screen.Require<TextLabel>("debugStatus");
        for (const ContentProblem& p : screen.problems) Debug::ProblemOnce(p.ToString());
    }
}

// Runs again on every restart, so nothing that must outlast a run can live only in the objects
// made here. The flag changes three things: the group given to ABTestManager, whether the
// motorcycle button is switched off, and whether the runner is built with motorcycle tuning.
void GameScenes::BuildMain(const GameContent& content, bool groupB) {
    // The runner's, the body's and the track's presentation calls go to this scene's receivers.
    Presentation::Install(&GamePresentation::Shared());
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<ABTestManager>()->controlGroup = groupB ? ABTestGroup::B : ABTestGroup::A;

    GameObject* canvas = GameObject::Create("Canvas");
    auto* ui = canvas->AddComponent<UIManager>();
    // Has to come before the rest of the scene: later steps read what it puts into the UIManager,
    // such as the opponent's slider, the two icons and the race board, and SetMotorButton below
    // follows the assignment of motorButton.
    BuildScreens(content, *ui, canvas->transform());
    // Group A has no motorcycle: its start-with-motorcycle offer would sell a ride that never comes.
    if (!groupB) ui->SetMotorButton(false);
    GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    ui->chestBG = GameObject::Create("ChestBG");
    ui->chestBG->SetActive(false);
    ui->hatOfferENV = GameObject::Create("HatOfferENV");
    ui->hatOfferENV->SetActive(false);
    EffectsContent::BuildHatOffer(*ui, content.catalogue);
    EffectsContent::BuildGemSpinner();
    EffectsContent::BuildWorldLabels();

    GameObject::Create("ColorManager")->AddComponent<ColorManager>()->colors = content.themes.yarnColors;
    // The far road fades into the theme's fog: from 60 units out, gone by 260 (past the camera's sight of
    // the next bends, well before the far plane).
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 60.0f;
    RenderSettings::fogEndDistance = 260.0f;
    BuildNodePool();


    // Each runner rides a path follower: its first child marks the spawn point, the runner hangs below it.
    auto makeFollower = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* follower = go->AddComponent<SplineFollower>();
        follower->direction = SplineDirection::Backward;  // levels run from the path's end to its start
        follower->follow = false;                         // the run starts from the main menu
        follower->travelInLongFrameSteps = true;          // a slow frame must not carry a runner past a trigger
        // Made here, before BuildRunner or BuildOpponent hangs anything under the follower, so
        // that it is child 0.
        GameObject::Create("Spawn", &go->transform());
        return follower;
    };
    SplineFollower* playerFollower = makeFollower("PlayerFollower");
    // Group B's runner carries the motorcycle made of string; group A has none.
    auto* runner = BuildRunner(&playerFollower->transform(), content.runner, content.runnerYarn,
                               groupB ? &content.motorcycle : nullptr)
                       ->GetComponent<StringCharacter>();
    // Added before the opponent is built, because the opponent is later stored through a
    // GetComponent look-up of this same component on the canvas.
    canvas->AddComponent<StartControl>()->character = runner;
    // The upgrades were built with the screens and given a null runner, since there was none yet;
    // this fills it in. Without layouts BuildScreens stops before making them, so the search may
    // find nothing.
    if (auto* upgrades = canvas->GetComponentInChildren<UpgradeManager>(true)) upgrades->_stringCharacter = runner;
    RewardedVideoManager* videos = ServiceScreens::BuildMainServices(runner);
    SteeringSetting::Load(content.runner.steeringSensitivity);
    ColorCueSetting::Load();
    if (auto* sounds = videos != nullptr ? videos->GetComponent<SoundsManager>() : nullptr) {
        EffectsContent::BuildSounds(*sounds, content.folders.assets / "audio", content.effects);
    }
    EffectsContent::BuildEffects(playerFollower->transform(), content.effects);

    SplineFollower* opponentFollower = makeFollower("OpponentFollower");
    opponentFollower->gameObject().SetActive(false);  // only race levels wake the opponent
    // Built in both main scenes whether or not the level is a race, from the same runner tuning
    // and yarn as the player plus its own opponent tuning. The follower is already inactive by
    // now, so the opponent is made asleep.
    auto* ai = BuildOpponent(&opponentFollower->transform(), content.runner, content.runnerYarn, content.opponent)->GetComponent<StringCharacterAI>();
    canvas->GetComponent<StartControl>()->opponent = ai;
    ai->mySlider = ui->opponentSlider;
    if (auto* colorizer = ai->GetComponent<Colorizer>()) {
        // The colorizer looked up here is the opponent's, yet it is given both icons, the player's
        // included.
        colorizer->myIcon = ui->opponentIcon;
        colorizer->playerIcon = ui->playerIcon;
    }

    GameObject* levelObject = GameObject::Create("LevelManager");
    auto* themes = levelObject->AddComponent<ThemeManager>();
    themes->_themes = content.themes.themes;
    themes->bonusTheme = content.themes.bonus;
    themes->raceTheme = content.themes.race;
    auto* levels = levelObject->AddComponent<LevelManager>();
    levels->finish = GameObject::Create("Finish")->AddComponent<FinishLineRun>();
    // The run finish is a gate across the road: entering it starts the final roll.
    GameObject* runFinish = GameObject::Create("RunFinish", &levels->finish->transform());
    runFinish->tag = "Run Finish";
    auto* gate = runFinish->AddComponent<BoxCollider>();
    gate->isTrigger = true;
    // Centred at y = 3, the box covers x from -7 to 7, past the roll's ±6 lane on both sides, and
    // y from 0 to 6. It is only one unit deep, which is why the followers travel in steps on a
    // slow frame: a single long move could jump right over it.
    gate->size = {14.0f, 6.0f, 1.0f};
    gate->center = {0.0f, 3.0f, 0.0f};
    // Race and bonus levels end at the race finish: a gate across the road with the winner's chest.
    GameObject* raceFinish = GameObject::Create("RaceFinish", &levels->finish->transform());
    raceFinish->tag = "Race Finish";
    auto* raceGate = raceFinish->AddComponent<BoxCollider>();
    raceGate->isTrigger = true;
    raceGate->size = {14.0f, 6.0f, 1.0f};
    raceGate->center = {0.0f, 3.0f, 0.0f};
    GameObject* chest = Primitives::CreateObject(PrimitiveType::Cube, "Chest", &raceFinish->transform(), nullptr);
    // Raised by half its height of 1.2, the chest stands on the ground. At z = 3.0 with a depth of
    // 1.2 it reaches from 2.4 to 3.6, clear of the gate's box, which ends at 0.5.
    chest->transform().SetLocalPosition({0.0f, 0.6f, 3.0f});
    chest->transform().SetLocalScale({1.6f, 1.2f, 1.2f});
    auto* box = chest->AddComponent<BonusBox>();
    box->myReward = 200;  // the bonus level's race-finish reward
    // Both gates hang at the same place under the finish and have the same size, so this one
    // starts inactive. In a newly built scene only the run finish can be entered until something
    // wakes the race finish.
    raceFinish->SetActive(false);
    AddFinishLineContent(*levels->finish);
    levels->start = &GameObject::Create("Start")->transform();
    levels->_pathFollower = playerFollower;
    levels->_opponentFollower = opponentFollower;
    levels->_character = runner;
    levels->_opponent = ai;
    levels->levels = content.levels;
    levels->raceLevels = content.raceLevels;

    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->levelManager = levels;
    game->customizationManager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();
    // Set before the manager is passed to BuildRunnerOutfit and later to BuildShop, so both
    // receive it with the unlock order in place.
    game->customizationManager->hatsUnlockOrder = content.catalogue.hatsUnlockOrder;
    BuildRunnerOutfit(*runner, content.catalogue, *game->customizationManager);

    // The magnet is kept because the update dispatcher below needs a pointer to it.
    MagnetPowerup* magnet = BuildPowerUps(*runner, content.runner);

    // Made ahead of the camera rig, which takes the light as an argument.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<Light>();

    // The follow camera's rig rides the runner's follower and eases after the runner (camera.json).
    CameraMovement* camera = BuildCameraRig(*playerFollower, *runner, sun, content.camera);

    // Added only now that the runner, the opponent, the magnet and the camera exist to be filled
    // in, and still ahead of BuildShop, which is handed the dispatcher.
    auto* dispatcher = managers->AddComponent<GlobalUpdateManager>();
    dispatcher->_stringCharacter = runner;
    dispatcher->_stringCharacterAI = ai;
    dispatcher->_magnetPowerup = magnet;
    dispatcher->_stringMotocycle = runner->GetComponent<StringMotocycle>();
    dispatcher->_cameraMovement = camera;

    // The shop comes this late because it takes the runner, the dispatcher and the customization
    // manager. The menu's shop button was wired with the screens and tests _shopBehaivour at the
    // press, so it does nothing until this assignment is made.
    ui->_shopBehaivour = BuildShop(LayoutNamed(content, "shop"), content.catalogue, *runner, *dispatcher, *game->customizationManager);
    // The race board was made with the screens, before there was a shop, so the two are joined
    // here, and only if both were built.
    if (ui->_raceChallangeUI != nullptr && ui->_shopBehaivour != nullptr) {
        ui->_raceChallangeUI->_costumizsationsShop = ui->_shopBehaivour->GetComponent<CostumizsationsShop>();
    }
    // The rewards of watched videos that belong to the shop, the upgrades and the chest room.
    videos->chestRoom = canvas->GetComponentInChildren<ChestRoomController>(true);
    videos->shop = ui->_shopBehaivour.get();
    videos->_upgradeManager = canvas->GetComponentInChildren<UpgradeManager>(true);
}

// Builds the screens in ScreenType order, then binds their named parts to the UIManager's fields
// and their buttons to its methods. The order is a rule to keep: the code below finds a screen by
// using its ScreenType as an index, and canvasScreens is filled in the same order. Only the main
// menu starts visible.
void GameScenes::BuildScreens(const GameContent& content, UIManager& ui, Transform& canvas) {
    UiScreen screens[kScreenCount];
    for (int i = 0; i < kScreenCount; ++i) {
        const bool shown = i == static_cast<int>(ScreenType::MainMenu);
        if (const UiLayout* layout = LayoutNamed(content, kScreenLayouts[i])) {
            screens[i] = layout->Build(&canvas);
        } else {
            // A screen without a layout still gets an object, so that canvasScreens has no gap and
            // each later screen keeps its index. Its Content child is active on the main menu
            // alone.
            screens[i].root = GameObject::Create(kScreenNames[i], &canvas);
            GameObject::Create("Content", &screens[i].root->transform())->SetActive(shown);
        }
        screens[i].root->SetActive(shown);
        ui.canvasScreens.push_back(screens[i].root);
    }
    // With no layouts at all, as in a default-made GameContent, the bare screens are the whole
    // result: no label, slider or button is bound, and code using those fields has to cope with
    // that.
    if (content.uiLayouts.empty()) return;

    const UiLayout* overlayLayout = LayoutNamed(content, kOverlayLayout);
    // Without its layout the overlay becomes an empty UiScreen, so the calls below still have an
    // object to ask for parts.
    UiScreen overlay = overlayLayout != nullptr ? overlayLayout->Build(&canvas) : UiScreen{};
    UiScreen& menu = screens[static_cast<int>(ScreenType::MainMenu)];
    UiScreen& hud = screens[static_cast<int>(ScreenType::Gameplay)];
    UiScreen& win = screens[static_cast<int>(ScreenType::Win)];
    UiScreen& lose = screens[static_cast<int>(ScreenType::Lose)];
    // Button handlers run long after this function has returned, so they copy this pointer. The
    // UiScreen references above point into a local array and must not be captured in a handler.
    UIManager* manager = &ui;

    ui.levelText = menu.Require<TextLabel>("levelText");
    ui.menuHighScore = menu.Require<TextLabel>("menuHighScore");
    ui.motorButton = menu.RequireObject("motorButton");
    OnClick(menu.Require<Button>("raceChallengeButton"), [manager] { manager->ShowRaceChanllanges(); });
    ui.comingSoonText = menu.RequireObject("comingSoonText");
    OnClick(menu.Require<Button>("shopButton"), [manager] {
        if (manager->_shopBehaivour != nullptr) manager->_shopBehaivour->OpenShop();
    });
    if (GameObject* barObject = menu.RequireObject("MilestoneBar")) {
        auto* bar = barObject->AddComponent<MilestoneBar>();
        // Names count from 1 and entries from 0: milestone1 becomes entry 0 and milestone10 entry
        // 9.
        for (int i = 1; i <= 10; ++i) bar->milestones.push_back(menu.Require<Image>("milestone" + std::to_string(i)));
        bar->tap2race = menu.RequireObject("tap2race");
        bar->bonusLevel = menu.RequireObject("bonusLevel");
        bar->giftIcon = menu.RequireObject("giftIcon");
    }
    MetaScreens::BuildUpgrades(menu, nullptr);  // the runner is set once it is built

    // Each slider is stored under its SliderType value, so the order of these three lines does not
    // matter, but the type and the layout name on each line must belong together.
    ui._sliders[static_cast<size_t>(SliderType::Cannon)] = hud.Require<Slider>("CannonSlider");
    ui._sliders[static_cast<size_t>(SliderType::LevelSlider)] = hud.Require<Slider>("LevelSlider");
    ui._sliders[static_cast<size_t>(SliderType::HealthBarSlider)] = hud.Require<Slider>("HealthBarSlider");
    ui.from = hud.Require<TextLabel>("from");
    ui.to = hud.Require<TextLabel>("to");
    ui.scoreText = hud.Require<TextLabel>("scoreText");
    // The readout is given the score label itself, not one of its own, so it and any other code
    // that writes ui.scoreText share the same text.
    ui.gameObject().AddComponent<RollMultiplierReadout>()->readout = ui.scoreText;
    ui.shootText = hud.RequireObject("shootText");

    ui.endScore = win.Require<TextLabel>("endScore");
    ui.multiplier = win.Require<TextLabel>("multiplier");
    ui.totalGems = win.Require<TextLabel>("totalGems");
    ui.highScore = win.Require<TextLabel>("highScore");
    ui.collectx2text = win.Require<TextLabel>("collectx2text");
    auto restart = [] {
        if (GameManager::agent != nullptr) GameManager::agent->Restart();
    };
    // Collecting pays the level's gems; the end screen moves on to the progression meter and Next once
    // the shower has flown.
    EffectsContent::WireRewards(ui, overlay, win, screens[static_cast<int>(ScreenType::HatOffer)], content.effects);
    // Two buttons share this handler, and it does not itself reload the scene; on the win screen
    // the restart handler is bound only to nextButton and nothxplusButton.
    auto collect = [manager] { manager->CollectGems(); };
    OnClick(win.Require<Button>("collectButton"), collect);
    OnClick(win.Require<Button>("nothxcollect"), collect);
    OnClick(win.Require<Button>("nextButton"), restart);
    OnClick(win.Require<Button>("nothxplusButton"), restart);
    OnClick(lose.Require<Button>("retryButton"), restart);

    OnClick(screens[static_cast<int>(ScreenType::ChestRoom)].Require<Button>("closeChestRoom"), [manager] { manager->CloseChestRoom(); });
    UiScreen& chestRoom = screens[static_cast<int>(ScreenType::ChestRoom)];
    MetaScreens::BuildChestRoom(chestRoom, content.chest);
    OnClick(screens[static_cast<int>(ScreenType::NewVeh)].Require<Button>("closeVehScreen"), [manager] { manager->CloseVehScreen(); });
    BuildRaceChallenge(screens[static_cast<int>(ScreenType::RaceChallange)], ui);

    ui.opponentSlider = hud.Require<Slider>("OpponentSlider");
    ui.opponentIcon = hud.RequireObject("OpponentIcon");
    ui.playerIcon = hud.RequireObject("PlayerIcon");
    ui.diamoundText = overlay.Require<TextLabel>("diamoundText");
    // A name's place in this list is its index in powerUpIcons, FeverIcon at 0 up to KeyIcon at 4.
    // Reordering the names would show the wrong icon for a power-up.
    const char* const iconNames[kPowerUpCount] = {"FeverIcon", "MagnetIcon", "ShieldIcon", "SlowmoIcon", "KeyIcon"};
    for (int i = 0; i < kPowerUpCount; ++i) ui.powerUpIcons[static_cast<size_t>(i)] = hud.Require<Image>(iconNames[i]);
    for (int i = 1; i <= 6; ++i) {
        // A label the overlay lacks is skipped and not stored as null, so the pool can hold fewer
        // than six entries. Those that are found start hidden.
        if (TextLabel* text = overlay.Require<TextLabel>("feedback" + std::to_string(i))) {
            text->gameObject().SetActive(false);
            ui.feedbackPool.push_back(text);
        }
    }

    // Every layout file is checked when the game boots; a part missing here is a file edited since. Said
    // once: the scene is built again on every restart.
    for (const UiScreen* s : {&menu, &hud, &win, &lose, &overlay, &chestRoom, &screens[static_cast<int>(ScreenType::RaceChallange)]}) {
        for (const ContentProblem& p : s->problems) Debug::ProblemOnce(p.ToString());
    }
    // Receives the whole array of screens along with a look-up for further layouts by name. The
    // array ends with this function, so anything meant to last has to hold on to the built objects
    // and not to the array's entries.
    ServiceScreens::BuildMainPanels(ui, canvas, screens, [&content](const std::string& name) { return LayoutNamed(content, name); });
}
