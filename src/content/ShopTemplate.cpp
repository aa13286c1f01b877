/*
 * Builds the shop and wires it to its layout. BuildShop puts two components on one holder object
 * and gives them the runner, the dispatcher, the manager, two hidden stages and the product
 * tables. When there is a layout, it then builds the screen, hands its widgets to the components
 * and connects the buttons. Widget lists are filled in index order, because the tab handlers pass
 * the same index back to the shop.
 */
#include "ShopTemplate.h"
#include "platform/scene/Debug.h"
#include "CatalogueConfig.h"
#include "ProductIcons.h"
#include "UiLayout.h"
#include "character/StringCharacter.h"
#include "flow/GlobalUpdateManager.h"
#include "meta/CostumizsationsShop.h"
#include "meta/CustomizationManager.h"
#include "meta/ShopBehaivour.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Primitives.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include <cstdio>
#include <string>

namespace {
// The stage: a round pedestal under the runner's feet, a floor and a wall behind it, lit by the scene's
// sun, far from the level so nothing of it shows in play. The camera stands eight and a half units in front of the
// runner, level with its knees, so the runner fills the upper half of the screen above the grid.
constexpr float kCameraDistance = 8.5f;
constexpr float kCameraHeight = -0.3f;  // below the runner's feet: the runner sits high in the frame
constexpr float kCameraFieldOfView = 40.0f;

GameObject* Stage(const char* name, const Color& floor, const Color& wall, const Color& sky, bool withCamera) {
    GameObject* stage = GameObject::Create(name);
    // The parts below are placed in the stage's own space, so this one position carries pedestal,
    // floor, wall and camera together.
    stage->transform().SetPosition(ShopBehaivour::kShopPosition);
    auto pedestalMaterial = Material::Create(std::string(name) + " Pedestal", ShaderKind::Lit);
    pedestalMaterial->SetColor(Color::FromBytes(250, 246, 238));
    GameObject* pedestal = Primitives::CreateObject(PrimitiveType::Cylinder, "Pedestal", &stage->transform(), pedestalMaterial);
    pedestal->transform().SetLocalPosition(Vector3(0.0f, -0.12f, 0.0f));
    pedestal->transform().SetLocalScale(Vector3(2.6f, 0.12f, 2.6f));
    auto floorMaterial = Material::Create(std::string(name) + " Floor", ShaderKind::Lit);
    floorMaterial->SetColor(floor);
    GameObject* ground = Primitives::CreateObject(PrimitiveType::Plane, "Floor", &stage->transform(), floorMaterial);
    ground->transform().SetLocalPosition(Vector3(0.0f, -0.25f, 2.0f));
    ground->transform().SetLocalScale(Vector3(3.0f, 1.0f, 3.0f));
    auto wallMaterial = Material::Create(std::string(name) + " Wall", ShaderKind::Lit);
    wallMaterial->SetColor(wall);
    GameObject* back = Primitives::CreateObject(PrimitiveType::Cube, "Wall", &stage->transform(), wallMaterial);
    back->transform().SetLocalPosition(Vector3(0.0f, 4.0f, 6.0f));
    back->transform().SetLocalScale(Vector3(30.0f, 12.0f, 0.5f));
    if (withCamera) {
        GameObject* cameraObject = GameObject::Create("ShopCamera", &stage->transform());
        // Negative z puts the camera on the opposite side of the stage's origin from the wall at z
        // = 6, which makes the wall the backdrop behind the runner.
        cameraObject->transform().SetLocalPosition(Vector3(0.0f, kCameraHeight, -kCameraDistance));
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->fieldOfView = kCameraFieldOfView;
        camera->depth = 10;  // over the follow camera
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = sky;
    }
    // Inactive from the start, camera included. Both stages stand at the same position, so they
    // would overlap if shown together.
    stage->SetActive(false);
    return stage;
}

CostumizsationsShop::ProductsCatalog Catalog(const CatalogueConfig& c, LocalProductType type) {
    CostumizsationsShop::ProductsCatalog catalog;
    catalog.type = type;
    // The id runs on across the levels and is not reset for each stack: with 3 products on the
    // first level, the second level starts at id 3. Inserting a product therefore shifts the icons
    // of those after it.
    int id = 0;
    for (int level = 0; level < kProductLevelCount; ++level) {
        CostumizsationsShop::ProductsStack stack;
        stack.productsLevel = static_cast<ProductLevel>(level);
        // The enum values serve as array indices, type first and then level, so both have to stay
        // numbered from 0 without gaps.
        for (const CatalogueConfig::Product& p : c.stacks[static_cast<size_t>(type)][static_cast<size_t>(level)]) {
            CostumizsationsShop::Product product;
            product.icon = ProductIcons::NameOf(type, id++);
            product.price = p.price;
            stack.products.push_back(product);
        }
        catalog.productsStacks.push_back(std::move(stack));
    }
    return catalog;
}

// Passes over a null button, so the wiring goes on with the others.
template <class F>
void OnClick(Button* button, F action) {
    if (button != nullptr) button->AddListener(std::move(action));
}
}  // namespace

