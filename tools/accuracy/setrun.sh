#!/usr/bin/env bash
# setrun.sh TREE WORDS [tune|check] [OUTDIR]: every word of WORDS (one a line) written by 8 hands at all three settings;
# tune: seeds 200000..550000 every 50000, check: 600000..950000. Prints the best / fast / middle totals and keeps each
# seed's whole output in OUTDIR (default: a new folder under the temporary directory)
d=$(cd "$1" && pwd); w=$2; which=${3:-tune}; o=${4:-$(mktemp -d "${TMPDIR:-/tmp}/setrun.XXXXXX")}; mkdir -p "$o"
if [ "$which" = check ]; then seeds="600000 650000 700000 750000 800000 850000 900000 950000"; else seeds="200000 250000 300000 350000 400000 450000 500000 550000"; fi
for s in $seeds; do "$d/build/tools/sirwand-eval" --device "$d/build/device" --words "$w" --count 0 --quality all --seed $s --confusions 400 > "$o/$s.txt" 2>&1 & done; wait
for q in best fast middle; do grep -h "^  $q " "$o"/*.txt | sed 's/.*(\([0-9]*\) of \([0-9]*\)).*/\1 \2/' | awk -v q=$q '{a+=$1; b+=$2} END{printf "%s %d of %d   ", q, a, b}'; done
echo; echo "(outputs in $o)"
