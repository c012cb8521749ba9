# Art: every SVG in assets/art is rasterised with rsvg-convert at its natural size into
# <assets>/art/<name>.png, one command per file so only edited sources are redrawn.
# The sprite manifest must not name a sprite whose source is missing.
find_program(FILCH_RSVG_CONVERT rsvg-convert REQUIRED)
set(FILCH_ART_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(FILCH_ART_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/config/art.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FILCH_ART_MANIFEST})

file(READ ${FILCH_ART_MANIFEST} FILCH_ART_JSON)
string(JSON FILCH_ART_FOLDER GET ${FILCH_ART_JSON} folder)
string(JSON count LENGTH ${FILCH_ART_JSON} sprites)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON sprite MEMBER ${FILCH_ART_JSON} sprites ${i})
  string(JSON file GET ${FILCH_ART_JSON} sprites ${sprite} file)
  get_filename_component(stem ${file} NAME_WE)
  if(NOT EXISTS ${FILCH_ART_SOURCE_DIR}/${stem}.svg)
    message(FATAL_ERROR "art.json: sprite '${sprite}' needs ${FILCH_ART_SOURCE_DIR}/${stem}.svg, which does not exist")
  endif()
endforeach()

file(GLOB FILCH_ART_SOURCES CONFIGURE_DEPENDS ${FILCH_ART_SOURCE_DIR}/*.svg)
set(FILCH_ART_OUTPUTS)
foreach(svg ${FILCH_ART_SOURCES})
  get_filename_component(stem ${svg} NAME_WE)
  set(png ${FILCH_ASSETS_OUT}/${FILCH_ART_FOLDER}/${stem}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FILCH_ASSETS_OUT}/${FILCH_ART_FOLDER}
    COMMAND ${FILCH_RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterising ${stem}.svg"
    VERBATIM)
  list(APPEND FILCH_ART_OUTPUTS ${png})
endforeach()
add_custom_target(filch_art DEPENDS ${FILCH_ART_OUTPUTS})
add_dependencies(filch_assets filch_art)
