#pragma once

class CustomizationManager;
class StringCharacter;
struct CatalogueConfig;

// Dresses the player's runner for the customization manager and fills the manager in: shoes and wrist
// bands (accent material colorA), the bones (colorB), the eyes on the head's bone (colorC), every hat
// and pair of glasses of the catalogue on the head (hidden until the manager shows one), and one skin per
// catalogue skin. The hats and glasses ride the head's string part, so they grow with the head.
// Call it in the scene build, after BuildRunner.
void BuildRunnerOutfit(StringCharacter& runner, const CatalogueConfig& catalogue, CustomizationManager& manager);
