#!/usr/bin/env python3
"""Writes WordTemplate.inc: the streams of the empty Word 97-2003 document the .doc writer starts from.

Every structure is built here from the published layout of the Word binary format and of property sets:
the FIB and its fc/lcb pairs, a style sheet of seven styles, one section, a one-piece CLX, the font table
and a 500-byte document property block, plus the CompObj and the two summary-information streams.
Run it from anywhere: python3 docconvert/word97/MakeWordTemplate.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def word_document():
    fib = bytearray(3620)
    struct.pack_into("<HHHHHHH", fib, 0, 0xA5EC, 0x00C1, 0, 0x0409, 0, 0x12F8, 0x00BF)
    struct.pack_into("<H", fib, 32, 14)
    struct.pack_into("<H", fib, 62, 22)
    struct.pack_into("<I", fib, 64, 3620)  # cbMac
    struct.pack_into("<I", fib, 64 + 12, 1)  # ccpText
    struct.pack_into("<H", fib, 152, 108)
    pairs = {1: (0, 468), 6: (468, 20), 12: (540, 12), 13: (552, 12), 24: (564, 0), 33: (576, 21),
             15: (597, 430), 31: (1027, 500), 93: (564, 12), 94: (1638, 48)}
    for index, (fc, lcb) in pairs.items():
        struct.pack_into("<II", fib, 154 + 8 * index, fc, lcb)
    struct.pack_into("<HHH", fib, 154 + 8 * 108, 2, 0x00D9, 0)
    return bytes(fib)


def style(name, stk, base, sti, paragraph):
    # STD base (10 bytes): sti and flags, stk and istdBase, cupx and istdNext, bchUpe, grfstd.
    cupx = 2 if paragraph else 1
    std = u16(sti) + u16(stk | (base << 4)) + u16(cupx | (0 << 4)) + u16(0) + u16(0)
    std += u16(len(name)) + name.encode("utf-16-le") + u16(0)
    if len(std) % 2:
        std += b"\0"
    if paragraph:
        std += u16(2) + u16(0)  # paragraph UPX: the istd alone
    std += u16(0)  # character UPX: no properties
    if len(std) % 2:
        std += b"\0"
    return u16(len(std)) + std


def style_sheet():
    styles = [style("Default", 1, 0xFFF, 0, True), style("Absatz-Standardschriftart", 2, 0xFFF, 65, False),
              style("Heading", 1, 0, 0xFFE, True), style("Text body", 1, 0, 0xFFE, True),
              style("List", 1, 3, 0xFFE, True), style("Caption", 1, 0, 0xFFE, True),
              style("Index", 1, 0, 0xFFE, True)]
    body = b"".join(styles)
    stshi = u16(7) + u16(10) + u16(1) + u16(0x5B) + u16(15) + u16(0) + u16(0) + u16(1) + u16(2)
    # The STSHI is padded so that the sheet fills its 468 bytes.
    stshi += b"\0" * (468 - 2 - len(stshi) - len(body))
    sheet = u16(len(stshi)) + stshi + body
    assert len(sheet) == 468, len(sheet)
    return sheet


def font(name, flags, charset):
    ffn = bytes([flags]) + u16(400) + bytes([charset, 0]) + b"\0" * 10 + b"\0" * 24 + name.encode("utf-16-le") + u16(0)
    return bytes([len(ffn)]) + ffn


def table_stream():
    t = bytearray(1685)
    t[0:468] = style_sheet()
    t[468:488] = u32(0) + u32(1) + u16(0) + u32(0xFFFFFFFF) + u16(0) + u32(0xFFFFFFFF)
    t[576:597] = bytes([2]) + u32(16) + u32(0) + u32(1) + u16(0) + u32(3620) + u16(0)
    fonts = [("Times New Roman", 0x16, 0), ("Symbol", 0x16, 2), ("Arial", 0x26, 0), ("Lucida Sans Unicode", 0x26, 0),
             ("Tahoma", 0x26, 0), ("MS Mincho", 0x16, 128), ("Tahoma", 0x26, 0)]
    sttbf = u16(len(fonts)) + u16(0) + b"".join(font(*f) for f in fonts)
    assert len(sttbf) == 430, len(sttbf)
    t[597:1027] = sttbf
    dop = bytearray(500)
    struct.pack_into("<H", dop, 10, 720)  # dxaTab: default tab stops every half inch
    t[1027:1527] = dop
    return bytes(t)


def comp_obj():
    clsid = bytes.fromhex("0609020000000000C000000000000046")
    def text(s):
        return u32(len(s) + 1) + s.encode("ascii") + b"\0"
    data = bytes.fromhex("0100FEFF030A0000FFFFFFFF") + clsid + text("Microsoft Word-Dokument") + text("MSWordDoc")
    data += text("Word.Document.8") + bytes.fromhex("F439B271") + u32(0) * 3
    assert len(data) == 106, len(data)
    return data


def property_set(sections, size):
    header = u16(0xFFFE) + u16(0) + u32(0x00020006) + b"\0" * 16 + u32(len(sections))
    offset = len(header) + 20 * len(sections)
    table, bodies = b"", b""
    for fmtid, props in sections:
        table += fmtid + u32(offset + len(bodies))
        entries, values = b"", b""
        start = 8 + 8 * len(props)
        for pid, value in props:
            entries += u32(pid) + u32(start + len(values))
            values += value
        section = u32(8 + len(entries) + len(values)) + u32(len(props)) + entries + values
        bodies += section
    data = header + table + bodies
    assert len(data) <= size, len(data)
    return data + b"\0" * (size - len(data))


def lpstr(raw):
    raw += b"\0" * (-len(raw) % 4)
    return u32(30) + u32(len(raw)) + raw


def summary():
    fmtid = bytes.fromhex("E0859FF2F94F6810AB9108002B27B3D9")
    filetime = lambda t: u32(64) + struct.pack("<Q", t)
    props = [(1, u32(2) + u16(65001) + u16(0)), (4, lpstr(b"\0" * 12)), (9, lpstr(b"0\0")),
             (10, filetime(0)), (11, filetime(0)), (12, filetime(0x01D2000000000000)),
             (13, filetime(0x01D2000000000000)), (18, lpstr(b"FENSTREL\0"))]
    return property_set([(fmtid, props)], 236)


def document_summary():
    first = bytes.fromhex("02D5CDD59C2E1B10939708002B2CF9AE")
    user = bytes.fromhex("05D5CDD59C2E1B10939708002B2CF9AE")
    codepage = (1, u32(2) + u16(65001) + u16(0))
    return property_set([(first, [codepage, (15, lpstr(b"\0"))]), (user, [codepage])], 152)


def main():
    streams = [("kTemplateCompObj", comp_obj()), ("kTemplateSummary", summary()),
               ("kTemplateDocumentSummary", document_summary()), ("kTemplateWordDocument", word_document()),
               ("kTemplateTable", table_stream())]
    lines = ["// Written by MakeWordTemplate.py: the streams of the empty Word 97-2003 document. Do not edit.", ""]
    for name, data in streams:
        lines.append("const uint8_t %s[%d] = {" % (name, len(data)))
        for i in range(0, len(data), 24):
            lines.append("    " + ", ".join("0x%02X" % b for b in data[i:i + 24]) + ",")
        lines.append("};")
        lines.append("")
    with open(os.path.join(HERE, "WordTemplate.inc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
