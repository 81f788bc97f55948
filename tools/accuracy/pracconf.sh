#!/usr/bin/env bash
# pracconf.sh [TREE]: the practice words' failures over 64 tuning and check hands (200000.. to 900000.., 8 hands each), best;
# failures by word, most first, and their total
d=$(cd "${1:-.}" && pwd); W=$d/models/lexicon/practice-words.txt
for b in 200000 300000 400000 500000 600000 700000 800000 900000; do for i in 0 1 2 3 4 5 6 7; do
  "$d/build/tools/sirwand-eval" --device "$d/build/device" --words "$W" --count 0 --quality best --seed $((b+i*1000)) --confusions 50 2>&1 |
    sed -n '/^most frequent confusions/,/^most frequent letter/p' | grep -- '->' &
done; done | awk '{c[$2]+=$1; t+=$1} END{for (w in c) print c[w], w; print t, "TOTAL"}' | sort -rn
