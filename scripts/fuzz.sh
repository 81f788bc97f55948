#!/usr/bin/env bash
# Builds the fuzz targets with clang in a build tree of their own (build-fuzz/
# or $SIRWAND_FUZZ_BUILD_DIR) and runs each one for $SIRWAND_FUZZ_SECONDS
# (default 10) from its committed seed corpus in fuzz/corpus/<name>/. A crash,
# a sanitizer report or a leak fails the script; the input that caused it is
# kept as build-fuzz/artifacts/<name>-crash-... .
#
#   scripts/fuzz.sh              every target
#   scripts/fuzz.sh NAME...      only these (e.g. packet_decoders)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SIRWAND_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${SIRWAND_FUZZ_SECONDS:-10}

"$top/scripts/install-deps.sh"
cc=clang cxx=clang++
if ! command -v clang++ >/dev/null; then cc=clang-14 cxx=clang++-14; fi
CC=$cc CXX=$cxx cmake -S "$top/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

names=("$@")
if ((${#names[@]} == 0)); then
  for source in "$top"/fuzz/*.cpp; do names+=("$(basename "$source" .cpp)"); done
fi

mkdir -p "$build/artifacts"
for name in "${names[@]}"; do
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "fuzz_$name: ${seconds}s from fuzz/corpus/$name"
  # New inputs go to the scratch folder, never into the committed corpus.
  SIRWAND_DEVICE="$work/device" "$build/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" "$work" "$top/fuzz/corpus/$name" \
    2>"$build/artifacts/$name.log" || { tail -50 "$build/artifacts/$name.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$build/artifacts/$name.log" || true
  rm -rf "$work"
  trap - EXIT
done
echo "fuzz: ${#names[@]} targets ran clean"
