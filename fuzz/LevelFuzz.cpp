#include "FuzzInput.h"
#include "content/LayerTable.h"
#include "content/LevelConfig.h"
#include "content/LevelLoader.h"
#include "platform/scene/World.h"

// A level file through the loader and validator, and, when it passes, built out of play and checked the
// way --check-levels does. The game never catches anything around these: any exception is a finding.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LayerTable::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LevelLoader loader(LevelConfig::LoadFromFolder(SKEIN_SOURCE_DIR "/assets/config"));
    const LevelLoader::Result result = loader.LoadText(FuzzText(data, size), "levels/000.json");
    if (result.ok()) (void)loader.CheckBuilt(*result.data);
    World::Get().Reset();
    return 0;
}
