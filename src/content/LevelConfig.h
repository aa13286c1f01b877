#pragma once
#include "ContentProblem.h"
#include "flow/Colors.h"
#include "platform/math/Color.h"
#include <array>
#include <filesystem>
#include <string>

// The tuning of level content that no level file repeats: road and wall dimensions, pickup spacing, the
// finish section's layout and the palette. Read from assets/config/levels.json, where each value has
// its reason beside it; the defaults here are the values the game was tuned with. Distances are world
// units, times seconds.
struct LevelConfig {
    // Road.
    float laneHalfWidth = 2.7f;   // the runner's lane limits without walls (minX, maxX)
    float roadWidth = 7.0f;       // the runner's lane is ±2.7 (±3 when swinging), so 0.8 of road each side
    float roadThickness = 1.0f;   // slab depth under the road's top surface
    float roadSampleStep = 1.0f;  // longest straight step of a road or wall mesh along the path

    // Walls, ramps and zones.
    float wallHeight = 2.0f;      // split walls stand above the lane-limit rays (cast 0.5 above the runner)
    float wallThickness = 0.4f;
    float rampLength = 6.0f;
    float rampHeight = 1.2f;
    float wallZoneHeight = 6.0f;  // tall enough to hold the runner at full growth

    // Gaps.
    float maxRunGap = 1.2f;       // longest gap crossed on foot: the runner drops less than its capsule's radius
    float swingHangHeight = 9.0f; // hang point above the middle of a swing gap
    float swingTriggerDistance = 0.25f;  // the swing trigger stands this far before the gap
    float swingLandingDistance = 1.0f;   // the swing lands this far past the gap
    float jumpLandingDistance = 3.0f;   // a jump pad's target lies this far past the gap
    float jumpPadDistance = 11.0f;      // a jump pad's target this far ahead of it, when it gives none
    float swingSpeed = 11.0f;           // units per second a swing carries the runner, when it gives no time

    // Pickups.
    float yarnSpacing = 1.6f;
    float yarnRadius = 0.35f;     // drawn radius of a yarn ball
    float yarnTriggerRadius = 0.6f;
    float gemSpacing = 2.0f;
    float gemRadius = 0.35f;
    float pickupHeight = 0.6f;    // yarn, gems and hats float this high above the road
    float superRopeLength = 6.0f;
    float gateHeight = 3.5f;
    int hatModelCount = 6;        // hat models in each hat pickup: ids 6 to 6 + count − 1

    // Moving hazards.
    float brickSettleTime = 0.25f;  // a burst brick lying still this long sleeps

    // Finish section (beyond percent 0, along +z, where the final roll runs 30 units a second).
    float finishRunwayLength = 300.0f;
    float finishRunwayWidth = 14.0f;  // the roll's lane is ±6
    int finishTileCount = 30;         // x1.0 to x11.0 in steps of 10/29
    float finishFirstTile = 8.0f;     // distance of the first tile from the run finish
    float finishTileSpacing = 9.0f;
    float finishBonusDistance = 276.0f;  // bonus boxes stand where only a near-perfect roll reaches

    // Palette: the three yarn colours in Colors order, then the track's own colours.
    std::array<Color, kColorCount> yarnColors{Color::FromBytes(52, 132, 255), Color::FromBytes(255, 70, 85),
                                              Color::FromBytes(60, 214, 96)};
    Color roadColor = Color::FromBytes(236, 226, 214);
    Color wallColor = Color::FromBytes(120, 132, 160);
    Color rampColor = Color::FromBytes(255, 190, 80);
    Color gemColor = Color::FromBytes(130, 240, 255);
    Color gateFrameColor = Color::FromBytes(250, 250, 250);
    Color tileColor = Color::FromBytes(200, 200, 200);
    Color bonusBoxColor = Color::FromBytes(190, 120, 60);
    Color hatColor = Color::FromBytes(250, 215, 60);
    Color roadEdgeColor = Color::FromBytes(216, 74, 92);      // the road's kerb dashes and its sides
    Color warningColor = Color::FromBytes(255, 200, 40);      // what cuts: warning yellow ...
    Color warningStripeColor = Color::FromBytes(40, 36, 44);  // ... with dark stripes
    Color bladeColor = Color::FromBytes(190, 200, 212);       // steel of saws and needles
    Color hazardFrameColor = Color::FromBytes(70, 75, 85);    // what holds a hazard and does not cut

    const Color& YarnColor(Colors c) const { return yarnColors[static_cast<size_t>(c)]; }

    // Throws ConfigError naming the file and the field at fault.
    static LevelConfig FromJsonText(const std::string& text, const std::string& sourceName = "levels.json");
    static LevelConfig LoadFromFolder(const std::filesystem::path& configFolder);
};
