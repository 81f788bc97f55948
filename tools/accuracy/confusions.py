"""Reading the word confusions that sirwand-eval prints (--confusions N), and aligning a written word with its reading."""
import re

_LINE = re.compile(r'^\s*(\d+)\s+(\S+) -> (.*)$')


def read(paths):
    """Yield (count, written, read) for every confusion line of the eval outputs in paths."""
    for path in paths:
        inside = False
        with open(path, encoding='utf-8') as f:
            for line in f:
                if line.startswith('most frequent confusions'):
                    inside = True
                    continue
                if line.startswith('most frequent letter'):
                    inside = False
                    continue
                m = _LINE.match(line) if inside else None
                if m:
                    read_as = m.group(3).strip()
                    # the eval prints an empty reading as "(nothing)": every letter lost
                    yield int(m.group(1)), m.group(2), '' if read_as == '(nothing)' else read_as


def align(written, read_as):
    """The letter edits that turn written into read_as, by least edit distance: a list of (a, b, i) where a is the
    written letter or '∅' for an insertion, b the letter read or '∅' for a loss, and i the index in written of a
    (for an insertion, of the letter it stands before)."""
    n, m = len(written), len(read_as)
    d = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        d[i][0] = i
    for j in range(m + 1):
        d[0][j] = j
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            d[i][j] = min(d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (written[i - 1] != read_as[j - 1]))
    ops = []
    i, j = n, m
    while i or j:
        if i and j and d[i][j] == d[i - 1][j - 1] + (written[i - 1] != read_as[j - 1]):
            if written[i - 1] != read_as[j - 1]:
                ops.append((written[i - 1], read_as[j - 1], i - 1))
            i -= 1
            j -= 1
        elif i and d[i][j] == d[i - 1][j] + 1:
            ops.append((written[i - 1], '∅', i - 1))
            i -= 1
        else:
            ops.append(('∅', read_as[j - 1], i))
            j -= 1
    return ops
