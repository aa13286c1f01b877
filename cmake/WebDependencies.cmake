# The browser build's libraries, under the names the desktop build gets from find_package, so that the
# rest of the build is the same for both. The C libraries are static wasm libraries that
# scripts/build-web built from Debian's source packages into SKEIN_WEB_PREFIX; the header-only ones
# are copies of the Debian packages' headers beside them (prefix/headers).
set(SKEIN_WEB_PREFIX "$ENV{HOME}/.cache/skein-web/prefix" CACHE PATH "Where scripts/build-web put the wasm libraries")
set(web_include "${SKEIN_WEB_PREFIX}/include")
set(web_lib "${SKEIN_WEB_PREFIX}/lib")
set(web_headers "${SKEIN_WEB_PREFIX}/headers")
if(NOT EXISTS "${web_lib}/libSDL2.a" OR NOT EXISTS "${web_headers}/nlohmann")
  message(FATAL_ERROR "the wasm libraries are not in ${SKEIN_WEB_PREFIX}: build with scripts/build-web")
endif()

# skein_web_target(<name> INCLUDES dirs... LIBS files-or-targets... DEFINES defs...)
function(skein_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(T_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${T_INCLUDES}")
  endif()
  if(T_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${T_LIBS}")
  endif()
  if(T_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${T_DEFINES}")
  endif()
endfunction()

skein_web_target(SDL2::SDL2 INCLUDES "${web_include}/SDL2;${web_include}" LIBS "${web_lib}/libSDL2.a")
skein_web_target(SDL2_ttf::SDL2_ttf INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2_ttf.a;${web_lib}/libfreetype.a")
skein_web_target(SDL2_mixer::SDL2_mixer INCLUDES "${web_include}/SDL2" LIBS "${web_lib}/libSDL2_mixer.a")
skein_web_target(SQLite::SQLite3 INCLUDES "${web_include}" LIBS "${web_lib}/libsqlite3.a")
skein_web_target(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
skein_web_target(CLI11::CLI11 INCLUDES "${web_headers}")
skein_web_target(glm::glm INCLUDES "${web_headers}")
# fmt as headers only: the wasm build compiles its few functions where they are used.
skein_web_target(fmt::fmt INCLUDES "${web_headers}" DEFINES "FMT_HEADER_ONLY=1")
skein_web_target(PkgConfig::STB INCLUDES "${web_headers}/stb")
# WebGL 2 is OpenGL ES 3.0: Emscripten's own GLES3 headers, its GL library comes with the link flags.
skein_web_target(PkgConfig::GLESV2)
set(BULLET_INCLUDE_DIRS "${web_include}/bullet")
set(BULLET_LIBRARIES "${web_lib}/libBulletDynamics.a;${web_lib}/libBulletCollision.a;${web_lib}/libLinearMath.a")

# Headers that fill gaps in Emscripten's older C++ library (web/include/coroutine); the compiler's warning
# about taking coroutines from std::experimental is expected there.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The routines' hand-over from one coroutine to the next (symmetric transfer) is a guaranteed tail call,
# which this clang can only compile with WebAssembly's tail calls (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# No exception catching in the browser (Emscripten's default): a throw stops the page with its message.
# Only broken content and bad command lines throw, and the page packs the checked assets and passes
# only checked options. Catching would put every call that can unwind through a JavaScript wrapper,
# which costs frame time and, worse, resets the stack pointer as a page's frame loop starts
# (MainLoop::Drive keeps the caller's stack for the frames that follow).
