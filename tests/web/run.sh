#!/usr/bin/env bash
# Runs checks of browser-test.js in Debian's chromium; skipped (exit 77) when
# chromium is not installed. Arguments go to browser-test.js.
set -euo pipefail
cd "$(dirname "$0")"
chromium="${PELLMARA_CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ] || [ ! -x "$chromium" ]; then
  echo "SKIPPED: Debian's chromium is not installed (tools/setup.sh installs it); the browser tests did not run"
  exit 77
fi
if [ ! -d node_modules/puppeteer-core ]; then
  bash install.sh
fi
export PELLMARA_CHROMIUM="$chromium"
exec node browser-test.js "$@"
