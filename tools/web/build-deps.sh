#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages with
# Debian's emscripten, once per machine, into a cache outside the clone:
#
#   ${PELLMARA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pellmara-web}/
#     apt/                          a private deb-src list and its apt state
#     sources/<pkg>_<version>/      the downloaded source package
#     emscripten-<v>/<pkg>_<version>/  the installed static library (one prefix each)
#
# A prefix is only ever complete (built aside, then renamed into place), so a
# run that stops half-way leaves nothing half-built behind; later runs skip what
# is there. Versions come from the private source lists, which are fetched when
# they are missing (or with --refresh); a version whose files the mirror no
# longer has gives way to the next older one.
#
# Prints the prefixes, one a line, on standard output (the web build reads them);
# progress goes to standard error.
#   tools/web/build-deps.sh [--refresh]
set -euo pipefail

refresh=0
if [ "${1:-}" = "--refresh" ]; then refresh=1; fi

say() { echo "web deps: $*" >&2; }
die() { say "$*"; exit 1; }

command -v emcc >/dev/null || die "emcc not found: run tools/setup.sh (Debian package emscripten)"
command -v dpkg-source >/dev/null || die "dpkg-source not found (Debian package dpkg-dev)"
# emcc runs Debian's acorn through node; a Node.js from elsewhere does not look there.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

cache="${PELLMARA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pellmara-web}"
em_version="$(emcc -dumpversion 2>/dev/null | head -n 1)"
[ -n "$em_version" ] || die "emcc does not say its version"
root="$cache/emscripten-$em_version"
jobs="${PELLMARA_WEB_JOBS:-$(nproc)}"
if [ "$jobs" -gt 8 ]; then jobs=8; fi
mkdir -p "$cache" "$root" "$cache/sources"

# One run at a time per cache: a second waits for the first and then finds its work done.
exec 9>"$cache/lock"
flock 9

# --------------------------------------------------------------- sources
apt_dir="$cache/apt"
apt_opts=(-o "Dir::Etc::sourcelist=$apt_dir/none.list" -o "Dir::Etc::sourceparts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")

# The machine's own Debian entries, as source entries: the same mirrors and suites.
write_source_lists() {
  mkdir -p "$apt_dir/parts"
  local lines="$apt_dir/parts/debian.list" paragraphs="$apt_dir/parts/debian.sources" file
  : >"$lines"
  : >"$paragraphs"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "$file" >>"$lines"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822 paragraphs naming Debian's keyring or a Debian mirror, as deb-src
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /debian-archive-keyring|URIs:[^\n]*debian/ && !/Enabled:[ \t]*no/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$paragraphs"
  done
  [ -s "$lines" ] || [ -s "$paragraphs" ] ||
    die "no Debian entry in /etc/apt/sources.list or /etc/apt/sources.list.d"
}

lists_ready=0
prepare_lists() {
  [ "$lists_ready" = 1 ] && return
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  write_source_lists
  if [ "$refresh" = 1 ] || ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    say "fetching Debian's source lists"
    apt-get "${apt_opts[@]}" -qq update >&2 || die "apt-get update of the source lists failed"
  fi
  lists_ready=1
}

# The versions of a source package the lists know, newest first.
versions_of() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | awk -v pkg="$1" '
    /^Package:/ { this = $2 } /^Version:/ && this == pkg { print $2 }' | sort -u |
    while read -r v; do echo "$v"; done | sort_versions
}
sort_versions() {
  local list=() v
  while read -r v; do list+=("$v"); done
  # insertion sort with dpkg's comparison, newest first (a handful of versions)
  local sorted=() i inserted
  for v in "${list[@]}"; do
    inserted=0
    for i in "${!sorted[@]}"; do
      if dpkg --compare-versions "$v" gt "${sorted[$i]}"; then
        sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}")
        inserted=1
        break
      fi
    done
    [ "$inserted" = 1 ] || sorted+=("$v")
  done
  printf '%s\n' "${sorted[@]}"
}

# The version without its epoch, as Debian names the files.
plain_version() { echo "${1#*:}"; }

