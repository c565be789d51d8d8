#!/usr/bin/python3
"""Times Pango on the rich text rich_text_bench.exe writes (rich_text_bench.markup: the width on the first
line, then Pango markup): the layout of the whole text at that width in Liberation Sans and Serif, and the
layout with rendering into a cairo ARGB32 image surface of the laid-out height. Prints the options to hand
back to the benchmark:
    bench/rich_text_pango.py rich_text_bench.markup
Best of 5 runs each, after one warm-up run."""
import sys
import time

import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
import cairo  # noqa: E402
from gi.repository import Pango, PangoCairo  # noqa: E402


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        width = int(f.readline())
        markup = f.read()
    probe = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1)
    probe_context = cairo.Context(probe)

    def make_layout(context):
        layout = PangoCairo.create_layout(context)
        # 72 dots per inch: a point is a pixel, as the benchmark's sizes are.
        PangoCairo.context_set_resolution(layout.get_context(), 72)
        layout.context_changed()
        layout.set_width(width * Pango.SCALE)
        layout.set_wrap(Pango.WrapMode.WORD_CHAR)
        layout.set_markup(markup, -1)
        return layout

    def lay_out():
        layout = make_layout(probe_context)
        return layout.get_pixel_size()

    def lay_out_and_render():
        size = lay_out()
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, size[1] + 1)
        context = cairo.Context(surface)
        layout = make_layout(context)
        PangoCairo.show_layout(context, layout)
        surface.flush()
        return layout.get_line_count()

    def best(body):
        body()
        times = []
        for _ in range(5):
            start = time.perf_counter()
            body()
            times.append((time.perf_counter() - start) * 1000)
        return min(times)

    size = lay_out()
    layout_ms = best(lay_out)
    total_ms = best(lay_out_and_render)
    print(f"pango: {make_layout(probe_context).get_line_count()} lines, {size[0]} x {size[1]} px")
    print(f"pango layout {layout_ms:.1f} ms, layout and render {total_ms:.1f} ms")
    print(f"--pango-layout-ms={layout_ms:.1f} --pango-total-ms={total_ms:.1f}")


main()
