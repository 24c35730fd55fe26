cmake_minimum_required(VERSION 3.25)
# cmake -DCPACK=... -DBUILD_DIR=... -DSCRATCH=... -DOPENED=libcurl.so.4 -DRECOMMENDED="a|b" -P PackageCheck.cmake
# Builds the build's Debian package (cpack -G DEB) and reads what it declares:
# the package holding the library the program opens with dlopen (OPENED) must
# be among its dependencies, since no linker entry of the program names it; the
# libraries it links must be there too (dpkg-shlibdeps), and RECOMMENDED among
# its recommendations.
file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND "${CPACK}" -G DEB -B "${SCRATCH}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages "${SCRATCH}/*.deb")
if(NOT result EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack -G DEB failed (${result}): ${output}")
endif()
list(GET packages 0 package)
function(field name out)
  execute_process(COMMAND dpkg-deb --field "${package}" ${name} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb cannot read ${package}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
field(Depends depends)
field(Recommends recommends)
message(STATUS "Depends: ${depends}")
message(STATUS "Recommends: ${recommends}")

# "pkg" as a whole entry of a list such as "a (>= 1), pkg, c | d".
function(require list what name)
  if(NOT ", ${list}," MATCHES "[,|] ${name}[ ,]")
    message(FATAL_ERROR "the package's ${what} lack ${name}: ${list}")
  endif()
endfunction()

execute_process(COMMAND dpkg-query --search "*/${OPENED}" OUTPUT_VARIABLE owners RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "no installed package holds ${OPENED}: run tools/setup.sh")
endif()
string(REGEX MATCHALL "(^|\n)[^:\n]+" owners "${owners}")
list(REMOVE_DUPLICATES owners)
foreach(owner ${owners})
  string(STRIP "${owner}" owner)
  require("${depends}" "dependencies" "${owner}")
endforeach()
require("${depends}" "dependencies" "libsdl2-2.0-0")
string(REPLACE "|" ";" RECOMMENDED "${RECOMMENDED}")
foreach(name ${RECOMMENDED})
  require("${recommends}" "recommendations" "${name}")
endforeach()
