#!/usr/bin/python3
"""Times cairo natively on the strokes freehand_stroke_bench.exe writes: for each stroke the same tip
stamps at the same places along the same cubic curves (round tips, type 0: circles of 0.7071 times the
width every 0.5 units; square tips, type 8: squares of the width every 1.0 unit), drawn into a group of
the stroke (as the target draws into a work image) and painted onto a 1920 x 1080 image surface.
The stamp places are computed before the clock starts, so only cairo's drawing is timed. Prints the
option to hand back to the benchmark:
    bench/freehand_stroke_peer.py freehand_bench_strokes.txt
Lines: "tip width RRGGBB" then per anchor "x y inx iny outx outy"."""
import math
import statistics
import sys
import time

import cairo

WIDTH, HEIGHT = 1920, 1080


def cubic(a, b, c, d, t):
    u = 1 - t
    k0, k1, k2, k3 = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
    return (k0 * a[0] + k1 * b[0] + k2 * c[0] + k3 * d[0], k0 * a[1] + k1 * b[1] + k2 * c[1] + k3 * d[1])


def stamps(anchors, spacing):
    """The stamp walk of the raster target (its dab generator's): a stamp at the start; along each cubic
    the parameter step is the largest that keeps the curve within spacing / 15 of its start, grown until
    the curve is 0.95 spacings from the last stamp and narrowed while it is beyond 1.05; a segment whose
    controls lie on its ends is walked as a line, the distance left over carried on."""
    places = [anchors[0][0]]
    carried = 0.0
    d = spacing
    for (p0, _, c1), (p1, c2, _) in zip(anchors, anchors[1:]):
        if math.dist(p0, c1) <= 1.2e-7 and math.dist(c2, p1) <= 1.2e-7:
            length = math.dist(p0, p1)
            if length > 0:
                ux, uy = (p1[0] - p0[0]) / length, (p1[1] - p0[1]) / length
                total = length + carried
                sx, sy = p0[0] - carried * ux, p0[1] - carried * uy
                s, last = d, -1.0
                while s <= total:
                    places.append((sx + s * ux, sy + s * uy))
                    last = s
                    s += d
                carried = total if last < 0 else total - last
            continue
        tolerance = d * 0.06666667
        t = 0.5
        while t > 1.1754944e-38:
            q = cubic(p0, c1, c2, p1, t)
            if abs(q[0] - p0[0]) <= tolerance and abs(q[1] - p0[1]) <= tolerance:
                break
            t *= 0.5
        t = max(t, 1e-6)
        frm, low = places[-1], 0.0
        while low < 1.0:
            step, high = t, low + t
            while True:
                if high >= 1.0:
                    high = 1.0
                    h = math.dist(cubic(p0, c1, c2, p1, high), frm)
                    found = h >= d * 0.95
                    break
                h = math.dist(cubic(p0, c1, c2, p1, high), frm)
                if h >= d * 0.95:
                    found = True
                    break
                low = high
                step *= 2.0
                high = low + step
            if not found:
                break
            for _ in range(64):
                if not (h > d * 1.05 and high - low > t):
                    break
                middle = 0.5 * (low + high)
                hm = math.dist(cubic(p0, c1, c2, p1, middle), frm)
                if hm < d * 0.95:
                    low = middle
                else:
                    high, h = middle, hm
            frm = cubic(p0, c1, c2, p1, high)
            places.append(frm)
            low = high
        carried = math.dist(frm, p1)
    return places


def read(path):
    strokes = []
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if not parts:
                continue
            tip, width, rgb = int(parts[0]), float(parts[1]), int(parts[2], 16)
            values = list(map(float, parts[3:]))
            anchors = [((values[i], values[i + 1]), (values[i + 2], values[i + 3]), (values[i + 4], values[i + 5]))
                       for i in range(0, len(values), 6)]
            colour = ((rgb >> 16) / 255, ((rgb >> 8) & 255) / 255, (rgb & 255) / 255)
            strokes.append((tip, width, colour, stamps(anchors, 0.5 if tip == 0 else 1.0)))
    return strokes


def draw(strokes):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    context = cairo.Context(surface)
    for tip, width, colour, places in strokes:
        context.push_group()
        context.set_source_rgb(*colour)
        if tip == 0:
            r = width * 0.70710677 * 0.5
            for x, y in places:
                context.arc(x, y, r, 0, 6.283185307179586)
                context.fill()
        else:
            for x, y in places:
                context.rectangle(x - width / 2, y - width / 2, width, width)
                context.fill()
        context.pop_group_to_source()
        context.paint()
    surface.flush()
    return surface


def main():
    strokes = read(sys.argv[1] if len(sys.argv) > 1 else "freehand_bench_strokes.txt")
    draw(strokes)
    times = []
    for _ in range(3):
        start = time.perf_counter()
        draw(strokes)
        times.append((time.perf_counter() - start) * 1000)
    print("cairo: %d strokes, %d stamps  %.1f ms" % (len(strokes), sum(len(s[3]) for s in strokes),
                                                  statistics.median(times)))
    print("--cairo-peer-ms=%.1f" % statistics.median(times))


if __name__ == "__main__":
    main()
