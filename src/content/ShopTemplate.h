#pragma once

class CustomizationManager;
class GlobalUpdateManager;
class ShopBehaivour;
class StringCharacter;
class UiLayout;
struct CatalogueConfig;

// Builds the customization shop of the main game scene: its canvas from ui/shop.json (hidden until
// opened), the stage the runner stands on while the shop or the character offer shows (with the shop
// camera, which draws over the main one), the offer's own area, and the ShopBehaivour with its
// CostumizsationsShop, whose catalogue comes from catalogue.json. Without a layout the shop has no grid
// but still opens, dresses and offers. Call it inside the scene build.
ShopBehaivour* BuildShop(const UiLayout* layout, const CatalogueConfig& catalogue, StringCharacter& runner,
                         GlobalUpdateManager& dispatcher, CustomizationManager& manager);
