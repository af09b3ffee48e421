#!/usr/bin/env python3
"""Cells that differ between two screens captured with `tmux capture-pane
-p -e -N` (80 x 25): prints how many changed and the bytes of their new
characters in UTF-8, the least a terminal can be sent to show the change.
A cell changes when its character or its colours and attributes do."""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def cells(path):
    grid = []
    with open(path, encoding="utf-8", errors="replace") as f:
        rows = f.read().split("\n")[:25]
    for line in rows:
        attrs, row, pos = "", [], 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                params = m.group(1)
                attrs = "" if params in ("", "0") else attrs + ";" + params
                pos = m.end()
                continue
            row.append((line[pos], attrs))
            pos += 1
        row += [(" ", attrs)] * (80 - len(row))
        grid.append(row[:80])
    grid += [[(" ", "")] * 80] * (25 - len(grid))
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
