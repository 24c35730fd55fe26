# The web-browser build (the "web" preset: Debian's emscripten): the libraries
# from Debian's source packages, the compiler's settings for every folder, and
# the native tools the build runs (the asset baker). Included before any folder.

# SDL2, SDL2_ttf with FreeType, libpng and zlib, libwebp and fmt, built once
# per machine into a cache outside the clone; one prefix each.
execute_process(
  COMMAND bash "${PROJECT_SOURCE_DIR}/tools/web/build-deps.sh"
  OUTPUT_VARIABLE PELLMARA_WEB_PREFIXES
  RESULT_VARIABLE deps_status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT deps_status EQUAL 0)
  message(FATAL_ERROR "The web build's libraries could not be built (tools/web/build-deps.sh)")
endif()
string(REPLACE "\n" ";" PELLMARA_WEB_PREFIXES "${PELLMARA_WEB_PREFIXES}")
# What an earlier configure found in other prefixes (an older version, another
# cache) is looked for again in these.
get_cmake_property(cached CACHE_VARIABLES)
foreach(variable IN LISTS cached)
  string(REGEX MATCHALL "[^;]*/emscripten-[^/;]+/[^/;]+_[^/;]+" used "${${variable}}")
  foreach(path IN LISTS used)
    string(REGEX MATCH "^.*/emscripten-[^/;]+/[^/;]+_[^/;]+" prefix "${path}")
    if(NOT prefix IN_LIST PELLMARA_WEB_PREFIXES)
      unset(${variable} CACHE)
      unset(__pkg_config_checked_WEBP CACHE)
      break()
    endif()
  endforeach()
endforeach()
# Emscripten's toolchain searches its own sysroot only: the prefixes join it,
# ahead of it (the sysroot has an SDL2 package of its own, which stands for
# emscripten's downloaded port).
list(PREPEND CMAKE_FIND_ROOT_PATH ${PELLMARA_WEB_PREFIXES})
foreach(prefix IN LISTS PELLMARA_WEB_PREFIXES)
  if(EXISTS "${prefix}/lib/cmake/SDL2/SDL2Config.cmake")
    set(SDL2_DIR "${prefix}/lib/cmake/SDL2" CACHE PATH "SDL2 built from Debian's source package" FORCE)
  endif()
endforeach()
set(pkg_config_dirs "")
foreach(prefix IN LISTS PELLMARA_WEB_PREFIXES)
  list(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig" "${prefix}/share/pkgconfig")
endforeach()
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# The packages' own names for the targets the folders link.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
foreach(pair "SDL2_ttf::SDL2_ttf;SDL2_ttf::SDL2_ttf-static")
  list(GET pair 0 wanted)
  list(GET pair 1 static)
  if(NOT TARGET ${wanted} AND TARGET ${static})
    add_library(${wanted} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${wanted} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endforeach()

# The game throws and catches (JSON, files, HTTP): exceptions stay on. No
# threads: a page that is not cross-origin isolated has none.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# emscripten's libc++ (13) keeps the coroutines in std::experimental; a header
# of ours named <coroutine> brings them into std (clang 14 calls that
# deprecated). What else the game uses of C++20's library and that library
# lacks (std::ranges::distance, the floating-point std::to_chars) comes with
# every file. A coroutine hands over to the next by a tail call (symmetric
# transfer), which WebAssembly has as the tail-call feature.
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/platform/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/platform/web/compat/libcxx13.h" -mtail-call)
add_link_options(-mtail-call)
# libwebp decodes with WebAssembly's SIMD (tools/web/build-deps.sh): the linker's optimiser is told.
add_link_options(-msimd128)

# The asset baker runs at build time: it is built for this machine, in a build
# of its own beside this one, and bakes into it. The makers' backend, which the
# tests in a browser start to serve the site, is built there too.
include(ExternalProject)
set(PELLMARA_HOST_DIR "${CMAKE_BINARY_DIR}/host")
set(PELLMARA_ASSET_DIR "${PELLMARA_HOST_DIR}/assets")
set(PELLMARA_HOST_BACKEND "${PELLMARA_HOST_DIR}/server/pellmara-backend")
ExternalProject_Add(host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${PELLMARA_HOST_DIR}"
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DPELLMARA_BUILD_TESTS=OFF -DPELLMARA_BUILD_BENCH=OFF
             -DCMAKE_TOOLCHAIN_FILE= -DPELLMARA_WEB_HOST_TOOLS=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build "${PELLMARA_HOST_DIR}" --target assets layouts pellmara-backend
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
