# Linux: window-manager requests over xcb (X11, also XWayland), the XDG
# autostart entry and launcher, notifications over D-Bus, a later start's
# request over a Unix-domain socket.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-shape)
find_package(Qt6 REQUIRED COMPONENTS DBus)

target_sources(dayloom_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Autostart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/DesktopNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FollowFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/User.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp
)
target_link_libraries(dayloom_platform PRIVATE PkgConfig::XCB Qt6::DBus)

# Writes the launcher at install time, with the autostart entry's code.
add_executable(dayloom-desktop-entry ${CMAKE_CURRENT_LIST_DIR}/DesktopEntryTool.cpp)
target_link_libraries(dayloom-desktop-entry PRIVATE dayloom_platform dayloom_i18n)
target_link_libraries(dayloom-desktop-entry PRIVATE dayloom_warnings)

target_sources(dayloom_clock PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WallClockTimer.cpp)

function(dayloom_install_desktop_entry icon)
  install(CODE "set(DAYLOOM_DESKTOP_ENTRY_TOOL \"$<TARGET_FILE:dayloom-desktop-entry>\")
set(DAYLOOM_DESKTOP_ICON \"${icon}\")
include(\"${PROJECT_SOURCE_DIR}/src/platform/linux/InstallDesktopEntry.cmake\")")
endfunction()
