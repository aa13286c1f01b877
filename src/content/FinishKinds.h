#pragma once

class LevelKinds;

// The finish section every level ends in: the runway of the final roll beyond percent 0, its
// multiplier tiles and the bonus boxes at its far end. The run finish and race finish triggers are not
// part of it: they are the main scene's finish prop, which the level manager moves to percent 0.
class FinishKinds {
public:
    static void Register(LevelKinds& kinds);
};
