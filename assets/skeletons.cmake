# Skeleton files (bones, slots, skins, animations) are data: copied as they are into
# <assets>/skeletons.
add_custom_target(filch_skeletons
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/skeletons ${FILCH_ASSETS_OUT}/skeletons
  COMMENT "Copying skeletons to ${FILCH_ASSETS_OUT}/skeletons")
add_dependencies(filch_assets filch_skeletons)
