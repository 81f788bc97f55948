#!/usr/bin/env bash
# check2.sh [TREE]: the check hands: 1000 lexicon words at best on seeds 800000, 900000, 1000000 (of 3000),
# and the practice words over 16 hands (800000.., 900000..; of 512)
here=$(dirname "$0"); d=$(cd "${1:-.}" && pwd); W=$d/models/lexicon/practice-words.txt
lex=$(for s in 800000 900000 1000000; do "$here/evalnum.sh" "$d" --count 1000 --quality best --seed $s & done | awk '{t+=$1} END{print t}')
pr=$(for b in 800000 900000; do for i in 0 1 2 3 4 5 6 7; do "$here/evalnum.sh" "$d" --words "$W" --count 0 --quality best --seed $((b+i*1000)) & done; done | awk '{t+=$1} END{print t}')
echo "check2: lexicon $lex of 3000, practice $pr of 512"
