# Fonts: the Noto families from Debian's font packages, copied into <build>/assets/fonts.
# config/fonts.json names them; the text layer finds them there.
#
# This file has two modes. Included by assets/CMakeLists.txt it declares the copy steps; run
# with `cmake -P` at build time it copies one font, so that a font that is not installed
# fails the build with its path and package instead of a bare "missing input" error.

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT EXISTS "${FONT_SRC}")
    message(FATAL_ERROR "Font not installed: ${FONT_SRC} (Debian package ${FONT_PACKAGE}; scripts/setup installs it)")
  endif()
  file(COPY_FILE "${FONT_SRC}" "${FONT_DST}" ONLY_IF_DIFFERENT)
  return()
endif()

set(FILCH_NOTO_CORE_DIR /usr/share/fonts/truetype/noto)
set(FILCH_NOTO_CJK_DIR /usr/share/fonts/opentype/noto)

# file name | folder | package
set(FILCH_FONTS
  "NotoSans-Regular.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  "NotoSans-Bold.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  "NotoSansDevanagari-Regular.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  "NotoSansDevanagari-Bold.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  "NotoSansArabic-Regular.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  "NotoSansArabic-Bold.ttf|${FILCH_NOTO_CORE_DIR}|fonts-noto-core"
  # One collection holds the Japanese, Korean and Chinese faces; config/fonts.json picks the face.
  "NotoSansCJK-Regular.ttc|${FILCH_NOTO_CJK_DIR}|fonts-noto-cjk"
  "NotoSansCJK-Bold.ttc|${FILCH_NOTO_CJK_DIR}|fonts-noto-cjk")

set(FILCH_FONT_OUTPUTS)
foreach(entry ${FILCH_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 dir)
  list(GET parts 2 package)
  set(src ${dir}/${name})
  set(dst ${FILCH_ASSETS_OUT}/fonts/${name})
  # Without the source as a dependency a missing font reruns the step (and fails) on every build.
  set(deps ${CMAKE_CURRENT_LIST_FILE})
  if(EXISTS ${src})
    list(APPEND deps ${src})
  endif()
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FILCH_ASSETS_OUT}/fonts
    COMMAND ${CMAKE_COMMAND} -DFONT_SRC=${src} -DFONT_DST=${dst} -DFONT_PACKAGE=${package}
            -P ${CMAKE_CURRENT_LIST_FILE}
    DEPENDS ${deps}
    COMMENT "Font ${name}"
    VERBATIM)
  list(APPEND FILCH_FONT_OUTPUTS ${dst})
endforeach()

add_custom_target(filch_fonts DEPENDS ${FILCH_FONT_OUTPUTS})
add_dependencies(filch_assets filch_fonts)
