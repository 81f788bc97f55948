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
# Tab-separated: a terminal pads Arabic text badly by width.
printf 'file\twritten\trecognised\n'
for i in "${!files[@]}"; do
  # "# WORD (seed N)": the word is the first field after the '#'.
  written=$(head -n 1 "${files[$i]}" | awk '{print $2}')
  got=${read_words[$i]:-}
  mark=''
  if [[ $got == "$written" ]]; then
    mark=' (as written)'
    right=$((right + 1))
  fi
  printf '%s\t%s\t%s%s\n' "$(basename "${files[$i]}")" "$written" "${got:-(nothing)}" "$mark"
done
echo "$right of ${#files[@]} recognised as written"
