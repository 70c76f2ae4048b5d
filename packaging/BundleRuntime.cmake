# Run by `cmake --install` when DAYLOOM_BUNDLE is on, after the programs are
# in place. Copies the chosen Qt plugins into plugins/, every library the
# programs and plugins load (outside the desktop's base set and what that
# needs) into lib/, sets relative run paths and writes qt.conf.
# Expects DAYLOOM_PATCHELF, DAYLOOM_QT_PLUGINS_DIR, DAYLOOM_QT_PLUGINS (globs
# under it) and DAYLOOM_BASE_LIBRARIES (the file of base-set patterns).

set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

function(elf_file path result)
  set(${result} FALSE PARENT_SCOPE)
  if(IS_SYMLINK "${path}" OR IS_DIRECTORY "${path}")
    return()
  endif()
  file(READ "${path}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(set_run_path file path)
  execute_process(COMMAND "${DAYLOOM_PATCHELF}" --set-rpath "${path}" "${file}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "patchelf could not set the run path of ${file}")
  endif()
endfunction()

# The programs, and the modules they load from their own folder
# (dayloom-cses.so): every ELF file at the top of the folder.
file(GLOB top LIST_DIRECTORIES false "${folder}/*")
set(programs)
set(modules)
foreach(file IN LISTS top)
  elf_file("${file}" is_elf)
  if(is_elf AND file MATCHES "\\.so$")
    list(APPEND modules "${file}")
  elseif(is_elf)
    list(APPEND programs "${file}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "No programs in ${folder}")
endif()

# The plugins, each in its type's folder as Qt looks for them.
set(plugins)
foreach(pattern IN LISTS DAYLOOM_QT_PLUGINS)
  file(GLOB found RELATIVE "${DAYLOOM_QT_PLUGINS_DIR}" "${DAYLOOM_QT_PLUGINS_DIR}/${pattern}")
  if(NOT found)
    message(FATAL_ERROR "No Qt plugin ${DAYLOOM_QT_PLUGINS_DIR}/${pattern}")
  endif()
  foreach(plugin IN LISTS found)
    get_filename_component(type "${plugin}" DIRECTORY)
    file(INSTALL DESTINATION "${folder}/plugins/${type}" TYPE SHARED_LIBRARY FILES "${DAYLOOM_QT_PLUGINS_DIR}/${plugin}")
    list(APPEND plugins "${folder}/plugins/${plugin}")
  endforeach()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${programs}
  MODULES ${modules} ${plugins}
  RESOLVED_DEPENDENCIES_VAR loaded
  UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
  message(FATAL_ERROR "Libraries the programs load but this system lacks: ${missing}")
endif()

# The base set: what the patterns name, then everything those load in turn.
file(STRINGS "${DAYLOOM_BASE_LIBRARIES}" lines REGEX "^[^#]")
set(base_patterns)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line)
    list(APPEND base_patterns "^(${line})$")
  endif()
endforeach()
# One at a time: CMake's expressions hold only a few groups each.
function(in_base_set name result)
  foreach(pattern IN LISTS base_patterns)
    if(name MATCHES "${pattern}")
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()
# Every base library of the system, whether the programs load it or not, so
# that what any of them needs stays out whoever else needs it too.
set(system_dirs)
foreach(library IN LISTS loaded)
  get_filename_component(dir "${library}" DIRECTORY)
  list(APPEND system_dirs "${dir}")
endforeach()
list(REMOVE_DUPLICATES system_dirs)
set(base)
foreach(dir IN LISTS system_dirs)
  file(GLOB candidates LIST_DIRECTORIES false "${dir}/lib*.so*" "${dir}/ld-linux*")
  foreach(library IN LISTS candidates)
    get_filename_component(name "${library}" NAME)
    in_base_set("${name}" is_base)
    if(is_base)
      list(APPEND base "${library}")
    endif()
  endforeach()
endforeach()
set(base_names)
if(base)
  file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${base} RESOLVED_DEPENDENCIES_VAR base_needs
       UNRESOLVED_DEPENDENCIES_VAR base_missing)
  foreach(library IN LISTS base base_needs)
    get_filename_component(name "${library}" NAME)
    list(APPEND base_names "${name}")
  endforeach()
endif()

# Everything else goes into lib/ under the name the programs ask for; each
# finds the others beside it.
file(MAKE_DIRECTORY "${folder}/lib")
set(bundled)
foreach(library IN LISTS loaded)
  get_filename_component(name "${library}" NAME)
  list(FIND base_names "${name}" at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  file(REAL_PATH "${library}" real)
  file(COPY_FILE "${real}" "${folder}/lib/${name}")
  file(CHMOD "${folder}/lib/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set_run_path("${folder}/lib/${name}" "$ORIGIN")
  list(APPEND bundled "${name}")
endforeach()
foreach(program IN LISTS programs modules)
  set_run_path("${program}" "$ORIGIN/lib")
endforeach()
foreach(plugin IN LISTS plugins)
  set_run_path("${plugin}" "$ORIGIN/../../lib")
endforeach()
list(LENGTH bundled count)
message(STATUS "Bundled ${count} libraries into ${folder}/lib")

# Qt finds its plugins (and translations) beside the programs, not where the
# build machine keeps them; relative paths start at this file's folder.
file(WRITE "${folder}/qt.conf" "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
