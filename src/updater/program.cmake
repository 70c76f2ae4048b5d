# The updater program: version rule, download worker, window and flow
# (library dayloom_updater) and the executable upgrade. The archive walk and
# release signatures come from dayloom_archive (archive.cmake).

add_library(dayloom_updater STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VersionRule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TDownLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpdaterMessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClickImage.h
  ${CMAKE_CURRENT_LIST_DIR}/TForm1.cpp
)
target_include_directories(dayloom_updater PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dayloom_updater
  PUBLIC dayloom_archive dayloom_data dayloom_ui dayloom_art Qt6::Widgets
  PRIVATE PkgConfig::CURL)
target_link_libraries(dayloom_updater PRIVATE dayloom_warnings)
# The bounds of each transfer: whatever the server sends, the updater stops
# there.
target_compile_definitions(dayloom_updater PRIVATE
  DAYLOOM_UPDATE_MAX_BYTES=${DAYLOOM_UPDATE_MAX_BYTES}LL
  DAYLOOM_UPDATE_ARCHIVE_SECONDS=${DAYLOOM_UPDATE_ARCHIVE_SECONDS}L
  DAYLOOM_UPDATE_VERSION_SECONDS=${DAYLOOM_UPDATE_VERSION_SECONDS}L)

add_executable(upgrade ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(upgrade PRIVATE dayloom_updater PkgConfig::CURL)
target_link_libraries(upgrade PRIVATE dayloom_warnings)
# The update server and the publisher's key are fixed at build time, never
# read from the environment or the command line.
target_compile_definitions(upgrade PRIVATE
  DAYLOOM_UPDATE_URL="${DAYLOOM_UPDATE_URL}"
  DAYLOOM_UPDATE_PUBKEY="${DAYLOOM_UPDATE_PUBKEY}")
install(TARGETS upgrade RUNTIME DESTINATION .)
