# The rooms of the source tree, from the bottom up (docs/architecture.md). A
# target may link targets of its own room or of a room below it, never one
# above: the input/output primitives know nothing of the student's files, the
# student's files nothing of windows, the installer nothing of the updater's
# window. The check runs over the build's own target graph at every configure,
# so a link that points up stops the build before anything is compiled.
set(DAYLOOM_ROOMS io data i18n archive art platform install ui updater exchange dialogs widget tools
    CACHE INTERNAL "The rooms of the source tree, bottom first")

# The room of a source folder ("" for one outside the rooms: the root,
# resources, tests, bench, fuzz).
function(dayloom_room_of dir out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${dir}")
  set(room "")
  if(rel MATCHES "^src/([^/]+)")
    set(room ${CMAKE_MATCH_1})
  elseif(rel MATCHES "^tools(/|$)")
    set(room tools)
  endif()
  if(room AND NOT room IN_LIST DAYLOOM_ROOMS)
    message(FATAL_ERROR "src/${room} is no room of the tree: add it to DAYLOOM_ROOMS in cmake/DayloomLayers.cmake and to docs/architecture.md")
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

# Checks links given as a flat list of quadruples: from-target from-room
# to-target to-room. Every link that points up is named, then the configure
# stops.
function(dayloom_check_links links)
  set(upward "")
  list(LENGTH links n)
  set(i 0)
  while(i LESS n)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    math(EXPR l "${i} + 3")
    list(GET links ${i} from)
    list(GET links ${j} from_room)
    list(GET links ${k} to)
    list(GET links ${l} to_room)
    list(FIND DAYLOOM_ROOMS ${from_room} from_rank)
    list(FIND DAYLOOM_ROOMS ${to_room} to_rank)
    if(to_rank GREATER from_rank)
      string(APPEND upward "\n  ${from} (src/${from_room}) links ${to} (src/${to_room})")
    endif()
    math(EXPR i "${i} + 4")
  endwhile()
  if(upward)
    message(FATAL_ERROR "Links that point up the rooms (${DAYLOOM_ROOMS}):${upward}\n"
                        "Move the code down, or the dependency out; see docs/architecture.md.")
  endif()
endfunction()

# The targets of a folder and of the folders below it.
function(dayloom_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    dayloom_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} "${targets}" PARENT_SCOPE)
endfunction()

# Every link of every target in the rooms, as the build has them.
function(dayloom_check_layers)
  dayloom_targets_below("${PROJECT_SOURCE_DIR}" targets)
  set(links "")
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    dayloom_room_of("${dir}" from_room)
    if(NOT from_room)
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps interface)
      # $<LINK_ONLY:x>, as static libraries pass on their private links.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(NOT TARGET "${dep}")
        continue()
      endif()
      get_target_property(imported ${dep} IMPORTED)
      if(imported)
        continue()
      endif()
      get_target_property(dep_dir ${dep} SOURCE_DIR)
      dayloom_room_of("${dep_dir}" to_room)
      if(to_room)
        list(APPEND links ${target} ${from_room} ${dep} ${to_room})
      endif()
    endforeach()
  endforeach()
  dayloom_check_links("${links}")
endfunction()
