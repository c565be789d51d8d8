#!/usr/bin/env python3
"""Writes the self-installer's install-data file and the digests the executable embeds.

Usage: MakeInstallData.py TABLE_SOURCE SOURCE_FOLDER DATA_FILE DIGEST_FILE RC_FILE

The rows come from the table in TABLE_SOURCE (setup/InstallData.cpp), in order. A row whose file
exists in SOURCE_FOLDER (as <folder>/<name>, or <name> for the install folder's rows) is carried; the
others get size 0. DATA_FILE receives the contents, one 32-bit little-endian size per row and the sum of
all content bytes modulo 2^32; DIGEST_FILE one record per row (32-bit size, SHA-256), and RC_FILE the
resource script line that embeds it as RCDATA "INSTALLDIGESTS".
"""
import hashlib
import os
import re
import struct
import sys


def read_rows(table_source):
    text = open(table_source, encoding="utf-8").read()
    body = text[text.index("kInstallFileTable[kInstallFileCount] = {"):]
    body = body[:body.index("};")]
    rows = []
    for folder, name in re.findall(r'\{(nullptr|L"[^"]*"), L"([^"]+)"\}', body):
        rows.append((None if folder == "nullptr" else folder[2:-1], name))
    return rows


def main(table_source, source_folder, data_file, digest_file, rc_file):
    rows = read_rows(table_source)
    if len(rows) != 103:
        sys.exit("MakeInstallData.py: %d rows in %s, 103 expected" % (len(rows), table_source))
    sizes, records, check = [], [], 0
    with open(data_file + ".part", "wb") as out:
        for folder, name in rows:
            path = os.path.join(source_folder, folder, name) if folder else os.path.join(source_folder, name)
            content = open(path, "rb").read() if os.path.isfile(path) else b""
            out.write(content)
            check = (check + sum(content)) & 0xFFFFFFFF
            sizes.append(len(content))
            records.append(struct.pack("<I", len(content)) + hashlib.sha256(content).digest())
        out.write(struct.pack("<%dI" % len(sizes), *sizes))
        out.write(struct.pack("<I", check))
    os.replace(data_file + ".part", data_file)
    with open(digest_file, "wb") as out:
        out.write(b"".join(records))
    with open(rc_file, "w") as out:
        out.write('INSTALLDIGESTS RCDATA "%s"\n' % digest_file.replace("\\", "/"))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
