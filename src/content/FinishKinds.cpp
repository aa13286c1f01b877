#include "FinishKinds.h"
#include "LevelBuildContext.h"
#include "LevelKinds.h"
#include "PickupKinds.h"
#include "flow/FinishScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Primitives.h"
#include "platform/scene/GameObject.h"
#include "platform/render/WorldText.h"
#include <fmt/format.h>

namespace {
using S = SettingSpec;

// The roll's lane is ±6 units whatever the runway's width, so bonus boxes share that width.
constexpr float kRollHalfLane = 6.0f;

// The multiplier painted on each tile: lying on its surface, read from the runway's start, large
// enough to read a few tiles ahead of the ball.
constexpr float kTileLabelHeight = 2.6f;   // world units, of a tile 0.8 × spacing deep (7.2 by default)
constexpr float kTileLabelLift = 0.1f;     // above the tile's origin: just over its 0.055-high surface

// Lit tiles run from green at x1.0 through yellow to red at x11.0.
Gradient LitTiles() {
    const GradientColorKey colors[] = {{Color::FromBytes(70, 210, 90), 0.0f},
                                       {Color::FromBytes(255, 220, 60), 0.5f},
                                       {Color::FromBytes(240, 60, 60), 1.0f}};
    const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    Gradient g;
    g.SetKeys(colors, 3, alphas, 2);
    return g;
}

GameObject* BuildFinishSection(const PlacedObject& o, LevelBuildContext& c) {
    // Percent 0 is where the main scene's run finish stands; the roll then runs along +z.
    GameObject* go = c.CreatePlaced(o, "FinishSection");
    const float length = o.settings.Float("runwayLength", c.config.finishRunwayLength);
    const float width = o.settings.Float("runwayWidth", c.config.finishRunwayWidth);
    const float thickness = c.config.roadThickness;

    GameObject* runway = GameObject::Create("Runway", &go->transform());
    runway->layer = c.Layer("Ground");
    const Vector3 center{0.0f, -0.5f * thickness, 0.5f * length};
    const Vector3 size{width, thickness, length};
    c.CreateShape(PrimitiveType::Cube, "Slab", runway->transform(), c.materials.road, center, size);
    auto* ground = runway->AddComponent<BoxCollider>();
    ground->center = center;
    ground->size = size;

    // Multiplier tiles: each tile's first child is the surface that lights up as the ball passes it,
    // its "Label" child shows its multiplier (the tiles' FinishScript writes it).
    GameObject* tiles = GameObject::Create("Tiles", &go->transform());
    auto* script = tiles->AddComponent<FinishScript>();
    script->enabledGradient = LitTiles();
    const int tileCount = o.settings.Int("tiles", c.config.finishTileCount);
    const float spacing = o.settings.Float("tileSpacing", c.config.finishTileSpacing);
    const float first = o.settings.Float("firstTile", c.config.finishFirstTile);
    for (int i = 0; i < tileCount; ++i) {
        GameObject* tile = GameObject::Create(fmt::format("Tile {}", i), &tiles->transform());
        tile->transform().SetLocalPosition(Vector3(0.0f, 0.0f, first + static_cast<float>(i) * spacing));
        c.CreateShape(PrimitiveType::Cube, "Surface", tile->transform(), c.materials.tile, Vector3(0.0f, 0.03f, 0.0f),
                      Vector3(2.0f * kRollHalfLane, 0.05f, 0.8f * spacing));
        GameObject* label = GameObject::Create("Label", &tile->transform());
        label->transform().SetLocalPosition(Vector3(0.0f, kTileLabelLift, 0.0f));
        label->transform().SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));  // face up, top of the letters ahead
        auto* text = label->AddComponent<WorldText>();
        text->facing = WorldTextFacing::Fixed;
        text->size = std::min(kTileLabelHeight, 0.4f * spacing);
        script->chuncks.emplace_back(tile);
    }

    GameObject* boxes = GameObject::Create("Bonus Boxes", &go->transform());
    const std::vector<int> rewards = o.settings.Ints("bonusRewards");
    const float boxZ = o.settings.Float("bonusDistance", c.config.finishBonusDistance);
    const float slot = 2.0f * kRollHalfLane / static_cast<float>(std::max<size_t>(rewards.size(), 1));
    for (size_t k = 0; k < rewards.size(); ++k) {
        GameObject* box = GameObject::Create(fmt::format("Bonus Box {}", k), &boxes->transform());
        box->transform().SetLocalPosition(Vector3(-kRollHalfLane + (static_cast<float>(k) + 0.5f) * slot, 0.0f, boxZ));
        PickupKinds::MakeBonusBox(c, *box, rewards[k], false, std::min(2.5f, 0.8f * slot));
    }
    return go;
}

void CheckFinishSection(const PlacedObject& o, const KindCheckContext& c, const KindReport& report) {
    const float length = o.settings.Float("runwayLength", c.config.finishRunwayLength);
    const int tiles = o.settings.Int("tiles", c.config.finishTileCount);
    const float last = o.settings.Float("firstTile", c.config.finishFirstTile) +
                       static_cast<float>(std::max(tiles - 1, 0)) * o.settings.Float("tileSpacing", c.config.finishTileSpacing);
    if (tiles > 0 && last >= length) {
        report("tiles", fmt::format("the last tile would stand {:.0f} units out, past the {:.0f}-unit runway", last, length));
    }
    if (o.settings.Float("bonusDistance", c.config.finishBonusDistance) >= length) {
        report("bonusDistance", fmt::format("the bonus boxes must stand on the {:.0f}-unit runway", length));
    }
}
}  // namespace

void FinishKinds::Register(LevelKinds& kinds) {
    LevelKind finish;
    finish.name = "FinishSection";
    finish.placement = LevelKind::Placement::PathStart;
    finish.summary = "the final roll's runway beyond percent 0, with multiplier tiles and bonus boxes";
    finish.settings = {
        S::OptionalNumber("runwayLength", "units of runway along +z").AtLeast(20).AtMost(1000),
        S::OptionalNumber("runwayWidth", "units across; the roll's lane is ±6").AtLeast(12).AtMost(60),
        S::OptionalInteger("tiles", "multiplier tiles, x1.0 upward in steps of 10/29").AtLeast(0).AtMost(60),
        S::OptionalNumber("tileSpacing", "units between tiles").AtLeast(1).AtMost(50),
        S::OptionalNumber("firstTile", "units from the run finish to the first tile").AtLeast(0).AtMost(100),
        S::Integers("bonusRewards", {50, 100, 50}, "gems of each bonus box, left to right").Items(0, 6).AtLeast(1).AtMost(1000),
        S::OptionalNumber("bonusDistance", "units from the run finish to the bonus boxes").AtLeast(10).AtMost(1000),
    };
    finish.check = CheckFinishSection;
    finish.build = BuildFinishSection;
    kinds.Add(finish);
}
