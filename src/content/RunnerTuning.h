#pragma once
#include "ContentProblem.h"
#include "platform/math/Color.h"
#include <array>
#include <filesystem>
#include <string>
#include <vector>

// The scene values of the player's runner, read from assets/config/runner.json where each value has its
// reason beside it. The defaults here are the values the game was tuned with, so RunnerTuning{} is a
// complete runner. Growth values are in yarn pickups' units (each yarn adds 0.1), distances in the
// runner's local units, times in seconds.
struct RunnerTuning {
    static constexpr int kPartCount = 11;

    // One of the eleven string parts, by index (0–10 from the bottom of the body up).
    struct Part {
        std::string limb;      // the figure's limb it is wound on (RunnerTemplate's limb names)
        int listenerId = 0;    // tween id of its decays; a left/right pair shares one so a heal cancels both
        bool hasBone = true;
        bool isHead = false;
        bool shouldEmit = true;
        // The tiers of the part's own health listener, each a list of groups of part indices.
        std::vector<std::vector<int>> firstTier;
        std::vector<std::vector<int>> secondTier;
        std::vector<std::vector<int>> finalTier;
        std::vector<int> dependency;  // all dead before an "Obstacle" may reach the final tier; empty = none
    };

    // The loose end of the head's yarn: a chain of links hanging from the back of the head that bends
    // springily as the runner moves and settles back (ElasticEffect), in the colour of the head's yarn.
    // Lengths in runner units.
    struct LooseEnd {
        int links = 5;             // 0 leaves the runner without one
        float linkLength = 0.08f;
        float thickness = 0.09f;   // across a link
        float elasticity = 14.0f;  // degrees a link tips per runner unit it moved in a frame
        float slackness = 0.25f;   // 0 springs back quickly, 1 never
        bool bendFirstChildOnly = false;
        bool inverted = true;      // the chain hangs down, so it tips the other way to trail behind
    };

    float maxScaleReachingTime = 3.0f;  // 30 yarns to full growth
    float maxScale = 0.45f;             // extra uniform scale at full growth (0.74 → 1.19)
    float movementDamp = 7.0f;          // steering limit: 7 × 1.5 = 10.5 units/s sideways
    int steeringSensitivity = 100;      // percent of the steering gain until the player sets their own
    float health = 1.0f;
    bool shouldDie = true;
    float emissionRate = 0.06f;   // s between two points of a loose string
    int maxSplinePoints = 24;     // points a loose string keeps
    float windingsPerUnit = 12.0f;  // yarn turns per unit of limb length: the 0.13 yarn's coils overlap a little
    int octavesCount = 8;
    std::vector<Color> bodyColors = DefaultBodyColors();  // bottom of the body first, at least octavesCount
    Color boneColor = Color::FromBytes(238, 232, 222);
    // Power-ups (the runner's PowerUpsController), seconds and world units.
    float powerUpTime = 6.0f;    // every timed power-up; slow motion runs half of it in game time
    float magnetRadius = 6.0f;   // reach of the magnet's attraction volume
    float shieldRadius = 1.5f;   // the shield bubble round the body
    float rollBallEmptyShare = 0.35f;  // the final roll's ball of yarn, used up, as a share of its full radius
    std::array<Part, kPartCount> parts = DefaultParts();
    std::vector<std::vector<int>> partsGroups = DefaultGroups();  // every part in exactly one group
    LooseEnd looseEnd;

    // Throws ConfigError naming the file and the field at fault.
    static RunnerTuning FromJsonText(const std::string& text, const std::string& sourceName = "runner.json");
    static RunnerTuning LoadFromFolder(const std::filesystem::path& configFolder);

    static std::vector<Color> DefaultBodyColors();
    static std::array<Part, kPartCount> DefaultParts();
    static std::vector<std::vector<int>> DefaultGroups();
};
