# Every library the game links, gathered behind one interface target so that a program or a test
# links kestrion and gets them all.
find_package(OGRE 1.12 REQUIRED COMPONENTS Bites Overlay)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MYGUI REQUIRED IMPORTED_TARGET MYGUI)
pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
find_library(MYGUI_OGRE_PLATFORM_LIB NAMES MyGUI.OgrePlatform REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)

add_library(kestrion_deps INTERFACE)
target_link_libraries(kestrion_deps INTERFACE
  OgreMain OgreBites OgreOverlay
  PkgConfig::MYGUI ${MYGUI_OGRE_PLATFORM_LIB}
  PkgConfig::OIS PkgConfig::LUA51 PkgConfig::TINYXML
  SDL2_mixer::SDL2_mixer SDL2::SDL2
  Qt5::Widgets X11::X11 Boost::boost Threads::Threads ${CMAKE_DL_LIBS})
