#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include <memory>
#include <vector>

class Colorizer;
class Material;

// Dresses the runner in the selected skin, hat and glasses, and decides which hat a hat pickup offers
// next. It keeps no selection of its own: that lives in the saved progress store, and the dressing in the
// shared materials, the colouriser and which outfit objects are shown.
class CustomizationManager final : public Behaviour {
public:
    // One skin: the strings' material, three accent materials and the body's gradient of eight colours,
    // bottom first. Applying it copies these into the runner's own materials.
    struct CharacterSkin {
        std::shared_ptr<Material> ropeMaterial;
        std::shared_ptr<Material> colorA;
        std::shared_ptr<Material> colorB;
        std::shared_ptr<Material> colorC;
        std::vector<Color> startColors;
    };

    // Scene settings.
    std::vector<CharacterSkin> characterSkins;  // indexed by skin id
    // Hat objects on the runner, indexed by hat id; hat 0 is the no-hat slot.
    std::vector<Ref<GameObject>> hats;
    // Sunglasses on the runner, indexed by id; 0 is none. Only the shown pair is active.
    std::vector<Ref<GameObject>> glasses;
    // The materials the runner's renderers use. A skin change overwrites their properties in place, so
    // every renderer that shares one changes at once.
    std::shared_ptr<Material> characterMaterial;
    std::shared_ptr<Material> colorA;
    std::shared_ptr<Material> colorB;
    std::shared_ptr<Material> colorC;
    Ref<Colorizer> characterColorizer;
    // Set: skin 0 is applied at start and the hats are left as placed (tools, previews).
    bool shouldSkipSetting = false;
    // The hat ids that hat pickups offer, in order; each at least 6. Filled from
    // assets/config/catalogue.json ("hatsUnlockOrder").
    std::vector<int> hatsUnlockOrder;

    // Copies skin skinId's four materials into the runner's and its colours into entries 0–7 of the
    // colouriser's list, then rebuilds the strings' colours. An id without a skin changes nothing.
    void SetCharacterSkin(int skinId);

    // Shows hat hatID; then hides prevHat, unless shouldThrowTheOther, in which case prevHat gets a
    // new rigid body and leaves the runner as a loose physical object, still visible. Because the hide
    // comes second, equal ids without throwing leave that hat hidden. Ids without a hat are skipped.
    void SetCharacterHat(int hatID, int prevHat, bool shouldThrowTheOther);

    // Shows the glasses with that id and hides every other pair; 0 (or an unknown id) shows none.
    void SetCharacterGlasses(int id);

    // The first hat of hatsUnlockOrder from the saved "HAT_STEPS" position on that the player does not
    // own ("HAT_{0}" is 0), or −1 when the order runs out first. It does not wrap: the hat offer moves
    // "HAT_STEPS" on and wraps it.
    int GetHatUnlockId() const;

protected:
    // Puts the saved skin, hat and glasses on the runner (or skin 0 alone with shouldSkipSetting).
    void Start() override;

private:
    void ThrowHat(GameObject& hat);
};
