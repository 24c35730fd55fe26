# pellmara_warnings(target): the project's warning set, errors unless PELLMARA_WERROR is off.
function(pellmara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual
                                           -Wconversion -Wsign-conversion -Wnull-dereference
                                           -Wimplicit-fallthrough)
  if(PELLMARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 reports impossible overlaps inside std::string at -O2 and above
  # (a known false positive of its restrict analysis); keep it from failing optimised builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# pellmara_library(name folder-sources... LINKS deps...): a folder's static library;
# it may link only the folders cmake/layers.txt lets its folder use.
function(pellmara_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  pellmara_check_links(${name} ${ARG_LINKS})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  pellmara_warnings(${name})
endfunction()
