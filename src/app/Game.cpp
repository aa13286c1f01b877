#include "Game.h"
#include "content/GameScenes.h"
#include "flow/SaveKeys.h"
#include "content/UiLayout.h"
#include "content/LayerTable.h"
#include "content/LevelCatalog.h"
#include "content/CameraTuning.h"
#include "content/RunnerTuning.h"
#include "content/ThemeConfig.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "content/StartupConfig.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/ServicesConfig.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/AutoSave.h"
#include "platform/store/StorageConfig.h"
#include "platform/time/Time.h"
#include "StopSignals.h"
#include "platform/time/MainLoop.h"
#include "ui/ScreenType.h"
#include "ui/UIManager.h"
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

Game::Game(Options options) : _options(std::move(options)) {}

Game::~Game() {
    Shutdown();
    PlayerPrefs::Use(nullptr);
    Services::Reset();
}

void Game::PrintLine(const std::string& line) const {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool Game::Boot() {
    Random::InitState(_options.seed);
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);

    auto store = std::make_unique<SqliteStore>();
    if (store->Open(fs::path(_options.dataDir) / "progress.db")) {
        if (auto notice = store->TakeNotice()) std::fprintf(stderr, "skein: %s\n", notice->c_str());
        _store = std::move(store);
    } else {
        std::fprintf(stderr, "skein: %s; progress will not be kept this time\n", store->lastError().c_str());
        _store = std::make_unique<MemoryStore>();
    }
    PlayerPrefs::Use(_store.get());
    PlayerPrefs::SetIntRules(SaveKeys::INT_RULES);
    const std::vector<std::string> mended = PlayerPrefs::MendStoredValues();
    for (const std::string& line : mended) std::fprintf(stderr, "skein: %s\n", line.c_str());
    if (!mended.empty()) PlayerPrefs::Save();  // said once: the next launch finds the mended values

    StartupConfig startup;
    ServicesConfig services;
    StorageConfig storage;
    try {
        storage = StorageConfig::LoadFromFolder(_options.configDir);
        startup = StartupConfig::LoadFromFolder(_options.configDir);
        services = ServicesConfig::LoadFromFolder(_options.configDir);
        LayerTable::LoadFromFolder(_options.configDir);
        RunnerTuning::Install(RunnerTuning::LoadFromFolder(_options.configDir));
        const ThemeConfig themes = ThemeConfig::LoadFromFolder(_options.configDir);
        GameScenes::SetThemes(themes.themes, themes.bonus, themes.race);
        GameScenes::SetYarnColors(themes.yarnColors);
        CameraTuning::Install(CameraTuning::LoadFromFolder(_options.configDir));
    } catch (const std::exception& e) {
        _error = e.what();
        return false;
    }

    // A level that fails its checks is never played: its slot stays empty and the problem is said once.
    LevelCatalog::Loaded levels = LevelCatalog::LoadAll(LevelsDir());
    for (const auto& problem : levels.problems) std::fprintf(stderr, "skein: %s\n", problem.ToString().c_str());
    GameScenes::SetLevels(std::move(levels.templates), {});

    AutoSave::Reset();
    AutoSave::SetInterval(storage.commitIntervalSeconds);
    _log = std::make_unique<EventLog>(fs::path(_options.dataDir) / "events.jsonl");
    _log->SetMaxBytes(storage.eventLogMaxBytes);
    Services::SetLog(_log.get());
    Services::InstallLocals(services);
    if (_options.headless) {
        _log->SetListener([this](const LoggedEvent& e, std::string_view) {
            std::string line = "event " + e.service + " " + e.event;
            for (const auto& [k, v] : e.attributes) line += " " + k + "=" + v;
            PrintLine(line);
        });
    }
    MainLoop::Get().AddFrameService([](float dt) { Services::Tick(dt); });
    MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    ConfigureLayerMatrix();

    // The screen layouts sit beside the configuration folder (assets/ui next to assets/config).
    std::vector<std::string> uiProblems;
    auto layouts = UiLayout::LoadFolder((fs::path(_options.configDir) / "..").lexically_normal() / "ui", uiProblems);
    if (!uiProblems.empty()) {
        _error = uiProblems.front();
        for (size_t i = 1; i < uiProblems.size(); ++i) _error += "\n" + uiProblems[i];
        return false;
    }
    GameScenes::SetUiLayouts(std::move(layouts));
    GameScenes::Register(startup);
    SceneManager::AddSceneLoadedListener([this](const Scene& scene, LoadSceneMode mode) {
        AutoSave::CommitSoon();
        PrintLine("scene " + std::to_string(scene.buildIndex) + " " + scene.name + " loaded (" +
                  (mode == LoadSceneMode::Single ? "single" : "additive") + ")");
    });
    return true;
}

std::string Game::LevelsDir() const {
    return (fs::path(_options.configDir) / ".." / "levels").lexically_normal().string();
}

void Game::ConfigureLayerMatrix() {
    // Ray casts and overlap queries see the world as of the last physics step, as the runner's wall and
    // ground rays expect: the track they look for does not move, and syncing every transform before each
    // query cost more than the rest of the query.
    Physics::SetAutoSyncTransforms(false);
    // The body's hazard sensors never touch the track surface.
    const int sensor = LayerMask::NameToLayer("Body Sensor");
    if (sensor >= 0) {
        for (const char* surface : {"Ground", "Ramp", "Split Wall"}) {
            const int l = LayerMask::NameToLayer(surface);
            if (l >= 0) Physics::IgnoreLayerCollision(sensor, l, true);
        }
    }
    // Loose yarn and thrown pieces land on the track and touch nothing else.
    const int thrown = LayerMask::NameToLayer("Thrown");
    if (thrown < 0) return;
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(thrown, layer, true);
    for (const char* surface : {"Ground", "Ramp"}) {
        const int l = LayerMask::NameToLayer(surface);
        if (l >= 0) Physics::IgnoreLayerCollision(thrown, l, false);
    }
}

void Game::LoadFirstScene() { SceneManager::LoadSceneNow(GameScenes::kFirst); }

void Game::Frame(float realDt) {
    if (const int signal = StopSignals::Received()) throw StopRequested{signal};
    MainLoop::Get().Frame(realDt);
    AutoSave::EndOfFrame(Time::unscaledTimeAsDouble());
    if (auto notice = PlayerPrefs::Store().TakeNotice()) std::fprintf(stderr, "skein: %s\n", notice->c_str());
}

bool Game::ReachedMainMenu() const {
    const int scene = SceneManager::GetActiveScene().buildIndex;
    return (scene == GameScenes::kMainA || scene == GameScenes::kMainB) && UIManager::agent != nullptr &&
           UIManager::agent->currentScreen == ScreenType::MainMenu;
}

bool Game::Shutdown() {
    if (_shutDown) return _saved;
    _shutDown = true;
    // The world goes first, while the store, the services and the engine it calls into still work; what
    // its components write on the way out is saved with the rest.
    MainLoop::Get().Shutdown();
    _saved = AutoSave::CommitNow();
    if (!_saved) std::fprintf(stderr, "skein: saved progress could not be written\n");
    return _saved;
}
