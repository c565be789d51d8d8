#!/usr/bin/env python3
"""Writes the archive tools' and zlib binding's fixtures into codecs/tests/data (run once; committed).

inflate-3m.zlib      zlib.compress of 3,000,000 patterned bytes (the test rebuilds the pattern)
inflate-badsum.zlib  a small stream whose stored Adler-32 is wrong
unsafe-*.zip         one entry each whose name escapes the target folder, beside a harmless one
names.zip            plain entries in folders, for listing and extraction
oem-name.zip         one entry named in code page 437 ("f\\x81r.txt") without the UTF-8 flag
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
