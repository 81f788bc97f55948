#!/usr/bin/env bash
# prac32.sh [TREE]: the practice words over 32 more tuning hands (400000..407000 ... 700000..707000), best; of 1024
here=$(dirname "$0"); d=$(cd "${1:-.}" && pwd); W=$d/models/lexicon/practice-words.txt
for b in 400000 500000 600000 700000; do for i in 0 1 2 3 4 5 6 7; do "$here/evalnum.sh" "$d" --words "$W" --count 0 --quality best --seed $((b+i*1000)) & done; done | awk '{t+=$1} END{print "prac32: " t " of 1024"}'
