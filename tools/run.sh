#!/usr/bin/env bash
# Builds the program and starts it; arguments go to the program (files to open).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build.sh"
exec "${MERVALIND_BUILD_DIR:-$root/build}/bin/mervalind" "$@"
