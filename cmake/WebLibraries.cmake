# The browser build's libraries: static archives that scripts/web-libraries built with
# emscripten into VALCREST_WEB_PREFIX. They get the target names the native build's pkg-config
# gives, so the engine's build reads the same. Archives are linked by path: emcc would turn
# -lSDL2_mixer and the like into requests for its own downloadable ports.
set(VALCREST_WEB_PREFIX "" CACHE PATH "Prefix holding the browser build's libraries")
if(NOT VALCREST_WEB_PREFIX OR NOT EXISTS "${VALCREST_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VALCREST_WEB_PREFIX must name the prefix scripts/web-libraries built")
endif()

function(valcrest_web_library name archive)
  set(file "${VALCREST_WEB_PREFIX}/lib/${archive}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "missing ${file}: run scripts/web-libraries")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION "${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${VALCREST_WEB_PREFIX}/include;${VALCREST_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

valcrest_web_library(PkgConfig::SDL2 libSDL2.a)
valcrest_web_library(valcrest_web_freetype libfreetype.a)
valcrest_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
valcrest_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a valcrest_web_freetype PkgConfig::SDL2)
valcrest_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)
valcrest_web_library(PkgConfig::PLIST libplist-2.0.a)

# nlohmann-json is header-only: its Debian headers, copied so that the build does not put the
# host's /usr/include (and its C library) on emscripten's include path.
set(VALCREST_WEB_JSON_DIR "${CMAKE_BINARY_DIR}/third_party/include")
file(COPY /usr/include/nlohmann DESTINATION "${VALCREST_WEB_JSON_DIR}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${VALCREST_WEB_JSON_DIR}")
