#!/usr/bin/env bash
# older-templates.sh TREE REV [WORDS] [OUTDIR]: how TREE's models read ink drawn by the letter
# templates of git revision REV, which no model of TREE was built from. Writes each word of WORDS
# (default: the practice words) by four hands and reads it at every setting.
set -eo pipefail
d=$(cd "${1:?tree}" && pwd); rev=${2:?revision}
w=${3:-$d/models/lexicon/practice-words.txt}; o=${4:-$(mktemp -d)}
mkdir -p "$o"
git -C "$d" show "$rev:models/letters/letters.txt" > "$o/letters.txt"
mapfile -t words < "$w"
# Synthesiser seeds far from the model plan's and the evaluation's hands.
hands=(1400001 1400002 1400003 1400004)
for h in "${hands[@]}"; do
  rm -rf "$o/h$h"
  "$d/build/tools/sirwand-synth" --templates "$o/letters.txt" --seed "$h" --out "$o/h$h" "${words[@]}" > /dev/null
done
for q in best middle fast; do
  ok=0; n=0
  for h in "${hands[@]}"; do
    files=(); for i in $(seq 1 ${#words[@]}); do files+=("$o/h$h/$i.ink"); done
    "$d/build/tools/sirwand-recognize" --device "$d/build/device" --quality $q "${files[@]}" > "$o/read-$q-$h.txt"
    r=$(paste -d'\t' "$w" "$o/read-$q-$h.txt" | awk -F'\t' '$1 == $2' | wc -l)
    ok=$((ok + r)); n=$((n + ${#words[@]}))
  done
  echo "$q $ok of $n"
done
echo "writings and readings in $o"