ShopBehaivour* BuildShop(const UiLayout* layout, const CatalogueConfig& catalogue, StringCharacter& runner,
                         GlobalUpdateManager& dispatcher, CustomizationManager& manager) {
    GameObject* holder = GameObject::Create("Shop");
    auto* behaviour = holder->AddComponent<ShopBehaivour>();
    auto* shop = holder->AddComponent<CostumizsationsShop>();
    behaviour->playerTransform = &runner.transform();
    behaviour->_globalUpdateManager = &dispatcher;
    behaviour->toUnlockItems = catalogue.characterOffers;
    behaviour->shopEnviroment = Stage("ShopEnviroment", Color::FromBytes(214, 232, 250), Color::FromBytes(150, 196, 240),
                                      Color::FromBytes(130, 184, 236), true);
    behaviour->offerEnviroment = Stage("OfferEnviroment", Color::FromBytes(250, 226, 170), Color::FromBytes(255, 190, 110),
                                       Color::FromBytes(255, 206, 130), true);
    shop->_customizationManager = &manager;
    // Added in type order, so the position in the list matches the LocalProductType value.
    for (int t = 0; t < kProductTypeCount; ++t) shop->products.push_back(Catalog(catalogue, static_cast<LocalProductType>(t)));
    // Reward ids use the same numbering as Catalog, counted across all levels of a type, so NameOf
    // is asked for the same icon as for the product in the shop.
    for (const CatalogueConfig::RewardEntry& r : catalogue.raceRewards) {
        shop->rewards.push_back({r.type, r.id, ProductIcons::NameOf(r.type, r.id)});
    }
    shop->defaultReward = {catalogue.defaultReward.type, catalogue.defaultReward.id,
                           ProductIcons::NameOf(catalogue.defaultReward.type, catalogue.defaultReward.id)};
    // Without a layout the shop still has its stages, products and rewards, and only the screen
    // and its handlers are left out. Data that does not depend on the screen has to be set above
    // this line.
    if (layout == nullptr) return behaviour;

    UiScreen screen = layout->Build(&holder->transform());
    behaviour->myCanvas = screen.canvas;
    // The canvas starts disabled, in step with the inactive stages, so building the shop does not
    // show it.
    if (screen.canvas != nullptr) screen.canvas->SetEnabled(false);
    // The click handlers capture copies of these, as the locals here are gone by the time a button
    // is pressed, and test them before each call.
    Ref<ShopBehaivour> b(behaviour);
    Ref<CostumizsationsShop> s(shop);
    // The layout's names count from 0 up to kButtonCount - 1. The push is unconditional, which
    // keeps each button at the index in its name.
    for (int k = 0; k < CostumizsationsShop::kButtonCount; ++k) shop->productsButtons.push_back(screen.RequireObject("product" + std::to_string(k)));
    // The icon Catalog gives to the first skin, whose id is 0.
    if (auto* defaultSkin = screen.Require<Image>("defaultSkin")) defaultSkin->sprite = ProductIcons::NameOf(LocalProductType::Skin, 0);
    for (int l = 0; l < kProductLevelCount; ++l) {
        shop->productsLevelsButtons.push_back(screen.RequireObject("levelTab" + std::to_string(l)));
        shop->objectLevelsRoot.push_back(screen.RequireObject("levelRoot" + std::to_string(l)));
        // The level is captured by value, so each tab keeps its own number; a reference to the
        // loop variable would dangle.
        OnClick(screen.Require<Button>("levelTab" + std::to_string(l)), [s, l] {
            if (s) s->SelectProductsLevel(l);
        });
    }
    // The order has to follow LocalProductType, because t picks the name here, the place in the
    // shop's lists and the type passed on a click. Raising kProductTypeCount without adding names
    // would leave null entries in both arrays.
    const char* const tabs[kProductTypeCount] = {"categorySkin", "categoryHat", "categoryGlasses"};
    const char* const icons[kProductTypeCount] = {"categorySkinIcon", "categoryHatIcon", "categoryGlassesIcon"};
    for (int t = 0; t < kProductTypeCount; ++t) {
        shop->changeProductTypeButton.push_back(screen.RequireObject(tabs[t]));
        shop->changeProductTypeButtonIcons.push_back(screen.RequireObject(icons[t]));
        OnClick(screen.Require<Button>(tabs[t]), [s, t] {
            if (s) s->SetShopProductType(t);
        });
    }
    shop->selectedPlaceholder = screen.RequireObject("selected");
    shop->popupRoot = screen.RequireObject("popupRoot");
    shop->popupIcon = screen.Require<Image>("popupIcon");
    shop->popUpPriceText = screen.Require<TextLabel>("popupPrice");
    shop->interactionBlocker = screen.RequireObject("blocker");
    shop->tipsText = screen.Require<TextLabel>("tipsText");
    OnClick(screen.Require<Button>("buyButton"), [s] {
        if (s) s->BuyItem();
    });
    OnClick(screen.Require<Button>("cancelButton"), [s] {
        if (s) s->CanclePurchesing();
    });
    OnClick(screen.Require<Button>("closeShop"), [b] {
        if (b) b->CloseShop();
    });
    // Read after the last lookup, so that problems noted along the way are included. They are
    // reported and the shop is still returned.
    for (const ContentProblem& p : screen.problems) Debug::ProblemOnce(p.ToString());
    return behaviour;
}
