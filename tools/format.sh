#!/usr/bin/env bash
# Formats every C++ source of the project with the committed .clang-format.
#   tools/format.sh          rewrite the files in place
#   tools/format.sh --check  change nothing; list unformatted files and fail if there are any
# Tables (menus, catalogues) are fenced with "// clang-format off/on" where they sit.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = "--check" ]; then
    bad=()
    for f in "${files[@]}"; do
        [ -f "$f" ] || continue
        if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
    done
    if [ ${#bad[@]} -gt 0 ]; then
        printf 'Unformatted sources:\n'
        printf '  %s\n' "${bad[@]}"
        printf 'Run tools/format.sh to format them.\n'
        exit 1
    fi
    exit 0
fi
clang-format -i "${files[@]}"
