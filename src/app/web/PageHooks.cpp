// What the browser page calls in the game: web/index.html and web/storage.js, and the page test
// (scripts/test-web) that reads what the game shows and keeps. Only the browser build has these.
#include "flow/ScreenType.h"
#include "platform/store/AutoSave.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/UIManager.h"
#include <emscripten.h>

extern "C" {

// The screen shown (a ScreenType), or −1 before the main game scene has its screens.
EMSCRIPTEN_KEEPALIVE int skein_screen() {
    return UIManager::agent != nullptr ? static_cast<int>(UIManager::agent->currentScreen) : -1;
}

// A saved whole number as the game reads it (`fallback` when the key is not kept).
EMSCRIPTEN_KEEPALIVE int skein_saved_int(const char* key, int fallback) {
    return key != nullptr ? PlayerPrefs::GetInt(key, fallback) : fallback;
}

// The page is being hidden or left: what the player has is committed now and written back to the
// browser's storage, as a phone app does when it goes to the background.
EMSCRIPTEN_KEEPALIVE void skein_commit() { AutoSave::CommitNow(); }
}
