#!/usr/bin/python3
"""Shows bytes written to a terminal as a VT100-compatible terminal shows them
(Debian's python3-pyte), for the tests that check what the screen holds rather
than which bytes were sent.

Usage: render_screen.py COLUMNS ROWS [OFFSET:COLUMNS]... < bytes

Each OFFSET:COLUMNS resizes the screen to COLUMNS once the first OFFSET bytes
are shown. Prints every row of the screen, its trailing blanks removed.
"""
import sys

import pyte


def main():
    columns, rows = int(sys.argv[1]), int(sys.argv[2])
    resizes = sorted(tuple(int(part) for part in argument.split(":")) for argument in sys.argv[3:])
    data = sys.stdin.buffer.read()
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    shown = 0
    for offset, new_columns in resizes + [(len(data), None)]:
        stream.feed(data[shown:offset])
        shown = offset
        if new_columns is not None:
            screen.resize(rows, new_columns)
    out = sys.stdout.buffer
    for row in screen.display:
        out.write(row.rstrip().encode("utf-8") + b"\n")


if __name__ == "__main__":
    main()
