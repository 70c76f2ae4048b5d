# The program folder a student downloads (scripts/release.sh): with
# DAYLOOM_BUNDLE on, the install also puts beside the programs every library
# and Qt plugin they load that a desktop may lack, and points the programs at
# them, so the folder runs wherever it is unpacked. Off for the usual build.
option(DAYLOOM_BUNDLE "Install the libraries and Qt plugins the programs load into the program folder" OFF)
if(NOT DAYLOOM_BUNDLE)
  return()
endif()
find_program(DAYLOOM_PATCHELF patchelf REQUIRED)
# Qt's plugins for an X11 desktop: the xcb platform, its GL integrations,
# SVG pictures and icons, and keyboard input methods. The libraries they and
# the programs need are found from the files themselves at install time.
set(qt_plugins_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
if(NOT IS_DIRECTORY "${qt_plugins_dir}/platforms")
  message(FATAL_ERROR "No Qt plugins in ${qt_plugins_dir}")
endif()
# Qt's own texts (file chooser, colour chooser, standard buttons, edit menus)
# in each language the programs speak besides English, the language of Qt's
# sources: qtbase_<code>.qm, which names no other file (the qt_<code>.qm meta
# file only points at it and at modules the programs do not use).
set(qt_translations_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}")
file(GLOB ts_files "${PROJECT_SOURCE_DIR}/translations/dayloom_*.ts")
set(qt_translations)
foreach(ts IN LISTS ts_files)
  string(REGEX REPLACE ".*/dayloom_([^/]*)\\.ts$" "\\1" code "${ts}")
  if(code STREQUAL "en")
    continue()
  endif()
  if(NOT EXISTS "${qt_translations_dir}/qtbase_${code}.qm")
    message(FATAL_ERROR "No Qt translation ${qt_translations_dir}/qtbase_${code}.qm (Debian: qt6-translations-l10n)")
  endif()
  list(APPEND qt_translations "${qt_translations_dir}/qtbase_${code}.qm")
endforeach()
install(FILES ${qt_translations} DESTINATION translations)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ts_files})

install(CODE "set(DAYLOOM_PATCHELF \"${DAYLOOM_PATCHELF}\")
set(DAYLOOM_QT_PLUGINS_DIR \"${qt_plugins_dir}\")
set(DAYLOOM_QT_PLUGINS platforms/libqxcb.so xcbglintegrations/*.so imageformats/libqsvg.so iconengines/libqsvgicon.so platforminputcontexts/*.so)
set(DAYLOOM_BASE_LIBRARIES \"${CMAKE_CURRENT_LIST_DIR}/base-libraries.txt\")
include(\"${CMAKE_CURRENT_LIST_DIR}/BundleRuntime.cmake\")")
