#include "Game.h"
#include "content/ContentFile.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "content/ProductIcons.h"
#include "flow/SaveKeys.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/EventLog.h"
#include "platform/spline/MeshGenerator.h"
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
#include "flow/ScreenType.h"
#include "ui/Haptics.h"
#include "ui/UIManager.h"
#include "platform/scene/Debug.h"
#include <filesystem>

namespace fs = std::filesystem;

Game::Game(Options options) : _options(std::move(options)) {
    if (_options.frameTimeJitter) _clock = FrameClock::Jittered(*_options.frameTimeJitter);
}

Game::~Game() {
    Shutdown();
    PlayerPrefs::Use(nullptr);
    Services::Reset();
}

void Game::PrintLine(const std::string& line) const { Debug::Print(line); }

bool Game::Boot() {
    // A game starts as a launch does, whatever an earlier game of this process left behind (tests and
    // benchmarks boot several): no finger down, and a fresh simulation.
    Input::Reset();
    PhysicsWorld::Get().Reset();
    MeshGenerator::drawing = !_options.headless;  // without a window, meshes only drawing reads wait
    Random::InitState(_options.seed);
    Haptics::Reset();  // a game's clock starts at 0
    std::error_code ec;
    fs::create_directories(_options.dataDir, ec);

    auto store = std::make_unique<SqliteStore>();
    if (store->Open(fs::path(_options.dataDir) / "progress.db")) {
        if (auto notice = store->TakeNotice()) Debug::Problem(*notice);
        _store = std::move(store);
    } else {
        Debug::Problem(store->lastError() + "; progress will not be kept this time");
        _store = std::make_unique<MemoryStore>();
    }
    PlayerPrefs::Use(_store.get());
    PlayerPrefs::SetIntRules(SaveKeys::INT_RULES);
    const std::vector<std::string> mended = PlayerPrefs::MendStoredValues();
    for (const std::string& line : mended) Debug::Problem(line);
    if (!mended.empty()) PlayerPrefs::Save();  // said once: the next launch finds the mended values

    // Every content file is read and checked before anything starts: a file that cannot be used stops
    // the game with its problems, each naming the file, element and field.
    ContentProblems problems;
    std::optional<GameContent> content = GameContent::Load(ContentFolders::At(_options.assetsDir, _options.configDir), problems);
    if (!content) {
        for (const ContentProblem& p : problems) _error += (_error.empty() ? "" : "\n") + p.ToString();
        return false;
    }

    if (!_options.group.empty()) content->startup.group = _options.group;
    // Which yarn the runner is wound with: the cooker's when its file is there, the computed helix otherwise.
    const CookedRunner& yarn = content->runnerYarn;
    PrintLine(yarn.empty() ? "runner yarn: computed helix (no " + ContentFile::Label(content->folders.runnerYarn()) + ")"
                           : "runner yarn: cooked, " + yarn.source + " (" + std::to_string(yarn.pointCount()) + " points)");

    StorageConfig storage;
    try {
        storage = StorageConfig::LoadFromFolder(content->folders.config);
    } catch (const std::exception& e) {
        _error = e.what();
        return false;
    }
    AutoSave::Reset();
    AutoSave::SetInterval(storage.commitIntervalSeconds);
    _log = std::make_unique<EventLog>(fs::path(_options.dataDir) / "events.jsonl");
    _log->SetMaxBytes(storage.eventLogMaxBytes);
    Services::SetLog(_log.get());
    Services::InstallLocals(content->services);
    if (_options.headless) {
        _log->SetListener([this](const LoggedEvent& e, std::string_view) {
            std::string line = "event " + e.service + " " + e.event;
            for (const auto& [k, v] : e.attributes) line += " " + k + "=" + v;
            PrintLine(line);
        });
    }
    MainLoop::Get().AddFrameService([](float dt) { Services::Tick(dt); });
    MainLoop::Get().SetPhysics(&PhysicsWorld::Get());
    // Ray casts and overlap queries see the world as of the last physics step, as the runner's wall and
    // ground rays expect: the track they look for does not move, and syncing every transform before each
    // query cost more than the rest of the query.
    Physics::SetAutoSyncTransforms(false);
    ProductIcons::Install(content->catalogue);  // the shop's pictures, painted when the window first draws
    GameScenes::Register(std::make_shared<const GameContent>(std::move(*content)));
    SceneManager::AddSceneLoadedListener([this](const Scene& scene, LoadSceneMode mode) {
        AutoSave::CommitSoon();
        PrintLine("scene " + std::to_string(scene.buildIndex) + " " + scene.name + " loaded (" +
                  (mode == LoadSceneMode::Single ? "single" : "additive") + ")");
    });
    return true;
}

void Game::LoadFirstScene() { SceneManager::LoadSceneNow(GameScenes::kFirst); }

void Game::Frame(float realDt) {
    if (const int signal = StopSignals::Received()) throw StopRequested{signal};
    MainLoop::Get().Frame(realDt);
    AutoSave::EndOfFrame(Time::unscaledTimeAsDouble());
    if (auto notice = PlayerPrefs::Store().TakeNotice()) Debug::Problem(*notice);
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
    if (!_saved) Debug::Problem("saved progress could not be written");
    return _saved;
}
