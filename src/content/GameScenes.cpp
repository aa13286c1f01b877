#include "GameScenes.h"
#include "character/StringCharacter.h"
#include "character/StringCharacterAI.h"
#include "character/StringMotocycle.h"
#include "flow/GameManager.h"
#include "flow/GlobalUpdateManager.h"
#include "flow/LevelManager.h"
#include "flow/_Init.h"
#include "meta/CustomizationManager.h"
#include "platform/scene/SceneManager.h"
#include "services/ABTestManager.h"
#include "services/Ads_Manager.h"
#include "services/GameAnalitycsManager.h"
#include "services/OriginAdsRect.h"
#include "track/MagnetPowerup.h"
#include "ui/CameraMovement.h"
#include "ui/ScreenType.h"
#include "ui/UIManager.h"

namespace {
const char* const kScreenNames[kScreenCount] = {"MainMenu", "Gameplay", "Win", "Lose", "CharacterOffer",
                                                "HatOffer", "ChestRoom", "NewVeh", "RaceChallange"};
}

void GameScenes::Register(const StartupConfig& config) {
    SceneManager::Register(kFirst, "First", [config] { BuildFirst(config); });
    SceneManager::Register(kLoading, "Loading", [config] { BuildLoading(config); });
    SceneManager::Register(kMainA, "Main A", [] { BuildMain(false); });
    SceneManager::Register(kMainB, "Main B", [] { BuildMain(true); });
}

void GameScenes::BuildFirst(const StartupConfig& config) {
    GameObject* ads = GameObject::Create("Ads_Manager");
    ads->AddComponent<Ads_Manager>()->combineAllVariants = config.combineAllVariants;

    GameObject* frame = GameObject::Create("OriginAdsRect");
    frame->AddComponent<OriginAdsRect>()->testProjectId = config.testProjectId;

    auto* init = GameObject::Create("_Init")->AddComponent<_Init>();
    init->_isAbTest = config.isAbTest;
    init->defaultSceneID = config.loadingSceneId;
    init->defaultValue = config.defaultValue;
}

void GameScenes::BuildLoading(const StartupConfig& config) {
    auto* analytics = GameObject::Create("GameAnalitycsManager")->AddComponent<GameAnalitycsManager>();
    analytics->isABTest = config.analyticsAbTest;
    analytics->defaultSceneId = config.analyticsDefaultSceneId;
}

void GameScenes::BuildMain(bool groupB) {
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<ABTestManager>()->controlGroup = groupB ? ABTestGroup::B : ABTestGroup::A;

    GameObject* canvas = GameObject::Create("Canvas");
    auto* ui = canvas->AddComponent<UIManager>();
    for (int i = 0; i < kScreenCount; ++i) {
        GameObject* screen = GameObject::Create(kScreenNames[i], &canvas->transform());
        GameObject* content = GameObject::Create("Content", &screen->transform());
        const bool shown = i == static_cast<int>(ScreenType::MainMenu);
        screen->SetActive(shown);
        content->SetActive(shown);
        ui->canvasScreens.push_back(screen);
    }
    ui->chestBG = GameObject::Create("ChestBG");
    ui->chestBG->SetActive(false);
    ui->hatOfferENV = GameObject::Create("HatOfferENV");
    ui->hatOfferENV->SetActive(false);

    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->finish = GameObject::Create("Finish");
    levels->finish->SetActive(false);

    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->levelManager = levels;
    game->customizationManager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();

    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    auto* runner = player->AddComponent<StringCharacter>();

    GameObject* opponent = GameObject::Create("Opponent");
    opponent->SetActive(false);  // only race levels wake the opponent
    auto* ai = opponent->AddComponent<StringCharacterAI>();

    GameObject* moto = GameObject::Create("StringMotocycle");
    moto->SetActive(groupB);
    auto* motorcycle = moto->AddComponent<StringMotocycle>();

    auto* magnet = GameObject::Create("Magnet")->AddComponent<MagnetPowerup>();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<CameraMovement>();

    auto* dispatcher = managers->AddComponent<GlobalUpdateManager>();
    dispatcher->_stringCharacter = runner;
    dispatcher->_stringCharacterAI = ai;
    dispatcher->_magnetPowerup = magnet;
    dispatcher->_stringMotocycle = motorcycle;
    dispatcher->_cameraMovement = camera;
}
