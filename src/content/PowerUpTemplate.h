#pragma once

class MagnetPowerup;
class StringCharacter;
struct RunnerTuning;

// Gives the runner its power-ups: the PowerUpsController on the runner's object, the fever line, the
// magnet's attraction volume and the two shield bubbles, all hidden until a power-up shows them.
// Returns the magnet, which the update dispatcher drives.
MagnetPowerup* BuildPowerUps(StringCharacter& runner, const RunnerTuning& tuning);
