# Run by `cmake --install`: writes Dayloom.desktop into the program folder (the
# install prefix), so a desktop can start the widget with the program folder
# as its current directory. The entry is ours, not user data: it is replaced.
# Expects DAYLOOM_DESKTOP_ENTRY_TOOL (the dayloom-desktop-entry program) and
# DAYLOOM_DESKTOP_ICON (the icon's file name in the folder, or empty).

# cmake_path keeps a backslash in a name (get_filename_component would make it a separator).
set(folder "${CMAKE_INSTALL_PREFIX}")
cmake_path(ABSOLUTE_PATH folder)
set(target "$ENV{DESTDIR}${folder}/Dayloom.desktop")
message(STATUS "Installing: ${target}")
set(icon)
if(DAYLOOM_DESKTOP_ICON)
  set(icon "${DAYLOOM_DESKTOP_ICON}")
endif()
execute_process(COMMAND "${DAYLOOM_DESKTOP_ENTRY_TOOL}" "${folder}" "${target}" ${icon}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot write ${target} (${result})")
endif()
