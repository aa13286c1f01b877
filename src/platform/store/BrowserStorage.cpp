#include "BrowserStorage.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void BrowserStorage::Persist() {
#ifdef __EMSCRIPTEN__
    // A page without the storage script (a bare build) keeps its data for the session only.
    EM_ASM({
        if (Module.skeinPersist) Module.skeinPersist();
    });
#endif
}
