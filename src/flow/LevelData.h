#pragma once
#include "Colors.h"
#include "platform/scene/Behaviour.h"
#include <vector>

class Animator;
class MeshFilter;

// Kinds of level segment and of obstacle, for level authoring; the game itself never reads them.
enum class SegmentType { Obstacle = 0, ColorLine = 1, ColorGate = 2, SplitWall = 3, PushWall = 4, RoadPlatform = 5, SwingRope = 6, PowerUps = 7 };
enum class ObstacleType { None = 0, ColorWall = 1, Spikes = 2, MovingYarns = 3, Ramp = 4, RollingBarrels = 5 };

// On every obstacle that can be smashed or thrown during fever or invincibility.
class ObstacleData final : public Behaviour {
public:
    Ref<GameObject> myRoot;                // hidden when the obstacle breaks
    Ref<Animator> myAnimator;              // disabled when it breaks, if any
    std::vector<Ref<MeshFilter>> myFilters;    // the visible pieces, broken into particles or thrown off
    bool hasTween = false;                 // moved by tweens: stopped when thrown without an animator
    const char* hitSound = "game_electro"; // the sound of a part torn by it (a sound manager name)
};

// On a level template's root: authoring data, not read by the game.
class Level final : public Behaviour {
public:
    Colors startColor = Colors::Blue;
    bool isBonusLevel = false;
};

// Markers without fields.
class LevelBase final : public Behaviour {};
class LevelHandler final : public Behaviour {};
class SegmentsManager final : public Behaviour {};
class BlockStart final : public Behaviour {};
// Marks a road piece; propulsion pads look for the next one ahead.
class Road final : public Behaviour {};
