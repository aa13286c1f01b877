#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <array>
#include <memory>
#include <vector>

class Colorizer;
class CustomizationManager;
class Material;
class Renderer;

// A skin's model in authoring: its four materials and eight colours, registered in the customization
// manager's list and previewed on the model. Nothing in the game calls these; tools and scene builders do.
class CharacterSkinSet final : public Behaviour {
public:
    Ref<Colorizer> myColorizer;
    std::shared_ptr<Material> characterMaterial;
    std::shared_ptr<Material> colorA;
    std::shared_ptr<Material> colorB;
    std::shared_ptr<Material> colorC;
    CustomizationManager* customManager = nullptr;
    std::vector<Ref<Renderer>> partsRenderers;
    std::array<Color, 8> startColors{};

    // Puts characterMaterial on every renderer of the model and its colours on the colouriser.
    void SetMySkin();
    // Appends this skin (its materials and a copy of its colours) to the manager's characterSkins.
    void AddMeToSkinList();
    // Applies skin id through the manager, then sets the colouriser to that skin's colours. An id the
    // manager has no skin for changes nothing.
    void SetSkidWithID(int id);
    // The "_BaseColor" of colorA, colorB and colorC (black where a material is missing).
    std::array<Color, 3> SolidColors() const;
};
