#pragma once
#include "platform/math/Color.h"
#include <filesystem>
#include <string>
#include <vector>

// The world around the track, per level theme (assets/config/scenery.json): a ground or water far below
// the road, pillars under it, and a scatter of large shapes beside it. Only the eye needs any of it: it
// has no colliders, and its meshes are made the first time a window draws them.
struct SceneryConfig {
    enum class GroundStyle { Meadow, Water, Sand, Tiles };
    enum class Shape { Tree, Ball, Block, Column, Rock };

    struct Ground {
        Color color = Color::FromBytes(160, 200, 130);
        Color pattern = Color::FromBytes(140, 185, 110);  // second colour of the pattern; its alpha is its strength
        GroundStyle style = GroundStyle::Meadow;
        float scale = 3.0f;  // world units per unit of the pattern
        float depth = 8.0f;  // world units below the lowest point of the path
    };
    struct Prop {
        Shape shape = Shape::Ball;
        Color color = Color::white();
        Color second = Color::white();  // a tree's trunk, a yarn ball's bands, a block's roof
        float minWidth = 2.0f, maxWidth = 4.0f;    // world units
        float minHeight = 2.0f, maxHeight = 4.0f;  // world units above the ground (a ball's is its width)
        float weight = 1.0f;                        // how often it is chosen among the theme's props
    };
    struct Theme {
        std::string name;  // a theme of themes.json
        Ground ground;
        bool pillars = false;
        Color pillarColor = Color::white();
        std::vector<Prop> props;
    };

    float spacing = 7.0f;        // world units along the way between props on each side
    float nearest = 5.5f;        // world units of clear ground between the road's edge and any prop
    float farthest = 60.0f;      // farthest a prop stands from the road's middle
    float pillarSpacing = 16.0f; // world units along the way between pillars under the road
    float pillarWidth = 1.4f;
    std::vector<Theme> themes;

    const Theme* Find(const std::string& name) const;

    // Throws ConfigError naming the file and field.
    static SceneryConfig FromJsonText(const std::string& text, const std::string& sourceName = "scenery.json");
    static SceneryConfig LoadFromFolder(const std::filesystem::path& folder);
};
