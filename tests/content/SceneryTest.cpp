// The world round the track: the committed scenery belongs to the committed themes, a bad entry is named,
// and the props the builder lays keep off the road and the finish runway.
#include "content/SceneryBuilder.h"
#include "content/SceneryConfig.h"
#include "content/ThemeConfig.h"
#include "platform/render/Mesh.h"
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
const std::filesystem::path kConfig = std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config";

// A track of `points` every 2 units: straight along +z, or bending right on a circle of `radius`.
SceneryBuilder::Track MakeTrack(int points, float radius, float halfWidth) {
    SceneryBuilder::Track t;
    float along = 0.0f;
    for (int i = 0; i < points; ++i) {
        const float s = 2.0f * static_cast<float>(i);
        const Vector3 p = radius > 0.0f ? Vector3(radius - radius * std::cos(s / radius), 0.0f, radius * std::sin(s / radius))
                                        : Vector3(0.0f, 0.0f, s);
        if (i > 0) along += Vector3::Distance(t.points.back(), p);
        t.points.push_back(p);
        t.halfWidths.push_back(halfWidth);
        t.along.push_back(along);
    }
    t.length = along;
    return t;
}
}  // namespace

TEST(SceneryConfig, EveryCommittedThemeHasItsWorld) {
    const SceneryConfig scenery = SceneryConfig::LoadFromFolder(kConfig);
    const ThemeConfig themes = ThemeConfig::LoadFromFolder(kConfig);
    std::vector<std::string> names{themes.bonus.themeName, themes.race.themeName};
    for (const auto& t : themes.themes) names.push_back(t.themeName);
    for (const std::string& name : names) {
        const SceneryConfig::Theme* t = scenery.Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_FALSE(t->props.empty()) << name;
    }
    EXPECT_EQ(scenery.themes.size(), names.size()) << "no scenery for a theme that does not exist";
}

TEST(SceneryConfig, ABadEntryNamesFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"themes": [{"name": "Morning", "props": [{"shape": "cube"}]}]})",
         "config/scenery.json: themes[0].props[0]: 'shape' must be one of tree, ball, block, column, rock"},
        {R"({"themes": [{"name": "Morning", "props": [{"shape": "tree", "width": [5, 2]}]}]})",
         "config/scenery.json: themes[0].props[0]: 'width' must list the smallest first"},
        {R"({"themes": [{"name": "Morning", "ground": {"style": "lava"}}]})",
         "config/scenery.json: themes[0].ground: 'style' must be one of meadow, water, sand, tiles"},
        {R"({"themes": [{"ground": {}}]})",
         "config/scenery.json: themes[0]: 'name' is missing: the theme of themes.json this scenery belongs to"},
    };
    for (const Case& c : cases) {
        try {
            SceneryConfig::FromJsonText(c.text, "config/scenery.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConfigError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Every prop of every chunk stands on the ground with clear ground between it and the road, on a straight
// track and round a tight bend, and the chunks together hold props all along the way.
TEST(SceneryBuilder, PropsKeepOffTheRoadAndFillTheWay) {
    SceneryConfig config = SceneryConfig::LoadFromFolder(kConfig);
    const LevelConfig level;
    for (const float radius : {0.0f, 30.0f}) {
        for (SceneryConfig::Theme theme : config.themes) {
            theme.pillars = false;  // pillars stand under the road on purpose
            const SceneryBuilder::Track track = MakeTrack(150, radius, 0.5f * level.roadWidth);
            int chunksWithProps = 0;
            for (int chunk = 0; chunk < SceneryBuilder::kChunks; ++chunk) {
                Mesh mesh;
                SceneryBuilder::BuildProps(mesh, track, config, theme, level, chunk);
                if (!mesh.vertices.empty()) ++chunksWithProps;
                for (const Vector3& v : mesh.vertices) {
                    float clear = 1e9f;
                    for (size_t i = 0; i < track.points.size(); ++i) {
                        const float dx = v.x - track.points[i].x, dz = v.z - track.points[i].z;
                        clear = std::min(clear, std::sqrt(dx * dx + dz * dz) - track.halfWidths[i]);
                    }
                    // A rock's roughness may push a vertex a fifth of its radius out.
                    ASSERT_GT(clear, 0.5f * config.nearest) << theme.name << " radius " << radius << " chunk " << chunk;
                    ASSERT_LT(v.y, 40.0f) << theme.name;
                }
            }
            EXPECT_GE(chunksWithProps, SceneryBuilder::kChunks - 1) << theme.name << " radius " << radius;
        }
    }
}

// The same track always gets the same scenery (it is seeded by the track, not by the game's random numbers).
TEST(SceneryBuilder, TheSameTrackLooksTheSameEveryTime) {
    const SceneryConfig config = SceneryConfig::LoadFromFolder(kConfig);
    const LevelConfig level;
    const SceneryBuilder::Track track = MakeTrack(120, 40.0f, 3.5f);
    Mesh a, b;
    SceneryBuilder::BuildProps(a, track, config, config.themes[0], level, 3);
    SceneryBuilder::BuildProps(b, track, config, config.themes[0], level, 3);
    ASSERT_FALSE(a.vertices.empty());
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) EXPECT_EQ(a.vertices[i], b.vertices[i]);
}
