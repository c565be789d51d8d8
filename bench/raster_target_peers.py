#!/usr/bin/python3
"""Times the raster target benchmark's peers natively on the shapes raster_target_bench.exe writes:
rsvg-convert rendering the SVG to a PNG of 1920 x 1080, and cairo drawing the same shapes from the
shape list into an image surface. Prints the options to hand back to the benchmark:
    bench/raster_target_peers.py raster_bench_shapes.txt raster_bench_shapes.svg
Shape lines as bench/cairo_scene.py reads them. When raster_bench_ours.png (the benchmark's
own picture) lies beside the shape list, the mean difference of its bytes from each peer's picture is
printed too (0 to 255 per byte, premultiplied)."""
import statistics
import os
import subprocess
import sys
import tempfile
import time

import cairo

from cairo_scene import HEIGHT, WIDTH, draw as draw_shapes, read_shapes


def draw(shapes):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    draw_shapes(cairo.Context(surface), shapes)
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
