# No desktop to fit into: window-manager requests are left to Qt, there is no
# autostart registration and no notification service, and the install writes
# no launcher. Builds with Qt alone, on any system.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_sources(dayloom_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopNotifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Platform.cpp
)
target_link_libraries(dayloom_platform PRIVATE Qt6::Network)

target_sources(dayloom_clock PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WallClockTimer.cpp)

function(dayloom_install_desktop_entry icon)
endfunction()
