#!/usr/bin/env bash
# Installs the Debian packages Pellmara needs to build, run and test.
# Idempotent: packages already present are skipped, and apt is not touched at all
# when nothing is missing.
set -euo pipefail

# What the game needs at run time beyond the libraries it links (the package
# declares the same, cmake/Install.cmake): libcurl, opened when it first goes
# online, and notify-send, which shows the reminders.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev libwebp-dev
  libcurl4 libnotify-bin
  libcurl4-openssl-dev nlohmann-json3-dev libfmt-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core clang-format
  clang-14 libclang-rt-14-dev lld
  xvfb xdotool imagemagick
  desktop-file-utils appstream webp
  libsqlite3-dev libpqxx-dev postgresql chromium zlib1g-dev libbrotli-dev libjs-chart.js libssl-dev
  nginx man-db
  emscripten nodejs dpkg-dev
)
# (nginx is the reverse proxy the backend's deployment puts in front of it, and a
# test plays a game through docs/nginx/; man-db renders the manual pages.)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Programs wanted by name, whichever package brings them: npm (the browser
# tests' tool) comes with Debian's npm or inside another build of Node.js.
for command_package in npm:npm; do
  if ! command -v "${command_package%%:*}" >/dev/null 2>&1; then
    missing+=("${command_package#*:}")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
