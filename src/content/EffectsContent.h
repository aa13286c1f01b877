#pragma once
#include "EffectsConfig.h"
#include <filesystem>

struct CatalogueConfig;
class CutFeedback;
class FXManager;
class GameObject;
class SoundsManager;
class Transform;
class UIManager;
class UiScreen;

// The main scene's effects and sound, built from code: the effects manager with its pools and speed
// lines, the sound manager's 29 sources and their clips from the assets' audio folder, the hat offer's
// stage with a model of every offered hat, the gem spinner, and the reward wiring of the HUD and the win
// screen (the flying gems, the key row, the payout area and the progression meter).
struct EffectsContent {
    // The effects manager rides `follower` (the runner's path follower), so knocked hazards fly along the
    // way the runner travels and the speed lines stay ahead of it.
    static FXManager* BuildEffects(Transform& follower, const EffectsConfig& config);
    // A cut's feedback: its spark sprays, the torn part's flash and the shake of `camera` (the main
    // camera's object; null for no shake).
    static CutFeedback* BuildCutFeedback(GameObject* camera, const EffectsConfig& config);
    // One source per clip; a clip file that is missing is reported when the device first reads it.
    static void BuildSounds(SoundsManager& sounds, const std::filesystem::path& audioFolder, const EffectsConfig& config);
    // The hat offer's stage (hatOfferENV): hat models under its first child, the unlock burst as the first
    // child of its second. Placed in front of the camera when the offer shows.
    static void BuildHatOffer(UIManager& ui, const CatalogueConfig& catalogue);
    static void BuildGemSpinner();
    // The canvas of texts that stand in the world (the bonus boxes' rewards), under the screens.
    static void BuildWorldLabels();
    // The reward parts of the overlay (gem counter, key row, gem pool grown to config.screenGems) and of
    // the win and hat-offer screens.
    static void WireRewards(UIManager& ui, UiScreen& overlay, UiScreen& win, UiScreen& hatOffer, const EffectsConfig& config);
};
