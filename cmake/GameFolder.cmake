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

# What the generators in tools/ make (pictures, skins, sounds) is the same in every build of the same sources,
# and painting it takes minutes. A second build (the sanitizer build of ./test) can take it from a first build
# instead: -DKESTRION_REUSE_MEDIA_FROM=<the first build's folder>. The files are copied from the same places
# under that folder as they have under this one, and the generators are then not built here.
set(KESTRION_REUSE_MEDIA_FROM "" CACHE PATH "A build folder of the same sources whose generated media this build copies instead of making it")
if(KESTRION_REUSE_MEDIA_FROM AND NOT IS_DIRECTORY ${KESTRION_REUSE_MEDIA_FROM}/game/media)
  message(FATAL_ERROR "KESTRION_REUSE_MEDIA_FROM: ${KESTRION_REUSE_MEDIA_FROM} is not a build folder with a game folder")
endif()

# kestrion_take_generated(<output>...): the rule that copies these outputs of a generator from the first
# build (each must already be there: build the first build first).
function(kestrion_take_generated)
  set(commands)
  set(sources)
  foreach(output ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${output})
    set(source ${KESTRION_REUSE_MEDIA_FROM}/${relative})
    get_filename_component(folder ${output} DIRECTORY)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
                         COMMAND ${CMAKE_COMMAND} -E copy ${source} ${output})
    list(APPEND sources ${source})
  endforeach()
  list(GET ARGN 0 first)
  get_filename_component(first ${first} NAME)
  add_custom_command(OUTPUT ${ARGN}
    ${commands}
    DEPENDS ${sources}
    COMMENT "Taking ${first} from ${KESTRION_REUSE_MEDIA_FROM}"
    VERBATIM)
endfunction()
