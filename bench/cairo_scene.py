#!/usr/bin/python3
"""Draws a shape list of the benchmarks (pdf_export_bench, svg_export_bench, eps_export_bench and
raster_target_bench write one) with python3-cairo. Run as a script, it times the export benchmarks' peer
natively: cairo writing the list's shapes and text lines to a PDF, SVG or EPS surface file of
1920 x 1080 (best of five runs), and prints the option to hand back to the benchmark:
    /usr/bin/python3 bench/cairo_scene.py pdf pdf_export_shapes.txt
    /usr/bin/python3 bench/cairo_scene.py svg svg_export_shapes.txt
    /usr/bin/python3 bench/cairo_scene.py eps eps_export_shapes.txt
Shape lines: "rect x y w h fill stroke width", "ellipse x y w h fill stroke width",
"line x1 y1 x2 y2 colour width", "gradient x y w h colour1 colour2 x1 y1 x2 y2 alpha", and
"text x y size words..." for one line of text; colours are RRGGBBAA in hex; gradient points are
fractions of the box."""
import os
import sys
import tempfile
import time

import cairo

WIDTH, HEIGHT = 1920, 1080


def colour(text):
    value = int(text, 16)
    return ((value >> 24) & 255) / 255, ((value >> 16) & 255) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255


def read_shapes(path):
    shapes = []
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if parts:
                shapes.append(parts)
    return shapes


def draw(context, shapes, font="Liberation Sans"):
    """Draws the shapes in order; text lines in `font`."""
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
            context.select_font_face(font)
            context.set_font_size(size)
            context.set_source_rgba(0, 0, 0, 1)
            context.move_to(x, y + size)
            context.show_text(" ".join(s[4:]))


def eps_surface(path, width, height):
    surface = cairo.PSSurface(path, width, height)
    surface.set_eps(True)
    return surface


# Each kind: the surface, the name printed and the text font the benchmark draws with.
KINDS = {
    "pdf": (cairo.PDFSurface, "cairo PDFSurface", "Liberation Sans"),
    "svg": (cairo.SVGSurface, "cairo SVGSurface", "Tahoma"),
    "eps": (eps_surface, "cairo EPS PSSurface", "Liberation Sans"),
}


def write(kind, shapes, path):
    make_surface, _, font = KINDS[kind]
    surface = make_surface(path, WIDTH, HEIGHT)
    draw(cairo.Context(surface), shapes, font)
    surface.finish()


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in KINDS:
        print(__doc__)
        return 2
    kind = sys.argv[1]
    shapes = read_shapes(sys.argv[2])
    path = os.path.join(tempfile.mkdtemp(), "cairo." + kind)
    best = None
    for _ in range(5):
        start = time.perf_counter()
        write(kind, shapes, path)
        ms = (time.perf_counter() - start) * 1000
        best = ms if best is None or ms < best else best
    print("%s: %.1f ms (best of 5), %d bytes" % (KINDS[kind][1], best, os.path.getsize(path)))
    print("--cairo-peer-ms=%.1f" % best)
    return 0


if __name__ == "__main__":
    sys.exit(main())
