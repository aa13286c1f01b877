/*
 * Settles which A/B group the player is in, loads the matching scene, and afterwards reports level
 * progress to analytics. Start initialises the SDK before the Loading coroutine queries it. A
 * forced group comes first, then a stored one, then the remote configuration; the manager outlives
 * the loading scene, so its coroutine can see the load through.
 */
#include "GameAnalitycsManager.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "platform/math/Format.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/sdk/Services.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/TextLabel.h"

namespace {
std::string LevelName() { return Format::Sub("Level {0}", PlayerPrefs::GetInt(SaveKeys::LEVEL, 0)); }
}  // namespace

void GameAnalitycsManager::Awake() {
    agent = this;
    World::Get().DontDestroyOnLoad(&gameObject());
}

void GameAnalitycsManager::OnDestroy() {
    if (agent == this) agent = nullptr;
}

void GameAnalitycsManager::Start() {
    Services::Analytics().Initialize();
    StartCoroutine(Loading());
}

Routine GameAnalitycsManager::Loading() {
    IAnalyticsSdk& analytics = Services::Analytics();
    const std::string stored = PlayerPrefs::GetString(SaveKeys::AB_TEST, SaveKeys::AB_TEST_UNSET);
    int scene = defaultSceneId;
    // Takes precedence even over a stored group, and writes nothing to PlayerPrefs.
    if (!forcedGroup.empty()) {
        variation = forcedGroup;
        scene = variation == "b" ? 2 : 1;
    } else if (isABTest) {
        if (stored != SaveKeys::AB_TEST_UNSET) {
            variation = stored;
        } else {
            // One cycle lasts 3 × 0.1 s plus 0.2 s, so 16 cycles make the 8 s limit. A returning
            // player with a stored group skips the wait.
            while (!analytics.IsRemoteConfigsReady() && timeout < kMaxWaitCycles) {
                SetStatus("LOADING", false);
                for (int i = 0; i < 3; ++i) {
                    SetStatus(".", true);
                    co_await WaitForSeconds(0.1f);
                }
                co_await WaitForSeconds(0.2f);
                ++timeout;
            }
            // The field starts as "b"; without clearing it, a timeout would look like an answer
            // and be stored for good.
            variation.clear();
            if (analytics.IsRemoteConfigsReady()) {
                variation = analytics.GetRemoteConfigsValueAsString("control_g", "");
                analytics.SetCustomDimension01(variation == "a" ? "Control Group A" : "Control Group B");
            }
            if (variation.empty()) {
                variation = "b";  // not stored: the next start asks again
            } else {
                PlayerPrefs::SetString(SaveKeys::AB_TEST, variation);
            }
        }
        // Group "b" loads scene 2 and any other value scene 1.
        scene = variation == "b" ? 2 : 1;
    }
    auto op = SceneManager::LoadSceneAsync(scene, LoadSceneMode::Single);
    while (!op->isDone) co_await NextFrame();
}

void GameAnalitycsManager::SetStatus(const char* text, bool append) {
    // The label is gone once the loading scene is unloaded, or may never have been set.
    if (!debugStatus) return;
    if (append) {
        debugStatus->text += text;
    } else {
        debugStatus->text = text;
    }
}

void GameAnalitycsManager::ReportLevelStarted() { Services::Analytics().AddProgressionEvent(ProgressionStatus::Start, LevelName()); }

void GameAnalitycsManager::ReportLevelCompleted() {
    // Outside a game scene there may be no GameManager, and the level is then reported with a
    // score of 0.
    const int score = GameManager::agent != nullptr ? GameManager::agent->Score() : 0;
    Services::Analytics().AddProgressionEvent(ProgressionStatus::Complete, LevelName(), score);
}

void GameAnalitycsManager::ReportLevelFailed() { Services::Analytics().AddProgressionEvent(ProgressionStatus::Fail, LevelName()); }
