# The browser build's program. build/web/ gets skein.js and skein.wasm, skein.data (the assets and the UI
# font, put into the program's file system before main() starts) and index.html, the page that runs it.
set(web_out "${CMAKE_SOURCE_DIR}/build/web")
set(SKEIN_WEB_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The UI font packed for the page (the desktop's Micro Hei, or a subset of it)")

# What the page calls in the game: built into the browser's program only.
target_sources(skein PRIVATE src/app/web/PageHooks.cpp)
set_target_properties(skein PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${web_out}")
target_link_options(skein PRIVATE
  # WebGL 2 is OpenGL ES 3.0; FULL_ES3 fills in what WebGL leaves out (client-side arrays, buffer mapping).
  -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # 64 MiB to start (a level's meshes and the font's glyphs fit), growing if a scene needs more.
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -lidbfs.js
  # SDL2's audio calls these page functions, which Emscripten only includes when asked.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.txt"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *README.md"
  "SHELL:--preload-file ${SKEIN_WEB_FONT}@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
  -sEXPORTED_FUNCTIONS=_main,_skein_screen,_skein_saved_int,_skein_commit
  -sEXPORTED_RUNTIME_METHODS=ccall)

# The packed assets are rebuilt whenever an asset or the page's scripts change.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET skein APPEND PROPERTY LINK_DEPENDS ${web_assets} "${CMAKE_SOURCE_DIR}/web/storage.js" "${SKEIN_WEB_FONT}")
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${web_out}/index.html" COPYONLY)
configure_file("${CMAKE_SOURCE_DIR}/web/manifest.webmanifest" "${web_out}/manifest.webmanifest" COPYONLY)
