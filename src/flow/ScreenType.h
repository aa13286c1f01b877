/*
 * Fixes the screen numbering; kScreenCount must grow with any screen added at the end.
 */
#pragma once

// Screens, as indices into UIManager::canvasScreens.
enum class ScreenType {
    MainMenu = 0,
    Gameplay = 1,
    Win = 2,
    Lose = 3,
    CharacterOffer = 4,
    HatOffer = 5,
    ChestRoom = 6,
    NewVeh = 7,
    RaceChallange = 8,
};

inline constexpr int kScreenCount = 9;
