#!/usr/bin/env bash
# Installs the browser tests' one tool, puppeteer-core (package-lock.json pins
# it), into tests/web/node_modules: npm's own client, once per lock file.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.pellmara-lock
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
command -v npm >/dev/null || { echo "web tests: npm is not installed (tools/setup.sh installs it)" >&2; exit 1; }
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"
