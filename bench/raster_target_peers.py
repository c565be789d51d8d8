#!/usr/bin/python3
"""Times the raster target benchmark's peers natively on the shapes raster_target_bench.exe writes:
rsvg-convert rendering the SVG to a PNG of 1920 x 1080, and cairo drawing the same shapes from the
shape list into an image surface. Prints the options to hand back to the benchmark:
    bench/raster_target_peers.py raster_bench_shapes.txt raster_bench_shapes.svg
Shape lines: "rect x y w h fill stroke width", "ellipse x y w h fill stroke width",
"line x1 y1 x2 y2 colour width", "gradient x y w h colour1 colour2 x1 y1 x2 y2 alpha"; colours are
RRGGBBAA in hex; gradient points are fractions of the box. When raster_bench_ours.png (the benchmark's
own picture) lies beside the shape list, the mean difference of its bytes from each peer's picture is
printed too (0 to 255 per byte, premultiplied)."""
import statistics
import os
import subprocess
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


def draw(shapes):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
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
    surface.flush()
    return surface


def mean_difference(first, second):
    a = bytes(first.get_data())
    b = bytes(second.get_data())
    if len(a) != len(b):
        return float("nan")
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def median_ms(run, repetitions=5):
    run()
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        run()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    shapes = read_shapes(sys.argv[1])
    cairo_ms = median_ms(lambda: draw(shapes))
    with tempfile.TemporaryDirectory() as folder:
        output = os.path.join(folder, "peer.png")
        rsvg_ms = median_ms(lambda: subprocess.run(
            ["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-o", output, sys.argv[2]], check=True))
        ours = os.path.join(os.path.dirname(os.path.abspath(sys.argv[1])), "raster_bench_ours.png")
        if os.path.exists(ours):
            picture = cairo.ImageSurface.create_from_png(ours)
            print("mean byte difference from ours: cairo %.2f, rsvg-convert %.2f" % (
                mean_difference(picture, draw(shapes)),
                mean_difference(picture, cairo.ImageSurface.create_from_png(output))))
    print("shapes %d  cairo %.1f ms  rsvg-convert %.1f ms (read, render and PNG)" % (len(shapes), cairo_ms, rsvg_ms))
    print("--cairo-peer-ms=%.1f --rsvg-peer-ms=%.1f" % (cairo_ms, rsvg_ms))
    return 0


if __name__ == "__main__":
    sys.exit(main())
