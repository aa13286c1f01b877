#include "Game.h"
#include "content/GameScenes.h"
#include "content/UiLayout.h"
#include "content/LayerTable.h"
#include "content/LevelCatalog.h"
#include "content/CameraTuning.h"
#include "content/CookedRunner.h"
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
#include "platform/time/MainLoop.h"
#include "ui/ScreenType.h"
#include "ui/UIManager.h"
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

Game::Game(Options options) : _options(std::move(options)) {}

Game::~Game() {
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
        if (auto notice = store->TakeStartupNotice()) std::fprintf(stderr, "skein: %s\n", notice->c_str());
        _store = std::move(store);
    } else {
        std::fprintf(stderr, "skein: %s; progress will not be kept this time\n", store->lastError().c_str());
        _store = std::make_unique<MemoryStore>();
    }
    PlayerPrefs::Use(_store.get());

    StartupConfig startup;
    ServicesConfig services;
    try {
        startup = StartupConfig::LoadFromFolder(_options.configDir);
        services = ServicesConfig::LoadFromFolder(_options.configDir);
        LayerTable::LoadFromFolder(_options.configDir);
        RunnerTuning::Install(RunnerTuning::LoadFromFolder(_options.configDir));
        InstallRunnerYarn();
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

    _log = std::make_unique<EventLog>(fs::path(_options.dataDir) / "events.jsonl");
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
        PrintLine("scene " + std::to_string(scene.buildIndex) + " " + scene.name + " loaded (" +
                  (mode == LoadSceneMode::Single ? "single" : "additive") + ")");
    });
    return true;
}

// The yarn the cooker wound (assets/runner/cooked.json) when the file is there; the template's own helix
// otherwise. A file that is there but broken stops the boot (ConfigError).
void Game::InstallRunnerYarn() {
    const fs::path file = CookedRunner::DefaultFile(_options.configDir);
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    const std::string shown = ec ? file.string() : file.lexically_proximate(here).string();
    std::optional<CookedRunner> cooked = CookedRunner::LoadFile(file);
    if (cooked) {
        std::fprintf(stderr, "skein: runner yarn: cooked (%s)\n", shown.c_str());
        CookedRunner::Install(std::move(*cooked));
    } else {
        std::fprintf(stderr, "skein: runner yarn: computed helix (no %s)\n", shown.c_str());
        CookedRunner::Install(CookedRunner{});
    }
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

void Game::Frame(float realDt) { MainLoop::Get().Frame(realDt); }

bool Game::ReachedMainMenu() const {
    const int scene = SceneManager::GetActiveScene().buildIndex;
    return (scene == GameScenes::kMainA || scene == GameScenes::kMainB) && UIManager::agent != nullptr &&
           UIManager::agent->currentScreen == ScreenType::MainMenu;
}

void Game::Shutdown() {
    if (!PlayerPrefs::Save()) std::fprintf(stderr, "skein: saved progress could not be written\n");
}
