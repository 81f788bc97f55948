#!/usr/bin/env python3
"""letctx.py 'a>b' FILES...: for one letter edit (a or b may be ∅), the letters before and after it in the written
words (^ a word's start, $ its end) with example confusions. TOP (environment) sets how many contexts (25)."""
import collections, os, sys
import confusions

want_a, want_b = sys.argv[1].split('>')
ctx = collections.Counter()
examples = collections.defaultdict(list)
for k, w, r in confusions.read(sys.argv[2:]):
    for a, b, pos in confusions.align(w, r):
        if a != want_a or b != want_b:
            continue
        before = w[pos - 1] if pos > 0 else '^'
        if a != '∅':
            after = w[pos + 1] if pos + 1 < len(w) else '$'
        else:
            after = w[pos] if pos < len(w) else '$'
        key = f'{before} [{a}] {after}'
        ctx[key] += k
        if len(examples[key]) < 3:
            examples[key].append(f'{w}->{r}')
for key, k in ctx.most_common(int(os.environ.get('TOP', 25))):
    print(f'{k:5d}  {key}   ' + '  '.join(examples[key]))
