/*
 * Exercises the code that dresses the runner: recolouring shared materials for a skin, swapping or
 * throwing hats, choosing the next hat to unlock and putting on the saved choice at scene start.
 * The last test adds a skin set's own entry to the manager's list and then applies it by index.
 * The tests work on the scene the shop fixture builds and call the manager directly. Saved values
 * go into the fixture's in-memory store, so they must be written before the call or the scene
 * start that reads them.
 */
#include "ShopFixture.h"
#include "meta/CharacterSkinSet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {
using CustomizationManagerTest = ShopTest;
}  // namespace

TEST_F(CustomizationManagerTest, ASkinChangeRecoloursEveryRendererSharingTheMaterials) {
    MeshRenderer* yarn[2];
    MeshRenderer* accent[2];
    for (int i = 0; i < 2; ++i) {
        yarn[i] = GameObject::Create("String")->AddComponent<MeshRenderer>();
        yarn[i]->SetSharedMaterial(manager->characterMaterial);
        accent[i] = GameObject::Create("Shoe")->AddComponent<MeshRenderer>();
        accent[i]->SetSharedMaterial(manager->colorA);
    }
    // Only the runner's material gets this float. The fixture gives its skin materials a colour
    // and nothing more, so applying a skin must leave the value alone.
    manager->characterMaterial->SetFloat("_ShinePos", -10000.0f);
    // Kept to compare identity: the renderers hold this very material, and a new one put in its
    // place would leave them showing the old skin.
    const Material* before = manager->characterMaterial.get();

    manager->SetCharacterSkin(7);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(yarn[i]->sharedMaterial().get(), before) << "written in place, not replaced";
        EXPECT_EQ(yarn[i]->sharedMaterial()->color(), SkinColor(7));
        EXPECT_EQ(accent[i]->sharedMaterial()->color(), SkinColor(7));
    }
    EXPECT_EQ(manager->characterMaterial->GetFloat("_ShinePos"), -10000.0f) << "what the skin lacks stays";
    ASSERT_GE(colorizer->characterColors.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(colorizer->characterColors[i], SkinColor(7));
    EXPECT_EQ(colorizer->characterColor.Evaluate(0.5f), SkinColor(7)) << "the gradient is rebuilt";

    // The fixture's skins run from 0 to 17, so 18 is the first index past the end and skin 7 must
    // stay on.
    manager->SetCharacterSkin(18);  // no such skin
    EXPECT_EQ(manager->characterMaterial->color(), SkinColor(7));
}

TEST_F(CustomizationManagerTest, HatChangesShowTheNewHatAndHideOrThrowTheOld) {
    // `wearing` is the hat on show before the call, while `previous` is what the call is told to
    // take off. When the two hats are the same, the hat is shown and then hidden, so it ends
    // hidden.
    struct Case {
        int wearing, hat, previous;
        bool thrown;
        bool newShown, previousShown;
    } cases[] = {
        {3, 5, 3, false, true, false},
        {4, 4, 4, false, false, false},  // the hide comes second
        {3, 7, 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hat) + " after " + std::to_string(c.previous));
        // The rows share the same hat objects. The throwing row is last because it leaves hat 3
        // with a Rigidbody and no parent, which would break a later row that merely hides hat 3.
        for (auto& h : manager->hats) h->SetActive(false);
        manager->hats[static_cast<size_t>(c.wearing)]->SetActive(true);
        manager->SetCharacterHat(c.hat, c.previous, c.thrown);
        EXPECT_EQ(HatShown(c.hat), c.newShown);
        EXPECT_EQ(HatShown(c.previous), c.previousShown);
        GameObject* previous = manager->hats[static_cast<size_t>(c.previous)].get();
        EXPECT_EQ(previous->GetComponent<Rigidbody>() != nullptr, c.thrown);
        EXPECT_EQ(previous->transform().parent() == nullptr, c.thrown) << "a thrown hat leaves the runner";
    }
}

