#pragma once

class LevelKinds;

// The level kind of the power-up pickups: fever, magnet, shield, slow motion and key.
struct PowerUpKinds {
    static void Register(LevelKinds& kinds);
};
