#pragma once
#include <filesystem>
#include <string>

// Sound levels and effect pool sizes, from assets/config/effects.json. A default-made one is the game's
// built-in values (what tests use when they read no file).
struct EffectsConfig {
    float musicVolume = 0.45f;  // 0–1
    float soundVolume = 0.8f;   // 0–1, every sound but the music
    int gemHitPool = 6;         // sparkles of collected gems
    int wrongColourPool = 6;    // bursts of torn parts
    int changedColourPool = 8;  // shine flashes; a fever flash takes four
    int screenGems = 60;        // flying gem images over the HUD
    float feedbackRise = 60.0f; // canvas units a floating "+N" rises
    // A cut: its spray of sparks, the torn part's flash and the camera's shake.
    int cutSparks = 14;               // particles of one spray
    int cutSparkPool = 4;             // sprays ready at once
    float cutFlashTime = 0.12f;       // s a torn part stays lit
    float cutShakeAmplitude = 0.1f;   // world units the camera swings at first
    float cutShakeDuration = 0.2f;    // s the shake takes to settle; 0 for none

    // Throws ConfigError (ContentProblem.h) naming the file and the field at fault.
    static EffectsConfig FromJsonText(const std::string& text, const std::string& sourceName = "effects.json");
    // A missing file gives the built-in values.
    static EffectsConfig LoadFromFolder(const std::filesystem::path& configFolder);
};
