#!/usr/bin/env bash
# evalnum.sh TREE ARGS...: run TREE's sirwand-eval with ARGS, print how many writings were read right
set -o pipefail
d=$1; shift
"$d/build/tools/sirwand-eval" --device "$d/build/device" "$@" 2>&1 | grep '^top-1' | sed 's/.*(\([0-9]*\) of.*/\1/'
