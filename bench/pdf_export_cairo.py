#!/usr/bin/python3
"""Times the PDF export benchmark's peer natively: python3-cairo writing the shapes and text lines of
pdf_export_bench.exe's list to an PDFSurface file of 1920 x 1080 (best of five runs), and prints the
option to hand back to the benchmark:
    /usr/bin/python3 bench/pdf_export_cairo.py pdf_export_shapes.txt
Shape lines as in raster_target_peers.py, and "text x y size words..." for one line of text."""
import os
import sys
import tempfile
import time

import cairo

WIDTH, HEIGHT = 1920, 1080


def colour(text):
    value = int(text, 16)
    return ((value >> 24) & 255) / 255, ((value >> 16) & 255) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255


def write(shapes, path):
    surface = cairo.PDFSurface(path, WIDTH, HEIGHT)
    context = cairo.Context(surface)
    for s in shapes:
        kind = s[0]
        if kind in ("rect", "ellipse"):
            x, y, w, h = map(float, s[1:5])
            if kind == "rect":
                context.rectangle(x, y, w, h)
            else:
                context.save()
                context.translate(x + w / 2, y + h / 2)
                context.scale(w / 2, h / 2)
                context.arc(0, 0, 1, 0, 6.283185307179586)
                context.restore()
            context.set_source_rgba(*colour(s[5]))
            context.fill_preserve()
            context.set_source_rgba(*colour(s[6]))
            context.set_line_width(float(s[7]))
            context.stroke()
        elif kind == "line":
            x1, y1, x2, y2 = map(float, s[1:5])
            context.move_to(x1, y1)
            context.line_to(x2, y2)
            context.set_source_rgba(*colour(s[5]))
            context.set_line_width(float(s[6]))
            context.stroke()
        elif kind == "gradient":
            x, y, w, h = map(float, s[1:5])
            gx1, gy1, gx2, gy2 = map(float, s[7:11])
            alpha = float(s[11]) / 255
            gradient = cairo.LinearGradient(x + w * gx1, y + h * gy1, x + w * gx2, y + h * gy2)
            gradient.set_extend(cairo.EXTEND_REFLECT)
            r, g, b, a = colour(s[5])
            gradient.add_color_stop_rgba(0, r, g, b, a * alpha)
            r, g, b, a = colour(s[6])
            gradient.add_color_stop_rgba(1, r, g, b, a * alpha)
            context.rectangle(x, y, w, h)
            context.set_source(gradient)
            context.fill()
        elif kind == "text":
            x, y, size = float(s[1]), float(s[2]), float(s[3])
            context.select_font_face("Liberation Sans")
            context.set_font_size(size)
            context.set_source_rgba(0, 0, 0, 1)
            context.move_to(x, y + size)
            context.show_text(" ".join(s[4:]))
    surface.finish()


def main():
    shapes = []
    with open(sys.argv[1]) as lines:
        for line in lines:
            parts = line.split()
            if parts:
                shapes.append(parts)
    path = os.path.join(tempfile.mkdtemp(), "cairo.pdf")
    best = None
    for _ in range(5):
        start = time.perf_counter()
        write(shapes, path)
        ms = (time.perf_counter() - start) * 1000
        best = ms if best is None or ms < best else best
    print("cairo PDFSurface: %.1f ms (best of 5), %d bytes" % (best, os.path.getsize(path)))
    print("--cairo-peer-ms=%.1f" % best)


main()
