#!/usr/bin/env bash
# Builds everything and runs the whole test suite (GUI tests run offscreen).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
"$root/tools/format.sh" --check
"$root/tools/build.sh"
cd "${MERVALIND_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 300
