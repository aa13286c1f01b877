#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Material;
class Mesh;
class Transform;

// The hats and sunglasses the runner wears, built by code from a few shapes (surfaces of revolution,
// boxes, spheres, rings). Models are laid out in the space of the runner's "Neck" joint, in runner
// units before the runner's own scale: the head is a ball of radius 0.2 whose centre is 0.23 above the
// neck and whose front faces +z, so a hat's brim sits at about y 0.38 and glasses at z 0.2.
//
// One description serves both the runner's models and the shop's icons, so an icon shows exactly what
// the player will wear.
struct OutfitModels {
    enum class Paint { Main, Accent, Lens, Metal, Red };  // Lens: the accent, darkened; Metal, Red: fixed
    struct Piece {
        std::shared_ptr<Mesh> mesh;
        Vector3 position;
        Vector3 euler;  // degrees
        Vector3 scale = Vector3::one();
        Paint paint = Paint::Main;
    };
    using Model = std::vector<Piece>;

    static bool IsHat(std::string_view name);
    static bool IsGlasses(std::string_view name);
    static std::string HatNames();      // for messages: "beanie, cap, …"
    static std::string GlassesNames();

    // The pieces of a model; empty for "none" or an unknown name.
    static Model Hat(std::string_view name);
    static Model Glasses(std::string_view name);

    // The colour a piece is drawn in.
    static Color PaintColor(Paint paint, const Color& main, const Color& accent);

    // Builds the model under `parent` as one object holding a child per piece, all of them without
    // colliders. Each paint gets one material shared by the model's pieces.
    static GameObject* Build(const Model& model, const std::string& name, Transform* parent, const Color& main,
                             const Color& accent);
};
