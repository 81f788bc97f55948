#!/usr/bin/env bash
# fresh.sh [TREE]: hands no tuning looks at: 1000 lexicon words at best on seeds 1100000..1300000 (of 3000),
# and the practice words over 100 hands 1100000 + i*1000 (of 3200)
here=$(dirname "$0"); d=$(cd "${1:-.}" && pwd); W=$d/models/lexicon/practice-words.txt
l=$(for s in 1100000 1200000 1300000; do "$here/evalnum.sh" "$d" --count 1000 --quality best --seed $s & done | awk '{t+=$1} END{print t}')
p=$(for i in $(seq 0 99); do "$here/evalnum.sh" "$d" --words "$W" --count 0 --quality best --seed $((1100000+i*1000)) & done | awk '{t+=$1} END{print t}')
echo "fresh: lexicon $l of 3000, practice $p of 3200"
