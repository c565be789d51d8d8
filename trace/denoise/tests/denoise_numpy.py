#!/usr/bin/python3
"""The denoiser's network recomputed with numpy from the model file alone.

denoise_numpy.py MODEL INPUT.pgm [DENOISED.pgm]: reads the model (tagged-chunk stream of kind 45),
denoises the luminance of INPUT.pgm in 30 x 30 tiles stepping by 26 and, with DENOISED.pgm, prints
the largest difference from it; without, prints the seconds per megapixel of the whole pass.
"""
import struct
import sys
import time

import numpy as np


def chunks(data, start, end):
    while start + 12 <= end:
        tag, kind, length = struct.unpack_from("<HHQ", data, start)
        yield tag, kind, data[start + 12:start + 12 + length]
        start += 12 + length


def read_model(path):
    data = open(path, "rb").read()
    assert data[:4] == b"lsdf" and struct.unpack_from("<I", data, 6)[0] == 45
    _, _, length = struct.unpack_from("<HHQ", data, 12)
    layers = []
    for tag, _, layer in chunks(data, 24, 24 + length):
        if tag != 2000:
            continue
        filters = []
        for ftag, _, body in chunks(layer, 0, len(layer)):
            if ftag != 2001:
                continue
            f = {"w": None, "b": 0.0, "mean": 0.0, "var": 1.0, "scale": 1.0, "shift": 0.0}
            names = {1007: "b", 1101: "mean", 1102: "var", 1103: "scale", 1104: "shift"}
            for vtag, _, value in chunks(body, 0, len(body)):
                if vtag == 1006:
                    f["w"] = np.frombuffer(value, dtype="<f4").astype(np.float64)
                elif vtag in names:
                    f[names[vtag]] = struct.unpack("<f", value)[0]
            filters.append(f)
        layers.append(filters)
    return layers


def prepare(layers):
    """Per layer: weights [filters, channels, 3, 3], bias, batch-norm factor and offset, kind."""
    prepared = []
    for index, filters in enumerate(layers):
        count = len(filters)
        channels = len(filters[0]["w"]) // 9
        w = np.stack([f["w"].reshape(channels, 3, 3) for f in filters])
        b = np.array([f["b"] for f in filters])
        hidden = 0 < index < len(layers) - 1
        if hidden:
            s = np.array([1 / np.sqrt(f["var"]) if f["var"] > 0 else 1.0 for f in filters])
            factor = s * np.array([f["scale"] for f in filters])
            offset = np.array([f["shift"] - f["mean"] * fa for f, fa in zip(filters, factor)])
        else:
            factor, offset = np.ones(count), np.zeros(count)
        prepared.append((w, b, factor, offset, index < len(layers) - 1))
    return prepared


def forward(prepared, tile):
    """tile: [rows, columns]; zero padding of 1 on every layer."""
    x = tile[None, :, :]
    rows, cols = tile.shape
    for w, b, factor, offset, relu in prepared:
        padded = np.pad(x, ((0, 0), (1, 1), (1, 1)))
        # Columns of the nine shifted copies of every channel: [channels x 9, pixels].
        taps = np.stack([padded[:, i:i + rows, j:j + cols] for i in range(3) for j in range(3)], axis=1)
        v = w.reshape(w.shape[0], -1) @ taps.reshape(-1, rows * cols)
        v = (v + b[:, None]) * factor[:, None] + offset[:, None]
        x = (np.maximum(v, 0) if relu else v).reshape(-1, rows, cols)
    return x[0]


def denoise(prepared, luma):
    """Tiles in the walk's order, each writing from its fourth column and row on (from the image's
    edge for the first ones) up to the image's last two columns and rows; later tiles overwrite."""
    height, width = luma.shape
    out = luma.copy()
    values = luma.astype(np.float32) * np.float32(0.003921569)
    for tx in range((width + 25) // 26):
        for ty in range((height + 25) // 26):
            left, top = tx * 26, ty * 26
            tile = np.zeros((30, 30))
            part = values[top:top + 30, left:left + 30]
            tile[:part.shape[0], :part.shape[1]] = part
            result = forward(prepared, tile)
            x0, y0 = left + (3 if left else 0), top + (3 if top else 0)
            x1, y1 = min(left + 30, width - 2), min(top + 30, height - 2)
            if x1 <= x0 or y1 <= y0:
                continue
            v = (tile - result)[y0 - top:y1 - top, x0 - left:x1 - left] * 255 + 0.5
            out[y0:y1, x0:x1] = np.clip(np.floor(v), 0, 255).astype(np.uint8)
    return out


def read_pgm(path):
    data = open(path, "rb").read()
    header = data.split(b"\n", 3)
    width, height = map(int, header[1].split())
    return np.frombuffer(header[3], dtype=np.uint8)[:width * height].reshape(height, width)


def main():
    prepared = prepare(read_model(sys.argv[1]))
    luma = read_pgm(sys.argv[2])
    start = time.perf_counter()
    out = denoise(prepared, luma)
    seconds = time.perf_counter() - start
    if len(sys.argv) > 3:
        print(int(np.abs(out.astype(int) - read_pgm(sys.argv[3]).astype(int)).max()))
    else:
        print("%.3f" % (seconds * 1e6 / luma.size))


main()
