/*
 * Builds in code the small scene that the shop and customization tests share, so that they need no
 * scene files. The saved-value store is hooked first, and then one Build call creates the objects
 * and links them to each other. Colours, prices and ids follow simple formulas, so a test can work
 * out what to expect from an index alone. The helpers at the end turn a button or hat index into
 * what a player would see, and they rely on the order in which SetUp adds things.
 */
#pragma once
#include "body/Colorizer.h"
#include "flow/GameManager.h"
#include "flow/SaveKeys.h"
#include "meta/CostumizsationsShop.h"
#include "meta/CustomizationManager.h"
#include "platform/render/Material.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/EngineHarness.h"
#include <string>

// A shop on a bare engine: 18 grid buttons with their icon, price and marker children, three full
// stacks per category priced 100 × id (id 0 and the discoverable ids not for sale), a customization
// manager with 18 skins (skin s is coloured s / 20 red) and 18 empty hat objects, and a game manager to
// spend gems through.
class ShopTest : public EngineTest {
protected:
    MemoryStore store;
    // These pointers are null until SetUp's build fills them, and each test gets its own set.
    CostumizsationsShop* shop = nullptr;
    CustomizationManager* manager = nullptr;
    Colorizer* colorizer = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // Hooked before the build, so that components which read saved values as they come up find
        // this store.
        PlayerPrefs::Use(&store);
        Build([this] {
            GameObject::Create("GameManager")->AddComponent<GameManager>();
            GameObject* runner = GameObject::Create("Runner");
            colorizer = runner->AddComponent<Colorizer>();
            // White matches no SkinColor, whose green and blue are 0.5, so a recoloured body can
            // be told from an untouched one.
            colorizer->characterColors.assign(8, Color::white());
            manager = GameObject::Create("CustomizationManager")->AddComponent<CustomizationManager>();
            manager->characterColorizer = colorizer;
            manager->characterMaterial = Material::Create("Runner Yarn", ShaderKind::Yarn);
            manager->colorA = Material::Create("A");
            manager->colorB = Material::Create("B");
            manager->colorC = Material::Create("C");
            for (int id = 0; id < 18; ++id) {
                // Only the rope material, the first accent and the start colours are filled in, so
                // skin changes also run with the remaining fields at their defaults.
                CustomizationManager::CharacterSkin skin;
                skin.ropeMaterial = Material::Create("Skin", ShaderKind::Yarn);
                skin.ropeMaterial->SetColor(SkinColor(id));
                skin.colorA = Material::Create("Skin A");
                skin.colorA->SetColor(SkinColor(id));
                skin.startColors.assign(8, SkinColor(id));
                manager->characterSkins.push_back(skin);
                // Parented to the runner so that a thrown hat can be seen to leave it, and hidden
                // so that a visible hat must have been switched on by a test or the manager.
                GameObject* hat = GameObject::Create("Hat " + std::to_string(id), &runner->transform());
                hat->SetActive(false);
                manager->hats.emplace_back(hat);
            }
            shop = GameObject::Create("Shop")->AddComponent<CostumizsationsShop>();
            shop->_customizationManager = manager;
            for (int type = 0; type < kProductTypeCount; ++type) {
                CostumizsationsShop::ProductsCatalog catalog;
                catalog.type = static_cast<LocalProductType>(type);
                for (int level = 0; level < kProductLevelCount; ++level) {
                    CostumizsationsShop::ProductsStack stack;
                    stack.productsLevel = static_cast<ProductLevel>(level);
                    for (int k = 0; k < kProductsPerStack; ++k) {
                        // Ids run on from one stack to the next: the first product of level 1
                        // follows the last of level 0.
                        const int id = level * kProductsPerStack + k;
                        CostumizsationsShop::Product p;
                        p.icon = "icon_" + std::to_string(type) + "_" + std::to_string(id);
                        // -1 marks a product that is not for sale. An id of 7 that is not
                        // discoverable costs 700.
                        p.price = id == 0 || CostumizsationsShop::IsDiscoverable(type, id) ? -1 : 100 * id;
                        stack.products.push_back(p);
                    }
                    catalog.productsStacks.push_back(stack);
                }
                shop->products.push_back(catalog);
            }
            for (int k = 0; k < CostumizsationsShop::kButtonCount; ++k) {
                GameObject* button = Ui("Button " + std::to_string(k), nullptr);
                button->AddComponent<Button>();
                // The order of these three children matters: ButtonChild finds them by index, with
                // the icon at 0, the price at 1 and the marker at 2.
                Ui("Icon", button)->AddComponent<Image>();
                // A recognisable text, so a test can tell a label that the shop has not written
                // yet.
                Ui("Price", button)->AddComponent<TextLabel>()->text = "scene text";
                Ui("Marker", button)->SetActive(false);
                shop->productsButtons.push_back(button);
            }
            for (int level = 0; level < kProductLevelCount; ++level) {
                GameObject* tab = Ui("Level Tab", nullptr);
                tab->AddComponent<Image>();
                // The tab and the root of a level share the same index, which is the level's
                // number.
                shop->productsLevelsButtons.push_back(tab);
                shop->objectLevelsRoot.push_back(Ui("Level Root", nullptr));
            }
            shop->selectedPlaceholder = Ui("Selected", nullptr);
            shop->popupRoot = Ui("Popup", nullptr);
            // Starts at the closed height, so a test can see the popup move by reading PopupY.
            shop->popupRoot->GetComponent<RectTransform>()->anchoredPosition = {0.0f, CostumizsationsShop::kPopupClosedY};
            shop->popupIcon = Ui("PopupIcon", nullptr)->AddComponent<Image>();
            shop->popUpPriceText = Ui("PopupPrice", nullptr)->AddComponent<TextLabel>();
            shop->interactionBlocker = Ui("Blocker", nullptr);
            shop->interactionBlocker->SetActive(false);
        });
    }
    void TearDown() override {
        // The engine goes down while the store is still hooked, so anything saved during shutdown
        // has somewhere to go. Only then is the store released, before it is destroyed as a
        // member.
        EngineTest::TearDown();
        PlayerPrefs::Use(nullptr);
    }

    // Skin 7 has a red of 0.35 and skin 17 one of 0.85, so each id has its own colour and none
    // goes above 1.
    static Color SkinColor(int id) { return Color(static_cast<float>(id) / 20.0f, 0.5f, 0.5f, 1.0f); }
    // A null parent makes a root object. The RectTransform is added here, and the popup code above
    // relies on finding it.
    static GameObject* Ui(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent != nullptr ? &parent->transform() : nullptr);
        go->AddComponent<RectTransform>();
        return go;
    }
    GameObject* ButtonChild(int k, int child) const {
        return &shop->productsButtons[static_cast<size_t>(k)]->transform().GetChild(child)->gameObject();
    }
    // Index 1 is the price label, by the order in which SetUp adds the children.
    std::string PriceLabel(int k) const { return ButtonChild(k, 1)->GetComponent<TextLabel>()->text; }
    bool HatShown(int id) const { return manager->hats[static_cast<size_t>(id)]->activeSelf(); }
    float PopupY() const { return shop->popupRoot->GetComponent<RectTransform>()->anchoredPosition.y; }
};
