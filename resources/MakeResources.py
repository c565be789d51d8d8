#!/usr/bin/env python3
"""Makes the program's resources from the SVG pictures and the table that numbers them.

Usage: MakeResources.py TABLE PICTURES OUT

Renders every picture with rsvg-convert at the sizes its rows ask for, packs them as PNG, 32-bit
bitmap, icon, cursor or JPEG files into OUT, writes OUT/Resources.rc that names them by number, and
OUT/contact-sheet.png, every picture with its number and name for a reviewer.
"""

import base64
import concurrent.futures
import os
import struct
import subprocess
import sys
import zlib

import ResourceTable

RSVG = os.environ.get("RSVG_CONVERT", "rsvg-convert")
BACKGROUND = "#4B4B4B"  # the dark skin's dialog background, behind the pictures of the contact sheet


def render(svg, width, height, path, background=None):
    command = [RSVG, "-w", str(width), "-h", str(height), "-f", "png", "-o", path]
    if background:
        command += ["-b", background]
    subprocess.run(command + [svg], check=True)
    with open(path, "rb") as f:
        return f.read()


def decode_png(data):
    """(width, height, rows of RGBA bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos = 8
    idat = b""
    width = height = colour = 0
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return width, height, rows


def dib_pixels(width, height, rows):
    """Bottom-up BGRA rows with straight alpha, as bitmaps, icons and cursors keep them."""
    out = bytearray()
    for row in reversed(rows):
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            out += bytes((b, g, r, a))
    return bytes(out)


def info_header(width, height, image_bytes):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, image_bytes, 2835, 2835, 0, 0)


def bitmap_file(png):
    width, height, rows = decode_png(png)
    pixels = dib_pixels(width, height, rows)
    header = info_header(width, height, len(pixels))
    return struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def icon_image(png):
    """One image of an icon or cursor file: the header (height doubled), the colour pixels, the mask."""
    width, height, rows = decode_png(png)
    pixels = dib_pixels(width, height, rows)
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x in range(width):
            if row[4 * x + 3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return width, height, info_header(width, 2 * height, len(pixels) + len(mask)) + pixels + bytes(mask)


def icon_file(images, kind=1, hot_spot=(0, 0)):
    """An .ico (kind 1) or .cur (kind 2) file of the images made by icon_image."""
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for width, height, data in images:
        first, second = (1, 32) if kind == 1 else hot_spot
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, first, second, len(data), offset)
        offset += len(data)
        body += data
    return out + body


def jpeg_file(svg, width, height, work):
    png = os.path.join(work, "jpeg-source.png")
    render(svg, width, height, png, background="white")
    pnm = subprocess.run(["pngtopnm", png], check=True, capture_output=True).stdout
    return subprocess.run(["pnmtojpeg", "--quality=92", "--optimize"], input=pnm, check=True,
                          capture_output=True).stdout


def rc_path(path):
    return path.replace("\\", "/").replace('"', '""')


def contact_sheet(rows, pictures, out, bar_height):
    """One PNG of every row: the picture at its size (icons at each size) over the dark ground,
    with its number, kind and name."""
    columns = 8
    cell_width, cell_height = 150, 120
    cells = []
    for row in rows:
        images = []
        for path in row.outputs_png:
            with open(path, "rb") as f:
                data = f.read()
            width, height = struct.unpack(">II", data[16:24])  # from the header chunk
            images.append((width, height, base64.b64encode(data).decode()))
        cells.append((row, images))
    lines = (len(cells) + columns - 1) // columns
    width, height = columns * cell_width, lines * cell_height + 40
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#202020"/>',
           f'<text x="12" y="26" font-family="sans-serif" font-size="16" fill="#FFFFFF">Quorvel resources: '
           f'{len(rows)} rows, command-bar pictures at {bar_height} px</text>']
    for index, (row, images) in enumerate(cells):
        x0 = (index % columns) * cell_width
        y0 = 40 + (index // columns) * cell_height
        svg.append(f'<rect x="{x0 + 4}" y="{y0 + 4}" width="{cell_width - 8}" height="{cell_height - 8}" '
                   f'fill="{BACKGROUND}" rx="3"/>')
        x = x0 + 10
        for w, h, data in images:
            scale = min(1.0, 110 / max(w, 1), 72 / max(h, 1))
            sw, sh = w * scale, h * scale
            svg.append(f'<image x="{x:.1f}" y="{y0 + 10 + (80 - sh) / 2:.1f}" width="{sw:.1f}" height="{sh:.1f}" '
                       f'href="data:image/png;base64,{data}"/>')
            x += sw + 8
        label = f"{row.number} {row.kind}"
        svg.append(f'<text x="{x0 + 10}" y="{y0 + 98}" font-family="sans-serif" font-size="12" '
                   f'fill="#FFFFFF">{label}</text>')
        svg.append(f'<text x="{x0 + 10}" y="{y0 + 112}" font-family="sans-serif" font-size="11" '
                   f'fill="#CDCDCD">{row.picture}</text>')
    svg.append("</svg>")
    sheet_svg = os.path.join(out, "contact-sheet.svg")
    with open(sheet_svg, "w", encoding="utf-8") as f:
        f.write("\n".join(svg))
    subprocess.run([RSVG, "-f", "png", "-o", os.path.join(out, "contact-sheet.png"), sheet_svg], check=True)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: MakeResources.py TABLE PICTURES OUT")
    table_path, pictures, out = sys.argv[1:]
    rows = ResourceTable.read(table_path)
    files = os.path.join(out, "files")
    os.makedirs(files, exist_ok=True)
    for row in rows:
        if not os.path.exists(os.path.join(pictures, row.picture + ".svg")):
            sys.exit(f"{table_path}:{row.line}: no picture {row.picture}.svg")

    # Every picture at every size it is needed in, rendered side by side (rsvg-convert starts slowly).
    wanted = set()
    for row in rows:
        size = row.dimensions(rows.bar_height)
        if row.kind == "icon":
            wanted.update((row.picture, side, side) for side in size)
        elif row.kind == "svg":
            wanted.add((row.picture, 96, 96))
        else:
            wanted.add((row.picture, *size))
    rendered = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        jobs = {}
        for picture, width, height in sorted(wanted):
            path = os.path.join(files, f"{picture}-{width}x{height}.png")
            jobs[(picture, width, height)] = (path, pool.submit(render, os.path.join(pictures, picture + ".svg"),
                                                                 width, height, path))
        for key, (path, job) in jobs.items():
            rendered[key] = (path, job.result())

    def png_of(picture, width, height):
        return rendered[(picture, width, height)]

    rc = ["// Made by resources/MakeResources.py from resources/Resources.txt; do not edit.", ""]
    for row in rows:
        svg = os.path.join(pictures, row.picture + ".svg")
        size = row.dimensions(rows.bar_height)
        row.outputs_png = []
        stem = os.path.join(files, f"{row.number}-{row.kind}")
        if row.kind in ("bar", "png", "bitmap"):
            path, png = png_of(row.picture, *size)
            row.outputs_png.append(path)
            if row.kind in ("bar", "png"):
                rc.append(f'{row.number} RCDATA "{rc_path(path)}"')
            if row.kind in ("bar", "bitmap"):
                with open(stem + ".bmp", "wb") as f:
                    f.write(bitmap_file(png))
                rc.append(f'{row.number} BITMAP "{rc_path(stem + ".bmp")}"')
        elif row.kind in ("icon", "cursor"):
            sides = size if row.kind == "icon" else [size[0]]
            images = []
            for side in sides:
                path, png = png_of(row.picture, side, side)
                row.outputs_png.append(path)
                images.append(icon_image(png))
            if row.kind == "icon":
                data, suffix, kind = icon_file(images), ".ico", "ICON"
            else:
                data, suffix, kind = icon_file(images, 2, row.hot_spot()), ".cur", "CURSOR"
            with open(stem + suffix, "wb") as f:
                f.write(data)
            rc.append(f'{row.number} {kind} "{rc_path(stem + suffix)}"')
        elif row.kind == "svg":
            path, _ = png_of(row.picture, 96, 96)
            row.outputs_png.append(path)
            rc.append(f'{row.number} RCDATA "{rc_path(os.path.abspath(svg))}"')
        elif row.kind in ("jpeg", "jpegdata"):
            with open(stem + ".jpg", "wb") as f:
                f.write(jpeg_file(svg, size[0], size[1], files))
            path, _ = png_of(row.picture, *size)
            row.outputs_png.append(path)
            resource_type = "800" if row.kind == "jpeg" else "RCDATA"
            rc.append(f'{row.number} {resource_type} "{rc_path(stem + ".jpg")}"')
    contact_sheet(rows, pictures, out, rows.bar_height)
    with open(os.path.join(out, "Resources.rc"), "w", encoding="utf-8") as f:
        f.write("\n".join(rc) + "\n")


if __name__ == "__main__":
    try:
        main()
    except (ResourceTable.TableError, ValueError, subprocess.CalledProcessError) as error:
        sys.exit(f"resources: {error}")
