#!/usr/bin/env python3
"""confgrep.py REGEX FILES...: the confusions of the written words matching REGEX, summed, most first, with their total."""
import collections, re, sys
import confusions

rx = re.compile(sys.argv[1])
counts = collections.Counter()
for k, w, r in confusions.read(sys.argv[2:]):
    if rx.search(w):
        counts[f'{w}->{r}'] += k
print('total', sum(counts.values()))
for key, k in counts.most_common(25):
    print(k, key)
