#!/usr/bin/env python3
"""Writes the archive tools' and zlib binding's fixtures into codecs/tests/data (run once; committed).

inflate-3m.zlib      zlib.compress of 3,000,000 patterned bytes (the test rebuilds the pattern)
inflate-badsum.zlib  a small stream whose stored Adler-32 is wrong
unsafe-*.zip         one entry each whose name escapes the target folder, beside a harmless one
names.zip            plain entries in folders, for listing and extraction
oem-name.zip         one entry named in code page 437 ("f\\x81r.txt") without the UTF-8 flag
link-*.zip           a symbolic-link (Unix) or reparse-point (Windows) entry beside a harmless one
crc-bad.zip          a good entry, then one whose stored CRC-32 is wrong
"""
import io
import os
import sys
import zipfile
import zlib

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data")


def pattern(n):
    # Bytes the test makes the same way: (i * 7 + i // 1000) & 0xFF.
    return bytes(((i * 7 + i // 1000) & 0xFF) for i in range(n))


with open(os.path.join(out, "inflate-3m.zlib"), "wb") as f:
    f.write(zlib.compress(pattern(3000000), 9))
good = zlib.compress(b"Quorvel checksum test " * 20)
with open(os.path.join(out, "inflate-badsum.zlib"), "wb") as f:
    f.write(good[:-4] + bytes(b ^ 0x5A for b in good[-4:]))

unsafe = {"unsafe-parent.zip": "../escaped.txt", "unsafe-root.zip": "/escaped.txt",
          "unsafe-drive.zip": "C:\\escaped.txt", "unsafe-unc.zip": "\\\\host\\share\\escaped.txt",
          "unsafe-inner.zip": "sub/../../escaped.txt"}
for name, entry in unsafe.items():
    with zipfile.ZipFile(os.path.join(out, name), "w") as z:
        z.writestr("harmless.txt", b"harmless")
        # zipfile cleans names given as text; a ZipInfo keeps them as written.
        info = zipfile.ZipInfo("placeholder")
        info.filename = entry
        info.orig_filename = entry
        z.writestr(info, b"escaped")

with zipfile.ZipFile(os.path.join(out, "names.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("top.txt", b"top level\n")
    z.writestr("folder/inner.txt", b"inner file\n" * 100)
    z.writestr("folder/deeper/a-b[1].txt", b"bracketed\n")

# zipfile stores non-ASCII names as UTF-8; an ASCII name of the same length is patched in both headers.
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w") as z:
    z.writestr("fXr.txt", b"old tool\n")
with open(os.path.join(out, "oem-name.zip"), "wb") as f:
    f.write(buffer.getvalue().replace(b"fXr.txt", b"f\x81r.txt"))

# Link entries beside a harmless one: a Unix symbolic link (made by Unix, S_IFLNK in the external
# attributes' high half, the link's target as data) and an entry with Windows' reparse-point attribute.
# crc-bad.zip: a good entry, then one whose stored CRC-32 is wrong (extractors fail on it).
def fixed(name, system=0, external=0):
    info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
    info.create_system = system
    info.external_attr = external
    return info


with zipfile.ZipFile(os.path.join(out, "link-unix.zip"), "w") as z:
    z.writestr(fixed("harmless.txt", 3, (0o100644 << 16)), b"harmless")
    z.writestr(fixed("link", 3, (0o120777 << 16)), b"../../outside.txt")
with zipfile.ZipFile(os.path.join(out, "link-reparse.zip"), "w") as z:
    z.writestr(fixed("harmless.txt"), b"harmless")
    z.writestr(fixed("reparse", 0, 0x400), b"target")
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, "w") as z:
    z.writestr(fixed("good.txt"), b"good entry\n")
    z.writestr(fixed("bad.txt"), b"damaged entry\n")
data = bytearray(buffer.getvalue())
crc = zlib.crc32(b"damaged entry\n").to_bytes(4, "little")
at = data.find(crc)
while at >= 0:  # in the local header and in the central directory
    data[at] ^= 0xFF
    at = data.find(crc, at + 1)
with open(os.path.join(out, "crc-bad.zip"), "wb") as f:
    f.write(bytes(data))
