#pragma once

// The special-purpose cameras of action moments, each an index into CameraMan::cameras. The game
// switches SwingCamera, RollCamera, FinishRace, Moto and MotoWheelie; the others exist in the scene
// but nothing switches them.
enum class ActionCameraType {
    Running = 0,
    Climbing = 1,
    Wall = 2,
    Falling = 3,
    Diveing = 4,
    NotPerfectEnd = 5,
    SwingCamera = 6,
    RollCamera = 7,
    FinishRace = 8,
    Moto = 9,
    MotoWheelie = 10,
};

inline constexpr int kActionCameraCount = 11;
