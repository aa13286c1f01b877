#pragma once
#include "StartupConfig.h"

// The game's scenes by build index: 0 the first scene, 1 and 2 the main game scene of A/B groups A and
// B (2 carries the motorcycle), 3 the loading scene.
class GameScenes {
public:
    static constexpr int kFirst = 0;
    static constexpr int kMainA = 1;
    static constexpr int kMainB = 2;
    static constexpr int kLoading = 3;

    static void Register(const StartupConfig& config);

    static void BuildFirst(const StartupConfig& config);
    static void BuildLoading(const StartupConfig& config);
    static void BuildMain(bool groupB);
};
