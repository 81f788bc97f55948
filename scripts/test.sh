#!/usr/bin/env bash
# The one command that passes the tests on a fresh machine: installs the
# packages, builds, and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SIRWAND_BUILD_DIR:-$top/build}

"$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
