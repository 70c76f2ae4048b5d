# Run by `cmake --install`: writes Dayloom.desktop into the program folder (the
# install prefix), so a desktop can start the widget with the program folder
# as its current directory. The entry is ours, not user data: it is replaced.
# Expects DAYLOOM_DESKTOP_ICON: the icon's file name in the folder, or empty.

# cmake_path keeps a backslash in a name (get_filename_component would make it a separator).
set(folder "${CMAKE_INSTALL_PREFIX}")
cmake_path(ABSOLUTE_PATH folder)

# A string value of a desktop entry: backslash and control characters escaped.
function(desktop_escape out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  string(REPLACE "\r" "\\r" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One Exec argument: in double quotes, with ", `, $ and \ escaped inside them,
# and % doubled (a lone % starts a field code); then escaped as a string value.
set(program "${folder}/Dayloom")
string(REPLACE "\\" "\\\\" arg "${program}")
string(REPLACE "\"" "\\\"" arg "${arg}")
string(REPLACE "`" "\\`" arg "${arg}")
string(REPLACE "$" "\\$" arg "${arg}")
string(REPLACE "%" "%%" arg "${arg}")
desktop_escape(exec "\"${arg}\"")
desktop_escape(path "${folder}")

set(entry "[Desktop Entry]\nType=Application\nName=Dayloom\nName[ru]=Расписание\n")
string(APPEND entry "Exec=${exec}\nPath=${path}\n")
if(DAYLOOM_DESKTOP_ICON)
  desktop_escape(icon "${folder}/${DAYLOOM_DESKTOP_ICON}")
  string(APPEND entry "Icon=${icon}\n")
endif()
string(APPEND entry "Terminal=false\n")

set(target "$ENV{DESTDIR}${folder}/Dayloom.desktop")
message(STATUS "Installing: ${target}")
# Written beside the old entry and renamed over it, so it is never half there.
file(WRITE "${target}.tmp" "${entry}")
file(CHMOD "${target}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
file(RENAME "${target}.tmp" "${target}")
