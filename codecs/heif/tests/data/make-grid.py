# Builds grid.heic: a 2 x 1 grid of output size 120 x 48 over the two coded tiles of two.heic (64 x 64
# each), so that the second tile is cut to 56 columns and both to 48 rows.
import struct

d = open('two.heic', 'rb').read()


def boxes(a, b):
    while a < b:
        size, kind = struct.unpack('>I4s', d[a:a + 8])
        yield a, size, kind
        a += size


top = {k: (a, s) for a, s, k in boxes(0, len(d))}
ma, ms = top[b'meta']
meta = {k: (a, s) for a, s, k in boxes(ma + 12, ma + ms)}
pa, ps = meta[b'iprp']
prp = {k: (a, s) for a, s, k in boxes(pa + 8, pa + ps)}
ca, cs = prp[b'ipco']
props = [d[a:a + s] for a, s, k in boxes(ca + 8, ca + cs)]
# ipma: the properties of each item
ia, _ = prp[b'ipma']
version, flags = d[ia + 8], int.from_bytes(d[ia + 9:ia + 12], 'big')
count = struct.unpack('>I', d[ia + 12:ia + 16])[0]
p, assoc = ia + 16, {}
for _ in range(count):
    idb = 2 if version == 0 else 4
    item, n = int.from_bytes(d[p:p + idb], 'big'), d[p + idb]
    p += idb + 1
    w = 2 if flags & 1 else 1
    assoc[item] = [int.from_bytes(d[p + i * w:p + i * w + w], 'big') & (0x7FFF if w == 2 else 0x7F) for i in range(n)]
    p += n * w
# iloc (version 1, as heif-enc writes it): the data of each item stored in the file
la, ls = meta[b'iloc']
il = d[la:la + ls]
v = il[8]
osz, lsz, bsz = il[12] >> 4, il[12] & 15, il[13] >> 4
q = 14
n = struct.unpack('>H', il[q:q + 2])[0]
q += 2
data = {}
for _ in range(n):
    item = struct.unpack('>H', il[q:q + 2])[0]
    q += 2
    method = 0
    if v in (1, 2):
        method = struct.unpack('>H', il[q:q + 2])[0] & 15
        q += 2
    q += 2
    base = int.from_bytes(il[q:q + bsz], 'big')
    q += bsz
    extents = struct.unpack('>H', il[q:q + 2])[0]
    q += 2
    chunks = b''
    for _ in range(extents):
        off = int.from_bytes(il[q:q + osz], 'big')
        length = int.from_bytes(il[q + osz:q + osz + lsz], 'big')
        q += osz + lsz
        chunks += d[base + off:base + off + length]
    if method == 0:
        data[item] = chunks


def box(kind, payload):
    return struct.pack('>I4s', len(payload) + 8, kind) + payload


def full(kind, version, payload, flags=0):
    return box(kind, bytes([version, 0, 0, flags]) + payload)


def config_of(item):
    return next(props[i - 1] for i in assoc[item] if props[i - 1][4:8] == b'hvcC')


tiles = sorted(data)  # the two coded tiles
ipco = [config_of(tiles[0]), config_of(tiles[1]), full(b'ispe', 0, struct.pack('>II', 64, 64)),
        full(b'ispe', 0, struct.pack('>II', 120, 48))]
descriptor = bytes([0, 0, 0, 1]) + struct.pack('>HH', 120, 48)
# The tiles are hidden: only the grid is an image of the file.
infe = b''.join(full(b'infe', 2, struct.pack('>HH', i, 0) + t + b'\0', hidden)
                for i, t, hidden in ((1, b'grid', 0), (2, b'hvc1', 1), (3, b'hvc1', 1)))
ipma = full(b'ipma', 0, struct.pack('>I', 3) + struct.pack('>HBB', 1, 1, 4) +
            struct.pack('>HBBB', 2, 2, 0x80 | 1, 3) + struct.pack('>HBBB', 3, 2, 0x80 | 2, 3))


def build(mdat_at):
    iloc = struct.pack('>BBH', 0x44, 0x40, 3)
    iloc += struct.pack('>HHHIHII', 1, 1, 0, 0, 1, 0, len(descriptor))
    iloc += struct.pack('>HHHIHII', 2, 0, 0, 0, 1, mdat_at, len(data[tiles[0]]))
    iloc += struct.pack('>HHHIHII', 3, 0, 0, 0, 1, mdat_at + len(data[tiles[0]]), len(data[tiles[1]]))
    children = full(b'hdlr', 0, b'\0\0\0\0pict' + b'\0' * 13) + full(b'pitm', 0, struct.pack('>H', 1))
    children += full(b'iinf', 0, struct.pack('>H', 3) + infe) + full(b'iloc', 1, iloc)
    children += box(b'iprp', box(b'ipco', b''.join(ipco)) + ipma)
    children += full(b'iref', 0, box(b'dimg', struct.pack('>HHHH', 1, 2, 2, 3))) + box(b'idat', descriptor)
    return full(b'meta', 0, children)


ftyp = box(b'ftyp', b'heic' + b'\0\0\0\0' + b'mif1heic')
mdat_at = len(ftyp) + len(build(0)) + 8
open('grid.heic', 'wb').write(ftyp + build(mdat_at) + box(b'mdat', data[tiles[0]] + data[tiles[1]]))
