# Writes the web build's site (cmake -DSITE= -DPAGE= -DPROGRAM= -DPACKAGE=
# -DPACKAGE_LOADER= -DASSETS= -DICONS= -DVERSION= -P): every file but the page, its
# manifest and its service worker is named after its content's hash, so a
# server may cache it for good; the service worker's cache is named after all
# of them, so a new build replaces the cached game as a whole.
cmake_minimum_required(VERSION 3.25)
get_filename_component(program_dir "${PROGRAM}" DIRECTORY)
get_filename_component(program_name "${PROGRAM}" NAME_WE)

set(files "")       # site names of the hashed files
set(locations "")   # the script's own names for them, as JSON members
function(add_hashed source stem suffix out_name)
  file(SHA256 "${source}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(name "${stem}.${hash}${suffix}")
  file(COPY_FILE "${source}" "${SITE}/${name}.part")
  file(RENAME "${SITE}/${name}.part" "${SITE}/${name}")
  list(APPEND files "${name}")
  set(files "${files}" PARENT_SCOPE)
  set(${out_name} "${name}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY "${SITE}" "${SITE}/icons" "${SITE}/pictures")
add_hashed("${program_dir}/${program_name}.js" "pellmara" ".js" SCRIPT)
add_hashed("${program_dir}/${program_name}.wasm" "pellmara" ".wasm" WASM)
add_hashed("${PACKAGE}" "assets" ".data" DATA)
add_hashed("${PACKAGE_LOADER}" "assets" ".js" DATA_LOADER)
set(ICON_FILES "")
foreach(size 192 512)
  add_hashed("${ICONS}/app-${size}.png" "icons/app-${size}" ".png" icon)
  set(ICON_${size} "${icon}")
endforeach()
add_hashed("${ICONS}/app-64.png" "icons/app-64" ".png" ICON_64)

# The first scene's pictures, also as files of their own: the page has the
# browser decode them while the program downloads and compiles (index.html,
# platform/web/PagePictures.h). Named by the game's path for each, as the
# first scene's layout names its sprites (a felt named .png is a .webp here).
file(STRINGS "${ASSETS}/layouts/SplashScene.json" sprite_lines REGEX "\"sprite\"")
set(FIRST_PICTURES "")
foreach(line IN LISTS sprite_lines)
  string(REGEX REPLACE ".*\"sprite\"[ ]*:[ ]*\"([^\"]+)\".*" "\\1" sprite "${line}")
  set(file "${sprite}")
  if(NOT EXISTS "${ASSETS}/${file}" AND file MATCHES "\\.png$")
    string(REGEX REPLACE "\\.png$" ".webp" file "${file}")
  endif()
  if(NOT EXISTS "${ASSETS}/${file}")
    continue()
  endif()
  get_filename_component(stem "${file}" NAME_WLE)
  get_filename_component(suffix "${file}" LAST_EXT)
  add_hashed("${ASSETS}/${file}" "pictures/${stem}" "${suffix}" picture)
  if(FIRST_PICTURES)
    string(APPEND FIRST_PICTURES ", ")
  endif()
  string(APPEND FIRST_PICTURES "'/assets/${file}': '${picture}'")
endforeach()

# The cache's name: one hash over the hashed names (they are the content).
string(SHA256 CACHE_HASH "${files}")
string(SUBSTRING "${CACHE_HASH}" 0 16 CACHE_HASH)
set(PRECACHE "")
foreach(name IN LISTS files)
  string(APPEND PRECACHE "  '${name}',\n")
endforeach()

configure_file("${PAGE}/index.html" "${SITE}/index.html.part" @ONLY)
configure_file("${PAGE}/manifest.webmanifest" "${SITE}/manifest.webmanifest.part" @ONLY)
configure_file("${PAGE}/sw.js" "${SITE}/sw.js.part" @ONLY)
foreach(page index.html manifest.webmanifest sw.js)
  file(RENAME "${SITE}/${page}.part" "${SITE}/${page}")
endforeach()

# What an earlier build left: hashed files of another content.
file(GLOB_RECURSE present RELATIVE "${SITE}" "${SITE}/*")
foreach(name IN LISTS present)
  if(NOT name IN_LIST files AND name MATCHES "\\.[0-9a-f]+\\.[a-z]+$")
    file(REMOVE "${SITE}/${name}")
  endif()
endforeach()
