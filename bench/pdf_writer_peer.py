#!/usr/bin/python3
"""Times the PDF writer benchmark's peer natively: python3-cairo drawing the paths and pictures that
pdf_writer_bench.exe lists into a PDFSurface of 1920 x 1080 points, finished to a file. Prints the best of
five runs and the option to hand back to the benchmark:
    bench/pdf_writer_peer.py pdf_bench_shapes.txt
Lines: "ellipse|pentagon x y w h fill|stroke|gradient RRGGBBAA RRGGBBAA width" and "image x y" (a 64 x 64
picture: red x * 4, green y * 4, blue 128, alpha (x + y) * 2)."""
import os
import sys
import tempfile
import time

import cairo

WIDTH, HEIGHT = 1920, 1080
PICTURE = 64


def colour(text):
    value = int(text, 16)
    return ((value >> 24) & 255) / 255, ((value >> 16) & 255) / 255, ((value >> 8) & 255) / 255, (value & 255) / 255


def read_list(path):
    with open(path) as lines:
        return [line.split() for line in lines if line.strip()]


def make_picture():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, PICTURE, PICTURE)
    stride = surface.get_stride()
    data = surface.get_data()
    for y in range(PICTURE):
        for x in range(PICTURE):
            a = ((x + y) * 2) & 255
            r, g, b = (x * 4) & 255, (y * 4) & 255, 128
            # cairo keeps premultiplied B, G, R, A in native order.
            at = y * stride + x * 4
            data[at:at + 4] = bytes((b * a // 255, g * a // 255, r * a // 255, a))
    surface.mark_dirty()
    return surface


def draw(items, picture, path):
    surface = cairo.PDFSurface(path, WIDTH, HEIGHT)
    context = cairo.Context(surface)
    for s in items:
        if s[0] == "image":
            context.set_source_surface(picture, float(s[1]), float(s[2]))
            context.paint()
            continue
        x, y, w, h = map(float, s[1:5])
        if s[0] == "ellipse":
            context.save()
            context.translate(x + w / 2, y + h / 2)
            context.scale(w / 2, h / 2)
            context.arc(0, 0, 1, 0, 6.283185307179586)
            context.restore()
        else:
            context.move_to(x + w * 0.5, y)
            context.line_to(x + w, y + h * 0.38)
            context.line_to(x + w * 0.81, y + h)
            context.line_to(x + w * 0.19, y + h)
            context.line_to(x, y + h * 0.38)
            context.close_path()
        mode = s[5]
        if mode == "gradient":
            gradient = cairo.LinearGradient(x, y, x + w, y)
            gradient.add_color_stop_rgba(0, *colour(s[6]))
            gradient.add_color_stop_rgba(1, *colour(s[7]))
            context.set_source(gradient)
            context.fill()
        elif mode == "stroke":
            context.set_source_rgba(*colour(s[6]))
            context.set_line_width(float(s[8]))
            context.stroke()
        else:
            context.set_source_rgba(*colour(s[6]))
            context.fill()
    surface.finish()


def main():
    items = read_list(sys.argv[1])
    picture = make_picture()
    path = os.path.join(tempfile.gettempdir(), "pdf_bench_cairo.pdf")
    times = []
    for _ in range(5):
        start = time.perf_counter()
        draw(items, picture, path)
        times.append((time.perf_counter() - start) * 1000)
    best = min(times)
    print("cairo PDFSurface: %.3f ms best of 5 (%.1f MB written)" % (best, os.path.getsize(path) / 1e6))
    print("--cairo-peer-ms=%.3f" % best)


if __name__ == "__main__":
    main()
