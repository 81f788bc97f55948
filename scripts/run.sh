#!/usr/bin/env bash
# The main job: installs what is missing, builds, and recognises ink files
# with the default models of the build's device folder. Without arguments it
# recognises the bundled examples (examples/*.ink) and prints each recognised
# word beside the word that was written (the first line of an example file
# names its word). With files, it prints the word recognised in each.
#   scripts/run.sh [--quality best|middle|fast] [FILE...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${SIRWAND_BUILD_DIR:-$top/build}

quality=best
if [[ ${1:-} == --quality ]]; then
  quality=${2:?usage: scripts/run.sh [--quality best|middle|fast] [FILE...]}
  shift 2
fi

"$top/scripts/build.sh"
recognize=("$build/tools/sirwand-recognize" --device "$build/device" --quality "$quality")

if (($#)); then
  exec "${recognize[@]}" -- "$@"
fi

files=()
for f in "$top"/examples/*.ink; do files+=("$f"); done
# In the examples' numeric order, 1 to 12, not 1, 10, 11, 12, 2, ...
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -V)
mapfile -t read_words < <("${recognize[@]}" -- "${files[@]}")

right=0
printf '%-8s %-12s %-12s\n' file written recognised
for i in "${!files[@]}"; do
  # "# WORD (seed N)": the word is the first field after the '#'.
  written=$(head -n 1 "${files[$i]}" | awk '{print $2}')
  got=${read_words[$i]:-}
  mark=' '
  if [[ $got == "$written" ]]; then
    mark='='
    right=$((right + 1))
  fi
  printf '%-8s %-12s %s %s\n' "$(basename "${files[$i]}")" "$written" "$mark" "${got:-(nothing)}"
done
echo "$right of ${#files[@]} recognised as written"
