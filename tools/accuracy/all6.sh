#!/usr/bin/env bash
# all6.sh OUTDIR [TREE]: 1000 lexicon words at all three settings on seeds 200000..700000 (18000 readings);
# each seed's whole output, its confusions included, is kept as OUTDIR/lex-SEED.txt
o=$1; d=$(cd "${2:-.}" && pwd); mkdir -p "$o"
for s in 200000 300000 400000 500000 600000 700000; do
  "$d/build/tools/sirwand-eval" --device "$d/build/device" --count 1000 --quality all --seed $s --confusions 400 > "$o/lex-$s.txt" 2>&1 &
done; wait
t=0; for s in 200000 300000 400000 500000 600000 700000; do n=$(grep '^top-1' "$o/lex-$s.txt" | sed 's/.*(\([0-9]*\) of.*/\1/'); t=$((t+n)); done
echo "all6: $t of 18000"
