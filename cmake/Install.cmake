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

if(PELLMARA_BUILD_TESTS)
  find_program(PELLMARA_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
  find_program(PELLMARA_APPSTREAMCLI appstreamcli REQUIRED)
  add_test(NAME install_desktop_file_is_valid COMMAND "${PELLMARA_DESKTOP_FILE_VALIDATE}" "${desktop_file}")
  add_test(NAME install_metainfo_is_valid COMMAND "${PELLMARA_APPSTREAMCLI}" validate --no-net --explain "${metainfo_file}")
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
                   -P ${PROJECT_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
