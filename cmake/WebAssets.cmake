# The baked asset tree as the page gets it (cmake -DFROM= -DTO= -DCWEBP= -P):
cmake_minimum_required(VERSION 3.25)
# the build's own files left out, the felts as lossy WebP (quality 90: within
# 47 dB of the baked pixels, a thirtieth of their lossless size).
file(REMOVE_RECURSE "${TO}")
file(MAKE_DIRECTORY "${TO}")
file(GLOB entries RELATIVE "${FROM}" "${FROM}/*")
foreach(entry IN LISTS entries)
  if(entry STREQUAL "CMakeFiles" OR entry MATCHES "\\.(stamp|cmake)$" OR entry STREQUAL "Backgrounds")
    continue()
  endif()
  file(COPY "${FROM}/${entry}" DESTINATION "${TO}")
endforeach()
file(MAKE_DIRECTORY "${TO}/Backgrounds")
file(GLOB felts "${FROM}/Backgrounds/*.png")
foreach(felt IN LISTS felts)
  get_filename_component(name "${felt}" NAME_WE)
  execute_process(COMMAND "${CWEBP}" -quiet -q 90 -m 6 "${felt}" -o "${TO}/Backgrounds/${name}.webp"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cwebp could not compress ${felt}")
  endif()
endforeach()
