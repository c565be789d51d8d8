#!/usr/bin/env python3
"""Reads a project file (.qvl) from the tagged-chunk layout alone, knowing nothing of the program.

A stream is "lsdf", a 16-bit version (1), a 32-bit stream kind (21) and a 16-bit revision, then one root
chunk (tag 0, container) and "lsdf" again. A chunk is a 16-bit tag, a 16-bit value type and a 64-bit
payload length, then the payload; all little-endian. Containers (type 0) hold chunks. Inside the root:
chunk 1, the document, holding one chunk 2 per project (width 1000, height 1001 as 32-bit integers),
whose chunk 3 are the layers, whose chunk 4 are the elements: a type key (tag 2006, UTF-8 with its zero)
and, for a rectangle, the rectangle record (chunk 6: floats 2002 left, 2003 top, 2004 right, 2005 bottom).

Usage: read-qvl.py FILE            prints one line per element: "<key> <left> <top> <right> <bottom>"
                                   after a first line "project <width> <height>"
"""
import struct
import sys


def chunks(data, start, end):
    at = start
    while at < end:
        if at + 12 > end:
            raise ValueError("chunk header past its container at %d" % at)
        tag, kind, length = struct.unpack_from("<HHQ", data, at)
        payload = at + 12
        if payload + length > end:
            raise ValueError("chunk %d at %d runs past its container" % (tag, at))
        yield tag, kind, payload, payload + length
        at = payload + length


def read(path):
    data = open(path, "rb").read()
    if data[:4] != b"lsdf":
        raise ValueError("no lsdf header")
    version, kind = struct.unpack_from("<HI", data, 4)
    if version != 1 or kind != 21:
        raise ValueError("version %d kind %d" % (version, kind))
    if data[-4:] != b"lsdf":
        raise ValueError("no closing lsdf")
    (root,) = list(chunks(data, 12, len(data) - 4))
    out = []
    for tag, _, start, end in chunks(data, root[2], root[3]):
        if tag != 1:
            continue
        for ptag, _, pstart, pend in chunks(data, start, end):
            if ptag != 2:
                continue
            width = height = None
            elements = []
            for vtag, vkind, vstart, vend in chunks(data, pstart, pend):
                if vtag == 1000:
                    (width,) = struct.unpack_from("<i", data, vstart)
                elif vtag == 1001:
                    (height,) = struct.unpack_from("<i", data, vstart)
                elif vtag == 3:
                    for etag, _, estart, eend in chunks(data, vstart, vend):
                        if etag != 4:
                            continue
                        key, box = None, None
                        for ftag, _, fstart, fend in chunks(data, estart, eend):
                            if ftag == 2006:
                                key = data[fstart:fend].rstrip(b"\0").decode("utf-8")
                            elif ftag == 6:
                                values = {}
                                for rtag, _, rstart, _ in chunks(data, fstart, fend):
                                    (values[rtag],) = struct.unpack_from("<f", data, rstart)
                                box = [values.get(t) for t in (2002, 2003, 2004, 2005)]
                        elements.append((key, box))
            out.append((width, height, elements))
    return out


def main():
    projects = read(sys.argv[1])
    for width, height, elements in projects:
        print("project %d %d" % (width, height))
        for key, box in elements:
            print(key, *(("%.2f" % v) for v in (box or [])))


if __name__ == "__main__":
    main()
