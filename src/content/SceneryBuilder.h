#pragma once
#include "LevelConfig.h"
#include "SceneryConfig.h"
#include "platform/math/Vector3.h"
#include <cstdint>
#include <vector>

class GameObject;
class Mesh;
class SplineComputer;

// Lays a theme's scenery round the spawned level: the ground (or water) far below the road (a plane the
// sky's pass draws), pillars under the road and props beside it, kept clear of the road and of the finish runway. The environment object
// is made with the main scene and switched on with its theme; its meshes are filled the first time a
// window draws them (MeshFilter::buildWhenDrawn), so headless runs build none of it. Props come from a
// generator of their own seeded by the level's path, never from the game's random numbers, so the same
// level always looks the same and play is untouched.
class SceneryBuilder {
public:
    // The road's middle line, every couple of units, with how far the road or runway reaches to each side.
    struct Track {
        std::vector<Vector3> points;
        std::vector<float> halfWidths;
        std::vector<float> along;  // world units from the first point
        float lowest = 0.0f;       // lowest point's height
        float length = 0.0f;
    };

    static constexpr int kChunks = 12;  // the props are split along the way, so what is behind the camera is culled

    // The path from its end to its start (the runner's way), then the finish runway straight on past it.
    static Track Sample(const SplineComputer& path, const LevelConfig& level);
    // Lays the theme's ground plane `ground.depth` below the track's lowest point (RenderSettings::ground).
    static void ShowGround(const Track& track, const SceneryConfig::Ground& ground);
    // Every prop and pillar whose place along the way falls in chunk `chunk` of kChunks.
    static void BuildProps(Mesh& mesh, const Track& track, const SceneryConfig& config, const SceneryConfig::Theme& theme,
                           const LevelConfig& level, int chunk);
    // The theme's environment object, inactive, with its ground and prop chunks waiting to be drawn.
    static GameObject* BuildEnvironment(const SceneryConfig& config, const SceneryConfig::Theme& theme, const LevelConfig& level);
};
