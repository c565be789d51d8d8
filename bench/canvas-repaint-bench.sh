#!/usr/bin/env bash
# Times the canvas repaint benchmark's peer natively: python3-cairo draws the same 200 rectangles (the
# same number sequence as canvas_repaint_bench.cpp) into a 4000 x 3000 image (whole), and composes a
# 1920 x 1080 view of that image at zoom 1 and 0.5 over the grey ground (one frame); then runs
# canvas_repaint_bench.exe with those figures so that it prints both and the ratio.
# Usage: bench/canvas-repaint-bench.sh [--gdi-only=1]   (after scripts/build.sh x64 canvas_repaint_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
read -r whole frame < <(/usr/bin/python3 - <<'PY'
import time
import cairo
W, H = 4000, 3000
state = 12345
def nxt(r):
    global state
    state = (state * 1103515245 + 12345) & 0xFFFFFFFF
    return (state >> 8) % r
shapes = []
for _ in range(200):
    w = 50 + nxt(600); h = 50 + nxt(500); x = nxt(W - 50); y = nxt(H - 50); s = 1 + nxt(8)
    r = nxt(256); g = nxt(256); b = nxt(256); a = 128 + nxt(128)
    shapes.append((x, y, w, h, s, r / 255, g / 255, b / 255, a / 255))
def whole():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    c = cairo.Context(surface)
    c.set_source_rgb(1, 1, 1); c.paint()
    for x, y, w, h, s, r, g, b, a in shapes:
        c.rectangle(x, y, w, h); c.set_source_rgba(r, g, b, a); c.fill_preserve()
        c.set_source_rgb(0, 0, 0); c.set_line_width(s); c.stroke()
    surface.flush()
    return surface
best = min((lambda t: (whole(), time.perf_counter() - t)[1])(time.perf_counter()) for _ in range(3))
page = whole()
view = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1920, 1080)
def frame(zoom):
    c = cairo.Context(view)
    c.set_source_rgb(0.75, 0.75, 0.75); c.paint()
    c.scale(zoom, zoom); c.set_source_surface(page, -200, -200); c.paint()
    view.flush()
frames = []
for zoom in (1.0, 0.5):
    frames.append(min((lambda t: (frame(zoom), time.perf_counter() - t)[1])(time.perf_counter()) for _ in range(5)))
print("%.2f %.2f" % (best * 1000, sum(frames) / len(frames) * 1000))
PY
)
echo "cairo: whole render ${whole} ms, one view frame ${frame} ms (native)"
"$root/scripts/wine-exec.sh" "$root/build/x64/bench/canvas_repaint_bench.exe" "--cairo-whole-ms=$whole" "--cairo-frame-ms=$frame" "$@"
