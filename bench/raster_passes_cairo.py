#!/usr/bin/python3
# The peer's figures for raster_passes_bench: cairo (pixman) composing one 1920 x 1080 ARGB32 surface
# over another with the Multiply, HSL Color and Over operators, median of 20 runs each, in ms.
# Run natively: /usr/bin/python3 bench/raster_passes_cairo.py (needs python3-cairo), then hand the
# printed options to the benchmark.
import random
import statistics
import time

import cairo

W, H = 1920, 1080


def surface(seed):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    rng = random.Random(seed)
    data = s.get_data()
    data[:] = rng.randbytes(len(data))
    s.mark_dirty()
    return s


def median_ms(operator, runs=20):
    source, destination = surface(1), surface(2)
    times = []
    for _ in range(runs + 1):
        start = time.perf_counter()
        context = cairo.Context(destination)
        context.set_source_surface(source)
        context.set_operator(operator)
        context.paint()
        destination.flush()
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times[1:])


print("--cairo-multiply-ms=%.3f --cairo-color-ms=%.3f --cairo-over-ms=%.3f" % (
    median_ms(cairo.OPERATOR_MULTIPLY), median_ms(cairo.OPERATOR_HSL_COLOR), median_ms(cairo.OPERATOR_OVER)))
