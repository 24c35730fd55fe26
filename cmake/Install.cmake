# cmake --install: the program in bin/, its assets in share/pellmara/, the desktop
# entry, the AppStream metainfo and the icon theme's sizes. The program finds
# share/pellmara from its own location (Resources::InstalledAssetRoot).
set(PELLMARA_APP_ID "com.lorvane.pellmara")
set(PELLMARA_RELEASE_DATE "2026-12-24")
set(PELLMARA_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/pellmara")

# DejaVu Sans is Debian's fonts-dejavu-core, the very files the baker copies;
# the program reads them from the system folder when its own has none, so an
# installed program carries no second copy (1.5 MB) unless asked to.
set(fonts_default ON)
if(PELLMARA_FONT_DIR STREQUAL "/usr/share/fonts/truetype/dejavu")
  set(fonts_default OFF)
endif()
option(PELLMARA_INSTALL_FONTS "Install copies of the DejaVu fonts instead of using the system's" ${fonts_default})
set(font_rule "")
if(NOT PELLMARA_INSTALL_FONTS)
  set(font_rule REGEX "/Fonts(/|$)" EXCLUDE)
endif()

install(TARGETS pellmara RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PELLMARA_ASSET_DIR}/" DESTINATION "${PELLMARA_INSTALL_ASSETS}"
        PATTERN "CMakeFiles" EXCLUDE
        PATTERN "cmake_install.cmake" EXCLUDE
        PATTERN "*.stamp" EXCLUDE
        REGEX "/Backgrounds(/|$)" EXCLUDE
        ${font_rule})

# The felts are most of the assets' size. Shipped as lossless WebP they keep
# every pixel, take a third less room and decode faster than the PNGs (drawing
# them at start-up instead would cost about 110 ms per felt). Each is stored as
# eight strips of 135 rows, one WebP after the other in one file: libwebp's
# lossless decoder holds the whole picture it decodes, and a strip is an eighth
# of a felt (1 MB instead of 8 while the game decodes one).
find_program(PELLMARA_CWEBP cwebp)
set(PELLMARA_FELTS red green blue purple)
set(PELLMARA_FELT_WIDTH 1920)
set(PELLMARA_FELT_STRIP_ROWS 135)
set(PELLMARA_FELT_STRIPS 8)
if(PELLMARA_CWEBP)
  set(felt_dir "${CMAKE_BINARY_DIR}/installed-felts")
  set(felt_files "")
  foreach(felt ${PELLMARA_FELTS})
    set(strip_commands "")
    set(strip_files "")
    math(EXPR last_strip "${PELLMARA_FELT_STRIPS} - 1")
    foreach(strip RANGE ${last_strip})
      math(EXPR top "${strip} * ${PELLMARA_FELT_STRIP_ROWS}")
      set(strip_file "${felt_dir}/${felt}.strip${strip}.webp")
      list(APPEND strip_commands
           COMMAND "${PELLMARA_CWEBP}" -quiet -lossless -z 9 -mt -crop 0 ${top} ${PELLMARA_FELT_WIDTH}
                   ${PELLMARA_FELT_STRIP_ROWS} "${PELLMARA_ASSET_DIR}/Backgrounds/${felt}.png" -o "${strip_file}")
      list(APPEND strip_files "${strip_file}")
    endforeach()
    list(JOIN strip_files "\" \"" quoted_strips)
    add_custom_command(
      OUTPUT "${felt_dir}/${felt}.webp"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${felt_dir}"
      ${strip_commands}
      COMMAND sh -c "cat \"${quoted_strips}\" > \"${felt_dir}/${felt}.webp\""
      COMMAND ${CMAKE_COMMAND} -E rm -f ${strip_files}
      DEPENDS assets "${CMAKE_BINARY_DIR}/tools/asset-baker/assets.stamp"
      COMMENT "Compressing the ${felt} felt for installation"
      VERBATIM)
    list(APPEND felt_files "${felt_dir}/${felt}.webp")
  endforeach()
  add_custom_target(installed_felts ALL DEPENDS ${felt_files})
  install(FILES ${felt_files} DESTINATION "${PELLMARA_INSTALL_ASSETS}/Backgrounds")
else()
  message(WARNING "cwebp (Debian package webp) not found: the felts are installed as PNG, 2 MB larger")
  install(DIRECTORY "${PELLMARA_ASSET_DIR}/Backgrounds" DESTINATION "${PELLMARA_INSTALL_ASSETS}")
endif()

