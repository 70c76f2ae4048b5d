# What a desktop looks for beside a program: its icon at 48, 128 and 256 px
# and as SVG in a hicolor layout, and its AppStream metainfo, all named by the
# application id, inside the program folder (share/ below it). Component
# "desktop", so a test can install these alone.
set(dayloom_hicolor share/icons/hicolor)
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)
add_executable(dayloom-icon-render ${CMAKE_CURRENT_LIST_DIR}/IconRender.cpp)
target_link_libraries(dayloom-icon-render PRIVATE Qt6::Gui Qt6::Svg dayloom_warnings)
set(dayloom_icon_svg ${PROJECT_SOURCE_DIR}/resources/icon/app.svg)
foreach(size 48 128 256)
  set(png ${PROJECT_BINARY_DIR}/icons/${size}/${DAYLOOM_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
    COMMAND dayloom-icon-render ${dayloom_icon_svg} ${png} ${size}
    DEPENDS dayloom-icon-render ${dayloom_icon_svg}
    COMMENT "Drawing the ${size} px program icon")
  list(APPEND dayloom_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${dayloom_hicolor}/${size}x${size}/apps COMPONENT desktop)
endforeach()
add_custom_target(dayloom_hicolor_icons ALL DEPENDS ${dayloom_icon_pngs})
install(FILES ${dayloom_icon_svg} DESTINATION ${dayloom_hicolor}/scalable/apps
        RENAME ${DAYLOOM_APP_ID}.svg COMPONENT desktop)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${DAYLOOM_APP_ID}.metainfo.xml DESTINATION share/metainfo
        COMPONENT desktop)
