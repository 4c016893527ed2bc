#!/usr/bin/env bash
# Regenerates the highlighter's word lists (data/data/highlight_constants.txt and highlight_objects.txt)
# with the program's own scanner, from a game's script folder (default: the shared corpus, which holds
# the game's scripts with the Ikarus and LeGo packages).
#   tools/make-word-lists.sh [scripts folder] [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
scripts="${1:-$root/../shared/corpus/gothic2/_work/Data/Scripts}"
build="${2:-${MERVALIND_BUILD_DIR:-$root/build}}"
cmake --build "$build" --target mervalind-cli --parallel 1
# Ikarus_Doc.d is the Ikarus manual in prose, not a script; its words would pass for called names.
"$build/bin/mervalind-cli" wordlists "$scripts" --out-dir "$root/data/data" --skip Ikarus_Doc.d
