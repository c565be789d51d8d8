#!/usr/bin/env python3
"""Writes welcome-editor.svg beside this script: a plain drawing of the editor's window (command bar with
tabs and buttons, rulers, a page with a few shapes, the colour and property panels on the right, the
layers list and the status bar), the picture under the welcome overlay of the first runs (resource
2172). The overlay softens it, so only its layout matters; the positions follow the overlay's balloons.

Usage: python3 resources/pictures/welcome-editor.py
"""

import os

W, H = 1280, 800
HERE = os.path.dirname(os.path.abspath(__file__))


def rect(x, y, w, h, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" {extra}/>'


def main():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
           rect(0, 0, W, H, "#3A3A3A")]
    # Tab row and button row of the command bar.
    out.append(rect(0, 0, W, 26, "#303030"))
    out.append(rect(6, 4, 70, 20, "#2E8B3A", 'rx="3"'))
    for i, x in enumerate(range(90, 520, 72)):
        out.append(rect(x, 6, 60, 18, "#4B4B4B" if i else "#5A5A5A", 'rx="2"'))
    out.append(rect(0, 26, W, 62, "#4B4B4B"))
    for i, x in enumerate(range(14, 760, 46)):
        colour = ["#7FB3E6", "#E6C07F", "#9ED39E", "#E69A9A", "#C8A6E6"][i % 5]
        out.append(rect(x, 36, 28, 28, colour, 'rx="4" opacity="0.85"'))
        out.append(rect(x - 2, 70, 32, 6, "#8A8A8A", 'rx="2"'))
    # Rulers.
    out.append(rect(0, 88, W - 250, 18, "#5A5A5A"))
    out.append(rect(0, 88, 18, H - 112, "#5A5A5A"))
    for x in range(30, W - 250, 24):
        out.append(rect(x, 98 if x % 120 else 92, 1, 8 if x % 120 else 14, "#2A2A2A"))
    for y in range(118, H - 24, 24):
        out.append(rect(10 if y % 120 else 4, y, 8 if y % 120 else 14, 1, "#2A2A2A"))
    # The page with a few shapes.
    out.append(rect(110, 150, 800, 560, "#FFFFFF"))
    out.append('<circle cx="300" cy="330" r="110" fill="#F2B134"/>')
    out.append('<polygon points="520,520 650,260 780,520" fill="#2F8FD8"/>')
    out.append(rect(200, 500, 260, 140, "#D94F4F", 'rx="18"'))
    out.append('<path d="M560 600 C620 540 700 660 780 590" stroke="#3A3A3A" stroke-width="8" fill="none"/>')
    out.append(rect(540, 180, 300, 40, "#6B6B6B", 'rx="4" opacity="0.5"'))
    # Right-hand panels: colours, properties, layers.
    out.append(rect(W - 250, 88, 250, H - 112, "#4B4B4B"))
    out.append(rect(W - 240, 100, 230, 24, "#5E5E5E"))
    for i, colour in enumerate(["#000000", "#FFFFFF", "#D94F4F", "#F2B134", "#2F8FD8", "#3FAE5A", "#8E5BD9"]):
        out.append(rect(W - 236 + i * 32, 134, 26, 26, colour))
    out.append(rect(W - 240, 176, 230, 24, "#5E5E5E"))
    for i in range(6):
        out.append(rect(W - 236, 212 + i * 34, 120, 10, "#8A8A8A", 'rx="3"'))
        out.append(rect(W - 100, 208 + i * 34, 86, 18, "#3A3A3A", 'rx="3"'))
    out.append(rect(W - 240, 436, 230, 24, "#5E5E5E"))
    for i in range(5):
        out.append(rect(W - 236, 470 + i * 44, 222, 38, "#575757" if i else "#2F6FA8", 'rx="3"'))
        out.append(rect(W - 228, 476 + i * 44, 30, 26, "#FFFFFF"))
    out.append(rect(W - 236, 700, 60, 22, "#2E8B3A", 'rx="3"'))
    # Status bar.
    out.append(rect(0, H - 24, W, 24, "#303030"))
    out.append(rect(10, H - 17, 180, 10, "#8A8A8A", 'rx="3"'))
    out.append(rect(W - 220, H - 16, 160, 8, "#6B6B6B", 'rx="4"'))
    out.append("</svg>")
    with open(os.path.join(HERE, "welcome-editor.svg"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
