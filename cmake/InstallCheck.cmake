# cmake -DBUILD_DIR=... -DSCRATCH=... -DPROGRAM=... -DAPP_ID=... -DBINDIR=... -DDATADIR=... -DMAX_BYTES=...
#       -DMANDIR=... -DUNITDIR=... -P InstallCheck.cmake
# Installs the build into SCRATCH/prefix (stripped, as a package would), checks
# that every desktop file is in its place and the game's tree fits MAX_BYTES (when
# not 0), that the backend, its manual page and its service are there, and
# that the installed program takes its assets from its own share folder and draws
# the same first frame as the built program. The programs run without a user
# session bus, so they leave no reminder timers on a developer's desktop.
file(REMOVE_RECURSE "${SCRATCH}")
set(prefix "${SCRATCH}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}" --strip
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(data "${prefix}/${DATADIR}")
foreach(file "${BINDIR}/pellmara" "${DATADIR}/pellmara/manifest.json" "${DATADIR}/pellmara/layouts/PlayingScene.json"
             "${DATADIR}/applications/${APP_ID}.desktop" "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
             "${DATADIR}/icons/hicolor/48x48/apps/${APP_ID}.png" "${DATADIR}/icons/hicolor/64x64/apps/${APP_ID}.png"
             "${DATADIR}/icons/hicolor/128x128/apps/${APP_ID}.png" "${DATADIR}/icons/hicolor/256x256/apps/${APP_ID}.png"
             "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg" "${MANDIR}/man6/pellmara.6")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The backend, its manual page and its service, which names the program where it was installed.
if(UNITDIR)
  foreach(file "${BINDIR}/pellmara-backend" "${MANDIR}/man8/pellmara-backend.8" "${UNITDIR}/pellmara-backend.service")
    if(NOT EXISTS "${prefix}/${file}")
      message(FATAL_ERROR "not installed: ${file}")
    endif()
  endforeach()
  set(unit "${prefix}/${UNITDIR}/pellmara-backend.service")
  file(READ "${unit}" unit_text)
  string(FIND "${unit_text}" "ExecStart=${prefix}/${BINDIR}/pellmara-backend " at)
  if(at LESS 0)
    message(FATAL_ERROR "${unit} does not start ${prefix}/${BINDIR}/pellmara-backend")
  endif()
  execute_process(COMMAND "${prefix}/${BINDIR}/pellmara-backend" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
  if(NOT result EQUAL 0 OR NOT version MATCHES "^pellmara-backend [0-9]")
    message(FATAL_ERROR "the installed pellmara-backend --version failed (${result}): ${version}")
  endif()
  find_program(SYSTEMD_ANALYZE systemd-analyze)
  if(SYSTEMD_ANALYZE)
    # Offline: the unit's keys, its program and its manual page (found under the prefix).
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "MANPATH=${prefix}/${MANDIR}" "${SYSTEMD_ANALYZE}" verify "${unit}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0 OR NOT said STREQUAL "")
      message(FATAL_ERROR "systemd-analyze verify ${unit} (${result}): ${said}")
    endif()
  else()
    message(STATUS "systemd-analyze is not installed: the service's keys are not checked")
  endif()
endif()

file(GLOB leftovers "${data}/pellmara/CMakeFiles" "${data}/pellmara/*.cmake" "${data}/pellmara/*.stamp")
if(leftovers)
  message(FATAL_ERROR "build files installed: ${leftovers}")
endif()

# The bound is the game's: the makers' backend installed beside it (the
# component "backend", which the game's package leaves out) is counted apart.
file(GLOB_RECURSE installed LIST_DIRECTORIES false "${prefix}/*")
set(backend_files "${prefix}/${BINDIR}/pellmara-backend" "${prefix}/${MANDIR}/man8/pellmara-backend.8"
                  "${prefix}/${UNITDIR}/pellmara-backend.service")
set(total 0)
set(backend_total 0)
foreach(file ${installed})
  file(SIZE "${file}" bytes)
  list(FIND backend_files "${file}" backend_file)
  if(UNITDIR AND backend_file GREATER -1)
    math(EXPR backend_total "${backend_total} + ${bytes}")
  else()
    math(EXPR total "${total} + ${bytes}")
  endif()
endforeach()
message(STATUS "installed size: ${total} bytes for the game (bound: ${MAX_BYTES}, 0 for none), "
               "${backend_total} for the backend")
if(MAX_BYTES GREATER 0 AND total GREATER MAX_BYTES)
  message(FATAL_ERROR "the game's installed tree takes ${total} bytes, more than ${MAX_BYTES}")
endif()

# The same settled first frame from the built and the installed program, at
# the felts' own size: scaled, an installed (WebP) felt is scaled by its
# decoder and may differ from the built (PNG) one by a level or two.
function(screenshot program name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PELLMARA_ASSETS --unset=DBUS_SESSION_BUS_ADDRESS
                          --unset=XDG_RUNTIME_DIR "${program}" --seed 5 --data-dir "${SCRATCH}/data-${name}"
                          --size 1920x1080 --screenshot "${SCRATCH}/${name}.png" ${ARGN}
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${program} --screenshot failed (${result}): ${errors}")
  endif()
endfunction()
screenshot("${PROGRAM}" built)
screenshot("${prefix}/${BINDIR}/pellmara" installed)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCRATCH}/built.png" "${SCRATCH}/installed.png"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the installed program draws another first frame than the built one")
endif()

# Without its own layouts the installed program must fail: it did not read the build's.
file(RENAME "${data}/pellmara/layouts" "${data}/pellmara/layouts.away")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=PELLMARA_ASSETS --unset=DBUS_SESSION_BUS_ADDRESS
                        --unset=XDG_RUNTIME_DIR "${prefix}/${BINDIR}/pellmara" --seed 5
                        --data-dir "${SCRATCH}/data-away" --screenshot "${SCRATCH}/away.png"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "the installed program ran without its installed layouts: it reads assets from elsewhere")
endif()
