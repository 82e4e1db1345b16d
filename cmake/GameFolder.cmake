# Lays out the game folder: bin/Plugins.cfg and bin/resources.cfg are generated here, media/ gets the
# repository's hand-made content, and the generators in tools/ add what they make (see tools/CMakeLists.txt).
set(KESTRION_RENDER_PLUGIN RenderSystem_GL)
configure_file(${CMAKE_SOURCE_DIR}/cmake/Plugins.cfg.in ${KESTRION_BIN_DIR}/Plugins.cfg @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/resources.cfg.in ${KESTRION_BIN_DIR}/resources.cfg @ONLY)

# Hand-made content is copied on every build so an edit under media/ reaches the game at once.
add_custom_target(game_media ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/media ${KESTRION_MEDIA_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRION_GAME_DIR}/save
  COMMENT "Copying media into the game folder")

# Fonts come from Debian packages; the game folder carries its own copies.
set(KESTRION_CJK_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(KESTRION_LATIN_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_custom_target(game_fonts ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRION_MEDIA_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KESTRION_CJK_FONT} ${KESTRION_LATIN_FONT} ${KESTRION_MEDIA_DIR}/fonts/
  COMMENT "Copying fonts into the game folder")

# Everything a run of the game needs beside the programs.
add_custom_target(game_folder ALL DEPENDS game_media game_fonts)
