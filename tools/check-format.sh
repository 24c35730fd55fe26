#!/usr/bin/env bash
# Checks every tracked C++ file against the repository's .clang-format (clang-format 14,
# Debian's clang-format package): prints the files that differ and exits non-zero.
# Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"

if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (tools/setup.sh installs it)" >&2
  exit 1
fi
if ! "$CLANG_FORMAT" --version | grep -q "version 14\."; then
  echo "check-format: warning: the tree is formatted with clang-format 14, this is: $("$CLANG_FORMAT" --version)" >&2
fi

if report=$(git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$CLANG_FORMAT" --dry-run --Werror --style=file 2>&1); then
  exit 0
fi
files=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$files" ]; then
  # clang-format failed for another reason (a bad .clang-format, an unreadable file): show it.
  printf '%s\n' "$report" >&2
else
  echo "check-format: not formatted as .clang-format says (run clang-format -i on them):" >&2
  printf '%s\n' "$files" | sed 's/^/  /' >&2
fi
exit 1