# chosen[pkg]=version of the source package to build; remembered in the cache
# so that later runs (offline) build nothing and ask nothing.
declare -A chosen
choose_version() {
  local pkg="$1" memo="$cache/sources/$1.version"
  if [ "$refresh" = 0 ] && [ -s "$memo" ]; then
    chosen[$pkg]="$(cat "$memo")"
    return
  fi
  prepare_lists
  local version dir
  while read -r version; do
    [ -n "$version" ] || continue
    dir="$cache/sources/${pkg}_$(plain_version "$version")"
    if [ -f "$dir/.downloaded" ]; then
      chosen[$pkg]="$version"
      echo "$version" >"$memo"
      return
    fi
    say "downloading $pkg $version"
    rm -rf "$dir.part" && mkdir -p "$dir.part"
    if (cd "$dir.part" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg=$version" >/dev/null 2>&1); then
      touch "$dir.part/.downloaded"
      rm -rf "$dir" && mv "$dir.part" "$dir"
      chosen[$pkg]="$version"
      echo "$version" >"$memo"
      return
    fi
    say "the mirror does not have all of $pkg $version; trying an older one"
    rm -rf "$dir.part"
  done < <(versions_of "$pkg")
  die "no version of the source package $pkg could be downloaded"
}

# --------------------------------------------------------------- building
prefix_of() { echo "$root/${1}_$(plain_version "${chosen[$1]}")"; }

# build_package pkg "dependency packages" build-function
# A prefix counts only once its stamp is written, last: one left half-built by
# a run that stopped is built again from scratch.
build_package() {
  local pkg="$1" deps="$2" builder="$3"
  choose_version "$pkg"
  local prefix stamp want dep
  prefix="$(prefix_of "$pkg")"
  stamp="$prefix/.complete"
  # The stamp names the version, the recipe (a changed recipe builds again) and what it was built on.
  want="$pkg ${chosen[$pkg]} recipe $(declare -f "$builder" em_cmake | sha256sum | cut -c1-16) with:"
  for dep in $deps; do want+=" $(prefix_of "$dep")"; done
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    echo "$prefix"
    return
  fi
  local work="$root/build/$pkg" log="$root/logs/$pkg.log" started=$SECONDS dsc
  rm -rf "$work" "$prefix"
  mkdir -p "$root/logs" "$work"
  say "building $pkg ${chosen[$pkg]} (log: $log)"
  dsc="$(ls "$cache/sources/${pkg}_$(plain_version "${chosen[$pkg]}")/"*.dsc | head -n 1)"
  if ! dpkg-source --no-check -x "$dsc" "$work/src" >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    die "$pkg: the source package does not unpack"
  fi
  if ! (cd "$work" && "$builder" "$work/src" "$prefix" "$work/build") >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    die "$pkg: the build failed (log: $log)"
  fi
  echo "$want" >"$stamp"
  rm -rf "$work"
  say "built $pkg in $((SECONDS - started)) s"
  echo "$prefix"
}

# Where the libraries built so far are: emscripten's toolchain searches only its sysroot.
find_root() {
  local list="" dep
  for dep in "$@"; do list+="${list:+;}$(prefix_of "$dep")"; done
  echo "$list"
}

em_cmake() {
  local src="$1" prefix="$2" build="$3"
  shift 3
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

build_zlib() {
  local src="$1" prefix="$2"
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j "$jobs" libz.a &&
    emmake make install)
}

build_libpng() {
  em_cmake "$@" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DCMAKE_FIND_ROOT_PATH="$(find_root zlib)" \
    -DZLIB_ROOT="$(prefix_of zlib)"
}

build_freetype() {
  # Its compressed-font support on our zlib: its own copy would clash with it at the link.
  em_cmake "$@" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_ZLIB=ON -DCMAKE_FIND_ROOT_PATH="$(find_root zlib)" -DZLIB_ROOT="$(prefix_of zlib)"
}

build_sdl2() {
  # No threads (a page without cross-origin isolation has none) and no shared library.
  em_cmake "$@" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}

build_sdl2_ttf() {
  local prefix_sdl prefix_ft
  prefix_sdl="$(prefix_of libsdl2)"
  prefix_ft="$(prefix_of freetype)"
  em_cmake "$@" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DCMAKE_FIND_ROOT_PATH="$(find_root libsdl2 freetype zlib)" -DSDL2_DIR="$prefix_sdl/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$prefix_ft/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix_ft/include/freetype2"
}

build_libwebp() {
  # WebAssembly's SIMD (every browser with the tail calls the game needs has
  # it): libwebp's SSE2 and SSE4.1 code, through emscripten's translation.
  em_cmake "$@" -DWEBP_ENABLE_SIMD=ON -DCMAKE_C_FLAGS="-msimd128 -msse2 -msse4.1" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_USE_THREAD=OFF
}

build_fmtlib() {
  # The game catches what fmt throws: its library is built with exceptions on.
  em_cmake "$@" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON -DCMAKE_CXX_FLAGS="-fexceptions"
}

packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libwebp fmtlib)
# The versions first, one apt at a time; then the builds side by side, each
# once what it is built on is there: SDL's configure (some 160 compiler checks,
# one after the other) is most of a fresh machine's wait, and the others fit
# beside it.
for pkg in "${packages[@]}"; do choose_version "$pkg"; done
pids=()
(build_package zlib "" build_zlib >/dev/null
 build_package libpng1.6 "zlib" build_libpng >/dev/null
 build_package freetype "zlib" build_freetype >/dev/null) &
pids+=($!)
build_package libsdl2 "" build_sdl2 >/dev/null &
pids+=($!)
(build_package libwebp "" build_libwebp >/dev/null
 build_package fmtlib "" build_fmtlib >/dev/null) &
pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || die "a library could not be built (above)"
build_package libsdl2-ttf "libsdl2 freetype zlib" build_sdl2_ttf >/dev/null
for pkg in "${packages[@]}"; do prefix_of "$pkg"; done

# nlohmann-json is headers only: Debian's own, with its CMake files, in a prefix of their own.
json_version="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2>/dev/null)" ||
  die "nlohmann-json3-dev is not installed: run tools/setup.sh"
json_prefix="$root/nlohmann-json3_$(plain_version "$json_version")"
if [ ! -f "$json_prefix/.complete" ]; then
  rm -rf "$json_prefix"
  mkdir -p "$json_prefix/include" "$json_prefix/share/cmake"
  cp -r /usr/include/nlohmann "$json_prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$json_prefix/share/cmake/"
  echo "nlohmann-json3 $json_version" >"$json_prefix/.complete"
fi
echo "$json_prefix"
