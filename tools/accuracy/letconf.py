#!/usr/bin/env python3
"""letconf.py FILES...: the letter edits over the word confusions of sirwand-eval outputs (run with --confusions 400 or
more): a->b read for a, ∅->b inserted, a->∅ lost, 'split' a space inserted. TOP (environment) sets how many (30)."""
import collections, os, sys
import confusions

counts = collections.Counter()
for k, written, read_as in confusions.read(sys.argv[1:]):
    for a, b, _ in confusions.align(written, read_as):
        counts['split' if b == ' ' else f'{a}->{b}'] += k
for edit, k in counts.most_common(int(os.environ.get('TOP', 30))):
    print(f'{k:6d}  {edit}')
