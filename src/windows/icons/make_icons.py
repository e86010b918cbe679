#!/usr/bin/env python3
"""Draws the two window icons of the top-list and information windows as XPM files.

32 x 32 pixels in the 16 colours of the classic VGA palette; run it from anywhere and it
rewrites toplist.xpm and info.xpm beside itself. With --check it writes nothing and fails
when either file differs from what it draws (a test of the build runs it so).

The XPM files are committed: the program compiles all three icons of this folder in
(src/windows/WindowIcons.cpp), and the build renders the installed PNGs from vurmalo.xpm
(data/CMakeLists.txt). vurmalo.xpm, the stick figure on the gallows, is drawn by hand.
"""

import sys
from pathlib import Path

SIZE = 32

# One XPM character per colour of the 16-colour palette, and "." for transparent.
PALETTE = {
    "k": "#000000", "m": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "s": "#C0C0C0",
    "d": "#808080", "r": "#FF0000", "l": "#00FF00", "y": "#FFFF00",
    "b": "#0000FF", "f": "#FF00FF", "c": "#00FFFF", "w": "#FFFFFF",
}


class Canvas:
    def __init__(self, ground):
        self.rows = [[ground] * SIZE for _ in range(SIZE)]

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.rows[y][x] = colour

    def frame(self, x0, y0, x1, y1, colour):
        self.fill(x0, y0, x1, y0, colour)
        self.fill(x0, y1, x1, y1, colour)
        self.fill(x0, y0, x0, y1, colour)
        self.fill(x1, y0, x1, y1, colour)

    def xpm(self, name):
        used = sorted({c for row in self.rows for c in row})
        lines = [f'"{SIZE} {SIZE} {len(used)} 1",']
        for c in used:
            lines.append(f'"{c} c {"None" if c == "." else PALETTE[c]}",')
        lines += [f'"{"".join(row)}",' for row in self.rows]
        lines[-1] = lines[-1].rstrip(",")
        body = "\n".join(lines)
        return f"/* XPM */\nstatic const char *{name}[] = {{\n{body}\n}};\n"


def top_list_icon():
    """A sheet with a dark blue heading over five ruled rows: place mark, name and score."""
    icon = Canvas(".")
    icon.fill(3, 1, 28, 30, "w")
    icon.frame(3, 1, 28, 30, "k")
    icon.fill(29, 3, 29, 31, "d")  # shadow on the right
    icon.fill(5, 31, 29, 31, "d")  # and below
    icon.fill(5, 3, 26, 8, "n")
    for x0, x1 in ((7, 10), (12, 14), (16, 19), (21, 24)):  # the heading's letters
        icon.fill(x0, 5, x1, 6, "y")
    names = (12, 9, 11, 8, 10)  # the name strokes end at these columns + 8
    scores = (4, 4, 3, 3, 2)  # the score strokes are this wide, right-aligned
    for row in range(5):
        y = 11 + 4 * row
        icon.fill(5, y, 6, y + 1, "r")  # the place mark
        icon.fill(9, y, 8 + names[row], y + 1, "k")
        icon.fill(26 - scores[row] + 1, y, 26, y + 1, "b")
        icon.fill(5, y + 2, 26, y + 2, "s")  # the ruling
    return icon


def info_icon():
    """A red exclamation mark with a dark red edge on a blue ground framed in dark blue."""
    icon = Canvas("b")
    icon.frame(0, 0, 31, 31, "n")
    icon.frame(1, 1, 30, 30, "n")
    # The bar narrows from six pixels at the top to two at its foot.
    for y in range(4, 22):
        half = 3 if y < 10 else 2 if y < 16 else 1
        left, right = 15 - half + 1, 16 + half - 1
        icon.fill(left, y, right, y, "r")
        icon.fill(right + 1, y, right + 1, y, "m")
    icon.fill(14, 24, 17, 27, "r")
    icon.fill(18, 24, 18, 27, "m")
    icon.fill(14, 28, 18, 28, "m")
    return icon


def main():
    here = Path(__file__).resolve().parent
    icons = {"toplist.xpm": top_list_icon().xpm("toplist"), "info.xpm": info_icon().xpm("info")}
    if sys.argv[1:] == ["--check"]:
        stale = [name for name, text in icons.items()
                 if (here / name).read_text(encoding="ascii") != text]
        for name in stale:
            print(f"{name} differs from what make_icons.py draws", file=sys.stderr)
        sys.exit(1 if stale else 0)
    for name, text in icons.items():
        (here / name).write_text(text, encoding="ascii")


if __name__ == "__main__":
    main()
