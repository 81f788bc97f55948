#!/usr/bin/env python3
"""splitctx.py FILES...: where the spaces inserted into readings fall (letter read before | after), with examples.
TOP (environment) sets how many (25)."""
import collections, os, sys
import confusions

counts = collections.Counter()
examples = collections.defaultdict(list)
for k, w, r in confusions.read(sys.argv[1:]):
    for i, ch in enumerate(r):
        if ch != ' ':
            continue
        key = (r[i - 1] if i else '^') + '|' + (r[i + 1] if i + 1 < len(r) else '$')
        counts[key] += k
        if len(examples[key]) < 3:
            examples[key].append(f'{w}->{r}')
for key, k in counts.most_common(int(os.environ.get('TOP', 25))):
    print(f'{k:5d}  {key}   ' + '  '.join(examples[key]))
