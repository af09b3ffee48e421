#!/usr/bin/env python3
"""Cells that differ between two screens captured with `tmux capture-pane
-p -e -N` (80 x 25): prints how many changed and the bytes of their new
characters in UTF-8, the least a terminal can be sent to show the change.
A cell changes when its character or what its colours and attributes show
do (a blank shows its background only)."""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def apply_sgr(state, params):
    """The colours and attributes after one SGR sequence."""
    fg, bg, flags = state
    flags = set(flags)
    p = [int(x) if x else 0 for x in params.replace(":", ";").split(";")] if params else [0]
    i = 0
    while i < len(p):
        n = p[i]
        if n == 0:
            fg, bg, flags = "-", "-", set()
        elif n in (38, 48) and i + 1 < len(p):
            width = 3 if p[i + 1] == 5 else 5
            value = ",".join(map(str, p[i + 1:i + width]))
            if n == 38:
                fg = value
            else:
                bg = value
            i += width - 1
        elif 30 <= n <= 37 or 90 <= n <= 97:
            fg = str(n)
        elif 40 <= n <= 47 or 100 <= n <= 107:
            bg = str(n)
        elif n == 39:
            fg = "-"
        elif n == 49:
            bg = "-"
        elif n in (22, 23, 24, 25, 27):
            flags.discard({22: 1, 23: 3, 24: 4, 25: 5, 27: 7}[n])
        else:
            flags.add(n)
        i += 1
    return fg, bg, frozenset(flags)


def look(ch, state):
    """What a cell shows: a blank shows no foreground (unless reversed or
    underlined)."""
    fg, bg, flags = state
    if ch == " " and not flags & {4, 7}:
        return (ch, bg)
    return (ch, fg, bg, flags)


def cells(path):
    grid = []
    with open(path, encoding="utf-8", errors="replace") as f:
        rows = f.read().split("\n")[:25]
    for line in rows:
        state, row, pos = ("-", "-", frozenset()), [], 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                state = apply_sgr(state, m.group(1))
                pos = m.end()
                continue
            row.append((line[pos], look(line[pos], state)))
            pos += 1
        row += [(" ", look(" ", state))] * (80 - len(row))
        grid.append(row[:80])
    grid += [[(" ", (" ", "-"))] * 80] * (25 - len(grid))
    return grid


def main():
    a, b = cells(sys.argv[1]), cells(sys.argv[2])
    changed = nbytes = 0
    for ra, rb in zip(a, b):
        for ca, cb in zip(ra, rb):
            if ca != cb:
                changed += 1
                nbytes += len(cb[0].encode())
    print(f"changed_cells={changed} changed_bytes={nbytes}")


if __name__ == "__main__":
    main()
