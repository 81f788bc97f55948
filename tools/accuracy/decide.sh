#!/usr/bin/env bash
# decide.sh [TREE]: the tuning hands: 1000 lexicon words at best on seeds 200000..600000 (of 5000),
# and the practice words over 16 hands (200000.., 300000.., every 1000; of 512)
here=$(dirname "$0"); d=$(cd "${1:-.}" && pwd); W=$d/models/lexicon/practice-words.txt
lex=$(for s in 200000 300000 400000 500000 600000; do "$here/evalnum.sh" "$d" --count 1000 --quality best --seed $s & done | awk '{t+=$1} END{print t}')
pr=$(for b in 200000 300000; do for i in 0 1 2 3 4 5 6 7; do "$here/evalnum.sh" "$d" --words "$W" --count 0 --quality best --seed $((b+i*1000)) & done; done | awk '{t+=$1} END{print t}')
echo "decide: lexicon $lex of 5000, practice $pr of 512"
