#!/usr/bin/env bash
# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build tree of their own (build-sanitize/ or $SIRWAND_SANITIZE_BUILD_DIR). The
# tests bring their own small models, so the default model data is not built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SIRWAND_SANITIZE_BUILD_DIR:-$top/build-sanitize}

SIRWAND_BUILD_DIR=$build "$top/scripts/build.sh" -DSIRWAND_SANITIZE=ON -DSIRWAND_BUILD_MODELS=OFF
cd "$build"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$top/scripts/lsan-suppressions.txt UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$(nproc)"
