# The web build's packaging step: the program linked for a page, its assets in
# one preloaded package, and the site in build/web/: our own index.html, the
# script, the wasm and the package under names that carry their content's hash
# (a server may cache them for good), a web app manifest with the game's icons,
# and a service worker that keeps the game for offline play.
set(PELLMARA_WEB_SITE "${PROJECT_SOURCE_DIR}/build/web" CACHE PATH "Where the web build's site is written")
set(page_dir "${PROJECT_SOURCE_DIR}/platform/web/page")

# The page's program. No threads, memory that grows as the game needs, the
# file system for the package and the data folder; it never exits. 16 MB is
# what the game needs at the table (measured: bench/web/web-bench.js), on a
# phone's screen too (the pictures live in WebGL's textures). The floor
# (bench/web) is linked the same way.
set(PELLMARA_WEB_LINK_OPTIONS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sFORCE_FILESYSTEM=1
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sEXIT_RUNTIME=0)
target_link_options(pellmara PRIVATE ${PELLMARA_WEB_LINK_OPTIONS})

# The assets as the page gets them: the baked tree with the felts as lossy WebP
# (a felt is grain and shading; as PNG or lossless WebP the four would be most
# of what a phone downloads).
set(web_assets "${CMAKE_BINARY_DIR}/web-assets")
set(assets_stamp "${CMAKE_BINARY_DIR}/web-assets.stamp")
find_program(PELLMARA_CWEBP cwebp REQUIRED)
add_custom_command(
  OUTPUT "${assets_stamp}"
  COMMAND ${CMAKE_COMMAND} -DFROM=${PELLMARA_ASSET_DIR} -DTO=${web_assets} -DCWEBP=${PELLMARA_CWEBP}
          -P "${PROJECT_SOURCE_DIR}/cmake/WebAssets.cmake"
  COMMAND ${CMAKE_COMMAND} -E touch "${assets_stamp}"
  DEPENDS host_tools "${PROJECT_SOURCE_DIR}/cmake/WebAssets.cmake"
  COMMENT "Preparing the assets for the page"
  VERBATIM)

# One package, loaded before the program starts (its loader goes in the page).
# Named relative to the build folder: the loader names its package, and no
# path of this machine belongs in the page.
set(package "${CMAKE_BINARY_DIR}/assets.data")
set(package_loader "${CMAKE_BINARY_DIR}/assets.js")
add_custom_command(
  OUTPUT "${package}" "${package_loader}"
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          python3 "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" assets.data --preload "web-assets@/assets"
          --js-output=assets.js --no-node
  DEPENDS "${assets_stamp}"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Packing the assets"
  VERBATIM)

add_custom_target(web_assets_package DEPENDS "${package}" "${package_loader}")
set(PELLMARA_WEB_PACKAGE "${package}")
set(PELLMARA_WEB_PACKAGE_LOADER "${package_loader}")

# The floor and the other benchmark pages, built the same way.
add_subdirectory(bench/web)

# The site: hashed names, the page, the manifest and the service worker.
set(site_stamp "${CMAKE_BINARY_DIR}/web-site.stamp")
file(GLOB page_files CONFIGURE_DEPENDS "${page_dir}/*")
add_custom_command(
  OUTPUT "${site_stamp}"
  COMMAND ${CMAKE_COMMAND} -DSITE=${PELLMARA_WEB_SITE} -DPAGE=${page_dir} -DPROGRAM=$<TARGET_FILE:pellmara>
          -DPACKAGE=${package} -DPACKAGE_LOADER=${package_loader} -DASSETS=${web_assets} -DICONS=${web_assets}/Icons
          -DVERSION=${PROJECT_VERSION} -P "${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake"
  COMMAND ${CMAKE_COMMAND} -E touch "${site_stamp}"
  DEPENDS pellmara "${package}" "${package_loader}" ${page_files} "${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake"
  COMMENT "Writing the site into ${PELLMARA_WEB_SITE}"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS "${site_stamp}")

# The tests in a real browser (tests/web): one ctest test per check, after the
# one that installs their tool. Each starts the makers' backend (built for this
# machine beside the build, cmake/Web.cmake) serving the site written above.
option(PELLMARA_WEB_TESTS "Register the web build's tests in a browser" ON)
if(PELLMARA_WEB_TESTS)
  enable_testing()
  set(browser_tests "${PROJECT_SOURCE_DIR}/tests/web")
  add_test(NAME web_browser_tools_installed COMMAND bash "${browser_tests}/install.sh")
  set_tests_properties(web_browser_tools_installed PROPERTIES FIXTURES_SETUP web_browser_tools)
  foreach(check login_screen_draws first_pictures_come_decoded_by_the_page
                the_browser_says_nothing_while_sound_plays reload_keeps_device_and_statistics
                phone_gets_the_portrait_table phone_plays_by_touch phone_lays_a_card_by_dragging_it
                a_typed_name_is_kept starts_offline_from_its_cache
                autoplay_plays_a_game_to_the_end)
    add_test(NAME web_${check}
             COMMAND bash "${browser_tests}/run.sh" --backend "${PELLMARA_HOST_BACKEND}" --site "${PELLMARA_WEB_SITE}"
                     --out "${CMAKE_BINARY_DIR}/browser-test" --only ${check})
    set_tests_properties(web_${check} PROPERTIES FIXTURES_REQUIRED web_browser_tools SKIP_RETURN_CODE 77
                                                 TIMEOUT 2400)
  endforeach()
  # A whole game in real time takes minutes: it starts first, the others beside it.
  set_tests_properties(web_autoplay_plays_a_game_to_the_end PROPERTIES COST 1000)
endif()
