# Sounds: our synthesiser (tools/sfxgen) renders every clip into <assets>/<folder> at build
# time. The outputs are read from the sound manifest, so a deleted file or a new entry
# re-runs the tool, and the tool itself fails if the manifest and its recipes disagree.
set(FILCH_SOUNDS_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/config/sounds.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FILCH_SOUNDS_MANIFEST})
file(READ ${FILCH_SOUNDS_MANIFEST} FILCH_SOUNDS_JSON)
string(JSON FILCH_SOUNDS_FOLDER GET ${FILCH_SOUNDS_JSON} folder)

set(FILCH_SOUND_FILES)
foreach(table sfx clips)
  string(JSON count LENGTH ${FILCH_SOUNDS_JSON} ${table})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER ${FILCH_SOUNDS_JSON} ${table} ${i})
    string(JSON file GET ${FILCH_SOUNDS_JSON} ${table} ${key})
    list(APPEND FILCH_SOUND_FILES ${FILCH_ASSETS_OUT}/${FILCH_SOUNDS_FOLDER}/${file})
  endforeach()
endforeach()
foreach(list coin win lose)
  string(JSON count LENGTH ${FILCH_SOUNDS_JSON} ${list})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON file GET ${FILCH_SOUNDS_JSON} ${list} ${i})
    list(APPEND FILCH_SOUND_FILES ${FILCH_ASSETS_OUT}/${FILCH_SOUNDS_FOLDER}/${file})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES FILCH_SOUND_FILES)

add_custom_command(OUTPUT ${FILCH_SOUND_FILES}
  COMMAND sfxgen --out ${FILCH_ASSETS_OUT}/${FILCH_SOUNDS_FOLDER} --manifest ${FILCH_SOUNDS_MANIFEST}
  DEPENDS sfxgen ${FILCH_SOUNDS_MANIFEST}
  COMMENT "Synthesising the game sounds into ${FILCH_ASSETS_OUT}/${FILCH_SOUNDS_FOLDER}"
  VERBATIM)
add_custom_target(filch_sounds DEPENDS ${FILCH_SOUND_FILES})
add_dependencies(filch_assets filch_sounds)
