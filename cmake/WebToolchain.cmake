# The browser build (the `web` preset): Debian's Emscripten, and the wasm libraries scripts/build-web
# made from Debian's source packages in SKEIN_WEB_PREFIX.
set(SKEIN_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where Debian's emscripten package lives")
include("${SKEIN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
