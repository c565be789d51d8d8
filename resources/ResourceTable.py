"""Reads resources/Resources.txt, the one table of the program's pictures.

A row: number (or a resource name), kind, size, picture (pictures/<picture>.svg), then what shows it.
Kinds and their sizes:
  bar     -          a command-bar picture: a PNG (RCDATA) and a 32-bit bitmap of the bar's icon height
  png     WxH        a PNG (RCDATA)
  bitmap  WxH        a 32-bit bitmap with alpha (BITMAP)
  icon    S,S,...    an icon with one 32-bit image of each size (ICON)
  cursor  S@X,Y      a 32-bit cursor of S x S pixels with its hot spot (CURSOR)
  svg     -          the SVG source itself (RCDATA)
  jpeg    WxH        a JPEG picture (resource type 800)
  jpegdata WxH       a JPEG picture (RCDATA)
The line "bar-height N" gives the command bar's icon height in pixels. "#" starts a comment.
"""

import re

KINDS = ("bar", "png", "bitmap", "icon", "cursor", "svg", "jpeg", "jpegdata")


class Row:
    def __init__(self, number, kind, size, picture, shows, line):
        self.number = number
        self.kind = kind
        self.size = size
        self.picture = picture
        self.shows = shows
        self.line = line

    def dimensions(self, bar_height):
        """(width, height) of the picture, or the list of sizes of an icon."""
        if self.kind == "bar":
            return bar_height, bar_height
        if self.kind == "svg":
            return None
        if self.kind == "icon":
            return [int(s) for s in self.size.split(",")]
        if self.kind == "cursor":
            side = int(self.size.split("@")[0])
            return side, side
        width, height = self.size.split("x")
        return int(width), int(height)

    def hot_spot(self):
        x, y = self.size.split("@")[1].split(",")
        return int(x), int(y)


class TableError(Exception):
    pass


def read(path):
    """The rows of the table and, as the attribute bar_height of the list, the bar's icon height."""
    rows = RowList()
    seen = {}
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.split("#", 1)[0].strip()
            if not text:
                continue
            fields = text.split(None, 4)
            if fields[0] == "bar-height" and len(fields) == 2:
                rows.bar_height = int(fields[1])
                continue
            if len(fields) < 4:
                raise TableError(f"{path}:{number}: a row needs number, kind, size and picture")
            name, kind, size, picture = fields[:4]
            if kind not in KINDS:
                raise TableError(f"{path}:{number}: unknown kind {kind}")
            if not re.fullmatch(r"\d+|[A-Z][A-Z0-9_]*", name):
                raise TableError(f"{path}:{number}: {name} is neither a number nor an upper-case name")
            key = (name, kind)
            if key in seen:
                raise TableError(f"{path}:{number}: {name} {kind} already on line {seen[key]}")
            seen[key] = number
            row = Row(name, kind, size, picture, fields[4] if len(fields) > 4 else "", number)
            try:
                if kind == "cursor":
                    row.hot_spot()
                row.dimensions(1)
            except (ValueError, IndexError):
                raise TableError(f"{path}:{number}: size {size} does not fit kind {kind}")
            rows.append(row)
    if rows.bar_height <= 0:
        raise TableError(f"{path}: the line bar-height N is missing")
    return rows


class RowList(list):
    bar_height = 0
