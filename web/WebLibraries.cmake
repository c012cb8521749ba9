# The engine's libraries for the browser build, as scripts/web builds them into FILCH_WEB_LIBS,
# under the names the desktop build finds them by.
set(FILCH_WEB_LIBS "" CACHE PATH "The web libraries' prefix (include/ and lib/)")
if(NOT EXISTS "${FILCH_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "FILCH_WEB_LIBS (${FILCH_WEB_LIBS}) holds no libraries: build through scripts/web")
endif()

function(filch_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${FILCH_WEB_LIBS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${FILCH_WEB_LIBS}/include;${FILCH_WEB_LIBS}/include/SDL2")
  if(ARGN)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()

filch_web_library(SDL2::SDL2 libSDL2.a)
filch_web_library(PkgConfig::FREETYPE libfreetype.a)
filch_web_library(PkgConfig::HARFBUZZ libharfbuzz.a PkgConfig::FREETYPE)
set_property(TARGET PkgConfig::HARFBUZZ APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${FILCH_WEB_LIBS}/include/harfbuzz")
filch_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a PkgConfig::HARFBUZZ SDL2::SDL2)
filch_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a SDL2::SDL2)
filch_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a SDL2::SDL2)
filch_web_library(PkgConfig::FRIBIDI libfribidi.a)
set_property(TARGET PkgConfig::FRIBIDI APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${FILCH_WEB_LIBS}/include/fribidi")
set_property(TARGET PkgConfig::FRIBIDI PROPERTY INTERFACE_COMPILE_DEFINITIONS FRIBIDI_LIB_STATIC)
filch_web_library(PkgConfig::ICU libicuuc.a "${FILCH_WEB_LIBS}/lib/libicudata.a")
set_property(TARGET PkgConfig::ICU PROPERTY INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)
filch_web_library(box2d::box2d libbox2d.a)
filch_web_library(SQLite::SQLite3 libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FILCH_WEB_LIBS}/include")
# A browser tab runs the game on one thread: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# Components register from static initialisers, so the game links its archives whole; CMake knows
# that feature for no emscripten linker, which takes the same flags as lld.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
