# The layers test: every #include of every C++ file in the tree follows an arrow
# of cmake/layers.txt, a folder marked <face> is seen from above only through
# the headers at its top, and only folders marked <desktop> include desktop-only
# system headers. Fails naming file, line and arrow of each fault.
#   cmake -DSOURCE_DIR=<tree> -DGIT=<git> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")
pellmara_layers_read("${SOURCE_DIR}/cmake/layers.txt")

# Headers a phone or a headless build does not have; the engine wraps them.
set(DESKTOP_HEADERS "^(SDL[^/]*\\.h|SDL2/.*|X11/.*|unistd\\.h|sys/.*|fcntl\\.h|dirent\\.h|pthread\\.h|dlfcn\\.h|poll\\.h|termios\\.h)$")

# Tracked and new files alike; build folders are ignored by git.
execute_process(COMMAND "${GIT}" ls-files --cached --others --exclude-standard -- *.cpp *.h *.hpp *.cc
                WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE files RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" files "${files}")

set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  if(file STREQUAL "" OR NOT EXISTS "${SOURCE_DIR}/${file}")
    continue()
  endif()
  pellmara_layer_of("${file}" from)
  if(from STREQUAL "")
    list(APPEND faults "${file}: its folder has no row in cmake/layers.txt")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  get_filename_component(dir "${file}" DIRECTORY)
  set(uses "${PELLMARA_LAYER_USES_${from}}")
  list(JOIN uses " " shown)
  if(shown STREQUAL "")
    set(shown "nothing of ours")
  endif()

  # One list element per line: characters CMake lists treat specially never
  # matter in an #include, so they are blanked first.
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REGEX REPLACE "[][;\\\\]" "_" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(number 0)
  foreach(line IN LISTS text)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      set(where "${file}:${number}: #include <${header}>")
    else()
      set(where "${file}:${number}: #include \"${header}\"")
    endif()

    # A quoted header is ours when it resolves as the compiler would: next to
    # the including file, then from the source folder.
    set(target "")
    if(CMAKE_MATCH_1 STREQUAL "\"")
      if(NOT dir STREQUAL "" AND EXISTS "${SOURCE_DIR}/${dir}/${header}")
        cmake_path(SET target NORMALIZE "${dir}/${header}")
      elseif(EXISTS "${SOURCE_DIR}/${header}")
        cmake_path(SET target NORMALIZE "${header}")
      endif()
    endif()

    if(target STREQUAL "")
      if(header MATCHES "${DESKTOP_HEADERS}" AND NOT "<desktop>" IN_LIST uses)
        list(APPEND faults "${where}: ${from} may not include a desktop-only system header, \
only folders marked <desktop> in cmake/layers.txt may")
      endif()
      continue()
    endif()
    pellmara_layer_of("${target}" to)
    if(to STREQUAL "")
      list(APPEND faults "${where}: ${target} is in no folder of cmake/layers.txt")
      continue()
    endif()
    pellmara_layer_allows("${from}" "${to}" allowed)
    if(NOT allowed)
      list(APPEND faults "${where}: the arrow ${from} -> ${to} is not in cmake/layers.txt \
(${from} may use: ${shown})")
      continue()
    endif()
    pellmara_layer_sees("${from}" "${to}" "${target}" seen)
    if(NOT seen)
      list(APPEND faults "${where}: ${target} is inside one of ${to}'s rooms; ${from} may include \
only its face, the headers at the top of ${to}/ (a row that writes ${to}/* may use the rooms)")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no C++ files found under ${SOURCE_DIR}")
endif()
if(faults)
  # One unwrapped line per fault, so editors and CI logs can jump to it.
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} fault(s) against the layers of cmake/layers.txt")
endif()
message(STATUS "${checked} files follow cmake/layers.txt")