set(desktop_file "${CMAKE_BINARY_DIR}/${PELLMARA_APP_ID}.desktop")
set(metainfo_file "${CMAKE_BINARY_DIR}/${PELLMARA_APP_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/cmake/install/com.lorvane.pellmara.desktop.in" "${desktop_file}" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/cmake/install/com.lorvane.pellmara.metainfo.xml.in" "${metainfo_file}" @ONLY)
install(FILES "${desktop_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${metainfo_file}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 48 64 128 256)
  install(FILES "${PELLMARA_ASSET_DIR}/Icons/app-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${PELLMARA_APP_ID}.png")
endforeach()
install(FILES "${PELLMARA_ASSET_DIR}/Icons/app.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${PELLMARA_APP_ID}.svg")

# What the installed program needs that its own file does not say, for the
# package (cpack -G DEB) and for tools/setup.sh, which installs the same. libcurl
# is opened with dlopen at the first request, so an offline start never loads
# the network stack (docs/ARCHITECTURE.md) and no linker entry names it; 7.85
# is the first that takes CURLOPT_PROTOCOLS_STR. The reminders show themselves
# with notify-send. The libraries the program links are found by dpkg-shlibdeps.
set(PELLMARA_RUNTIME_DEPENDS "libcurl4 (>= 7.85.0)")
if(NOT PELLMARA_INSTALL_FONTS)
  list(APPEND PELLMARA_RUNTIME_DEPENDS "fonts-dejavu-core")
endif()
set(PELLMARA_RUNTIME_RECOMMENDS "libnotify-bin")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "pellmara")
set(CPACK_PACKAGE_VENDOR "Lorvane")
set(CPACK_PACKAGE_CONTACT "Lorvane <${PELLMARA_SUPPORT_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A card game of the Sevens family against three robots")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "pellmara")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
list(JOIN PELLMARA_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN PELLMARA_RUNTIME_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
# The game's package is the game: the backend (a server with its own libraries
# and a system service) is not a player's, so only the default component goes in.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)

# The game's manual page; and the makers' backend beside the game: the program,
# its system service and its manual page, as the install component "backend"
# (cmake --install installs every component; the game's package holds none of
# it, see CPACK_INSTALL_CMAKE_PROJECTS). The service names the program where it
# is installed, so it is written at install time, for the prefix installed to.
install(FILES "${PROJECT_SOURCE_DIR}/docs/man/pellmara.6" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
if(TARGET pellmara-backend)
  install(TARGETS pellmara-backend RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT backend)
  install(FILES "${PROJECT_SOURCE_DIR}/docs/man/pellmara-backend.8" DESTINATION "${CMAKE_INSTALL_MANDIR}/man8"
          COMPONENT backend)
  set(PELLMARA_UNIT_DIR "lib/systemd/system")
  install(CODE "
    set(PELLMARA_INSTALLED_BACKEND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pellmara-backend\")
    set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PELLMARA_UNIT_DIR}/pellmara-backend.service\")
    message(STATUS \"Installing: \${unit}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/install/pellmara-backend.service.in\" \"\${unit}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")"
    COMPONENT backend)
endif()

if(PELLMARA_BUILD_TESTS)
  # Each manual page renders without a warning and names every option its program's --help lists.
  find_program(PELLMARA_MAN man)
  if(PELLMARA_MAN)
    add_test(NAME install_man_page_of_the_game_lists_every_option
             COMMAND ${CMAKE_COMMAND} -DMAN=${PELLMARA_MAN} -DPROGRAM=$<TARGET_FILE:pellmara>
                     -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/pellmara.6 -P ${PROJECT_SOURCE_DIR}/cmake/ManPageCheck.cmake)
    if(TARGET pellmara-backend)
      add_test(NAME install_man_page_of_the_backend_lists_every_option
               COMMAND ${CMAKE_COMMAND} -DMAN=${PELLMARA_MAN} -DPROGRAM=$<TARGET_FILE:pellmara-backend>
                       -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/pellmara-backend.8
                       -P ${PROJECT_SOURCE_DIR}/cmake/ManPageCheck.cmake)
    endif()
  endif()
  find_program(PELLMARA_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(PELLMARA_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME install_desktop_file_is_valid COMMAND "${PELLMARA_DESKTOP_FILE_VALIDATE}" "${desktop_file}")
  add_test(NAME install_metainfo_is_valid COMMAND "${PELLMARA_APPSTREAMCLI}" validate --no-net --explain "${metainfo_file}")
  add_test(NAME install_metainfo_rates_advertising_and_analytics
           COMMAND ${CMAKE_COMMAND} -DMETAINFO=${metainfo_file} -P ${PROJECT_SOURCE_DIR}/cmake/ContentRatingCheck.cmake)
  # The packages the program needs at run time: declared by the package, installed by tools/setup.sh.
  list(JOIN PELLMARA_RUNTIME_DEPENDS "|" runtime_depends)
  list(JOIN PELLMARA_RUNTIME_RECOMMENDS "|" runtime_recommends)
  add_test(NAME install_setup_script_installs_the_runtime_packages
           COMMAND ${CMAKE_COMMAND} "-DPACKAGES=${runtime_depends}|${runtime_recommends}"
                   -DSETUP=${PROJECT_SOURCE_DIR}/tools/setup.sh -P ${PROJECT_SOURCE_DIR}/cmake/SetupPackagesCheck.cmake)
  add_test(NAME install_package_declares_the_library_it_opens
           COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DSCRATCH=${CMAKE_BINARY_DIR}/package-check
                   -DOPENED=${PELLMARA_CURL_LIBRARY} -DRECOMMENDED=${runtime_recommends}
                   -P ${PROJECT_SOURCE_DIR}/cmake/PackageCheck.cmake)
  # Installs into a scratch prefix, checks the tree and its size, and has the
  # installed program draw the same settled table as the built one. The size
  # bound is for an optimised build; others only print their size.
  set(max_bytes 0)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    set(max_bytes 8388608)  # 8 MB
  endif()
  add_test(NAME install_tree_runs_from_its_own_place
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSCRATCH=${CMAKE_BINARY_DIR}/install-check
                   -DPROGRAM=$<TARGET_FILE:pellmara> -DAPP_ID=${PELLMARA_APP_ID}
                   -DBINDIR=${CMAKE_INSTALL_BINDIR} -DDATADIR=${CMAKE_INSTALL_DATADIR} -DMAX_BYTES=${max_bytes}
                   -DMANDIR=${CMAKE_INSTALL_MANDIR} -DUNITDIR=${PELLMARA_UNIT_DIR}
                   -P ${PROJECT_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