TEST_F(CustomizationManagerTest, ThePickupsNextHatIsTheFirstUnownedFromTheSavedStep) {
    manager->hatsUnlockOrder = {6, 7, 8, 9};
    // The search starts at index `steps` of the order and runs to its end. With steps 2 and hat 8
    // owned, index 2 is taken and index 3 gives 9. With 9 owned too the answer is -1, although 6
    // and 7 are still unowned.
    struct Case {
        int steps;
        std::vector<int> owned;
        int expected;
    } cases[] = {
        {0, {}, 6},
        {2, {8}, 9},
        {2, {8, 9}, -1},
        {1, {6, 7}, 8},
        {4, {}, -1},  // past the end: no wrap here
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        store.SetInt(SaveKeys::HAT_STEPS, c.steps);
        for (int id : c.owned) store.SetInt(SaveKeys::Hat(id), 1);
        EXPECT_EQ(manager->GetHatUnlockId(), c.expected) << "steps " << c.steps;
    }
}

TEST_F(CustomizationManagerTest, TheSavedSkinAndHatAreOnWhenTheSceneStarts) {
    // Starts a second manager on the same hat objects and runner material, so its effects can be
    // read through the fixture's own manager.
    const auto startWith = [this](bool skip) {
        CustomizationManager* m = nullptr;
        Build([&] {
            m = GameObject::Create("Manager")->AddComponent<CustomizationManager>();
            m->characterSkins = manager->characterSkins;
            m->hats = manager->hats;
            m->characterMaterial = manager->characterMaterial;
            m->characterColorizer = colorizer;
            m->shouldSkipSetting = skip;
        });
        Frames(1);
        return m;
    };
    store.SetInt(SaveKeys::SELECTED_SKIN, 9);
    store.SetInt(SaveKeys::SELECTED_HAT, 4);
    startWith(false);
    EXPECT_EQ(manager->characterMaterial->color(), SkinColor(9));
    EXPECT_TRUE(HatShown(4));
    EXPECT_FALSE(HatShown(0)) << "the no-hat slot ends hidden";

    // Hat 4 is still on from the first start; it is hidden here so that the check below can tell
    // whether the second start shows it again.
    for (auto& h : manager->hats) h->SetActive(false);
    startWith(true);
    // The store still says skin 9 and the material still has its colour, so this shows that skin 0
    // is put on rather than nothing being done.
    EXPECT_EQ(manager->characterMaterial->color(), SkinColor(0));
    EXPECT_FALSE(HatShown(4)) << "hats left as placed";
}

TEST_F(CustomizationManagerTest, ASkinSetRegistersAndPreviewsItsSkin) {
    auto* set = GameObject::Create("Skin Model")->AddComponent<CharacterSkinSet>();
    set->customManager = manager;
    set->myColorizer = colorizer;
    set->characterMaterial = Material::Create("Model Yarn", ShaderKind::Yarn);
    set->characterMaterial->SetColor(Color::green());
    set->colorA = Material::Create("A");
    set->colorA->SetColor(Color::red());
    set->colorB = Material::Create("B");
    set->colorC = Material::Create("C");
    set->colorC->SetColor(Color::blue());
    set->startColors.fill(Color::green());
    auto* renderer = GameObject::Create("Body")->AddComponent<MeshRenderer>();
    set->partsRenderers.emplace_back(renderer);

    set->AddMeToSkinList();
    // The fixture's 18 skins plus this one, which therefore gets index 18.
    ASSERT_EQ(manager->characterSkins.size(), 19u);
    EXPECT_EQ(manager->characterSkins.back().startColors.size(), 8u);
    set->SetMySkin();
    // The preview puts the set's own material on its parts, whereas the call with an index goes
    // through the manager and recolours the runner's material.
    EXPECT_EQ(renderer->sharedMaterial(), set->characterMaterial);
    EXPECT_EQ(colorizer->characterColors[3], Color::green());
    set->SetSkidWithID(18);
    EXPECT_EQ(manager->characterMaterial->color(), Color::green());
    const auto solid = set->SolidColors();
    EXPECT_EQ(solid[0], Color::red());
    EXPECT_EQ(solid[2], Color::blue());
}
