#!/usr/bin/env python3
"""The checks of the end-to-end run, on what the program wrote.

check-end-to-end.py qvl FILE PAGE_LEFT PAGE_TOP PAGE_WIDTH X0 Y0 X1 Y1
    The project file holds one project with one element, a "rectangle" whose box is the drag from (X0, Y0)
    to (X1, Y1) on the screen, taken into canvas units through the page's place and width on the screen,
    within one screen pixel (and the half pixel the program snaps shapes to). The page's top may be
    scrolled under the ruler: the top is then checked as at or below where the page's visible top puts it.
check-end-to-end.py traced FILE
    The project file holds one project: the opened picture's image element and at least two traced shapes
    (the disc and the square of the picture Trace was given).
check-end-to-end.py kinds FILE KEY=COUNT...
    The project file holds one project whose elements are exactly the keys with their counts (a key
    matches an element key that contains it), and nothing else.
check-end-to-end.py moved FILE_BEFORE FILE_AFTER MOVED
    Both files hold the same elements; the boxes of MOVED of them differ (0: Esc took a drag back).
check-end-to-end.py png FILE QVL
    The PNG has the project's size; the rectangle's outline is drawn in the stroke colour (black, the
    colour panel's first stroke) and its inside and the canvas around it show the white background.
"""
import os
import sys

import runpy

# The project reader lives beside this file under a name that cannot be imported.
read_qvl_globals = runpy.run_path(os.path.join(os.path.dirname(__file__), "read-qvl.py"))


def only_rectangle(path):
    projects = read_qvl_globals["read"](path)
    if len(projects) != 1:
        raise SystemExit("expected one project, found %d" % len(projects))
    width, height, elements = projects[0]
    if len(elements) != 1 or elements[0][0] != "rectangle" or not elements[0][1]:
        raise SystemExit("expected one rectangle, found %r" % (elements,))
    return width, height, elements[0][1]


def check_qvl(args):
    path = args[0]
    left, top, page_width, x0, y0, x1, y1 = (float(v) for v in args[1:8])
    width, height, box = only_rectangle(path)
    zoom = page_width / width
    expected = [(min(x0, x1) - left) / zoom, (min(y0, y1) - top) / zoom, (max(x0, x1) - left) / zoom,
                (max(y0, y1) - top) / zoom]
    tolerance = 1.0 / zoom + 0.5
    print("project %d x %d, zoom %.4f, rectangle %s, drag %s" % (width, height, zoom, box, expected))
    # The page's left edge shows beside the ruler; its top may lie scrolled under the ruler, so the top
    # seen is only the lowest it can be: the rectangle's top is checked from below and its height exactly.
    checks = [("left", box[0], expected[0]), ("right", box[2], expected[2]),
              ("height", box[3] - box[1], expected[3] - expected[1])]
    for name, got, want in checks:
        if abs(got - want) > tolerance:
            raise SystemExit("%s is %.2f, the drag gives %.2f (tolerance %.2f)" % (name, got, want, tolerance))
    if box[1] < expected[1] - tolerance:
        raise SystemExit("top is %.2f, above the drag's %.2f" % (box[1], expected[1]))


def check_png(args):
    from PIL import Image

    image = Image.open(args[0]).convert("RGBA")
    width, height, box = only_rectangle(args[1])
    if image.size != (width, height):
        raise SystemExit("PNG is %s, the project %d x %d" % (image.size, width, height))
    px = image.load()
    left, top, right, bottom = box
    middle_x = int((left + right) / 2)
    middle_y = int((top + bottom) / 2)

    def dark_near(x, y, horizontal):
        spots = [(x + d, y) if horizontal else (x, y + d) for d in (-1, 0, 1)]
        return any(max(px[s][:3]) < 64 and px[s][3] == 255 for s in spots)

    edges = {
        "top": dark_near(middle_x, int(top), False),
        "bottom": dark_near(middle_x, int(bottom), False),
        "left": dark_near(int(left), middle_y, True),
        "right": dark_near(int(right), middle_y, True),
    }
    missing = [name for name, found in edges.items() if not found]
    if missing:
        raise SystemExit("no stroke on the %s edge" % ", ".join(missing))
    for name, spot in (("inside", (middle_x, middle_y)), ("outside", (int(left) // 2, int(top) // 2))):
        if px[spot] != (255, 255, 255, 255):
            raise SystemExit("the %s at %s is %s, not the white background" % (name, spot, px[spot]))
    print("PNG %d x %d: outline dark on all four edges, white inside and around" % image.size)


def check_traced(args):
    projects = read_qvl_globals["read"](args[0])
    if len(projects) != 1:
        raise SystemExit("expected one project, found %d" % len(projects))
    keys = [key for key, _ in projects[0][2]]
    images = [key for key in keys if key and "image" in key.lower()]
    shapes = [key for key in keys if key not in images]
    print("elements: %s" % keys)
    if len(images) != 1 or len(shapes) < 2:
        raise SystemExit("expected the picture and at least two traced shapes, found %r" % keys)


def one_project(path):
    projects = read_qvl_globals["read"](path)
    if len(projects) != 1:
        raise SystemExit("expected one project, found %d" % len(projects))
    return projects[0][2]


def check_kinds(args):
    keys = [key or "" for key, _ in one_project(args[0])]
    print("elements: %s" % keys)
    left = list(keys)
    for wanted in args[1:]:
        name, count = wanted.split("=")
        found = [key for key in left if name in key]
        if len(found) != int(count):
            raise SystemExit("expected %s %s element(s), found %d in %r" % (count, name, len(found), keys))
        left = [key for key in left if name not in key]
    if left:
        raise SystemExit("unexpected elements %r" % left)


def check_moved(args):
    before, after = one_project(args[0]), one_project(args[1])
    if [key for key, _ in before] != [key for key, _ in after]:
        raise SystemExit("the elements differ: %r and %r" % (before, after))
    moved = sum(1 for (_, a), (_, b) in zip(before, after) if a != b)
    print("%d of %d boxes moved" % (moved, len(before)))
    if moved != int(args[2]):
        raise SystemExit("expected %s moved" % args[2])


if __name__ == "__main__":
    {"qvl": check_qvl, "png": check_png, "traced": check_traced, "kinds": check_kinds,
     "moved": check_moved}[sys.argv[1]](sys.argv[2:])
