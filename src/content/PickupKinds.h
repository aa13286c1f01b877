#pragma once

class GameObject;
class LevelBuildContext;
class LevelKinds;
class Transform;

// The kinds the runner collects: yarn lines (layer "Yarn"), super ropes, gems, colour gates, hats and
// bonus boxes, each with the tag, layer and component its contact needs.
class PickupKinds {
public:
    static void Register(LevelKinds& kinds);

    // Makes `box` a bonus box standing on its own origin: solid, tagged "Bonus Box", with its BonusBox.
    static GameObject* MakeBonusBox(LevelBuildContext& context, GameObject& box, int reward, bool isFinalChest, float size);
};
