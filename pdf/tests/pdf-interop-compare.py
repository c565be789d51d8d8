#!/usr/bin/python3
# Compares what PdfInterop.ListsFilesForPeers wrote for one file with pdfinfo's pages and boxes and with
# qpdf's objects (JSON version 2).
#   pdf-interop-compare.py pages OURS.json PDFINFO.txt QPDF.json [owner|user]
#   pdf-interop-compare.py refused OURS.json "message"
import json
import re
import sys


def fail(text):
    print("  " + text)
    sys.exit(1)


def load_ours(path):
    with open(path, "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def error_text(ours):
    return bytes.fromhex(ours["error"]).decode("utf-8")


def normalise(box):
    l, b, r, t = box
    return [min(l, r), min(b, t), max(l, r), max(b, t)]


def intersect(a, b):
    return [max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])]


def compare_pages(ours, info_path):
    info = open(info_path, encoding="utf-8", errors="replace").read()
    m = re.search(r"^Pages:\s+(\d+)", info, re.M)
    if not m:
        fail("pdfinfo gave no page count")
    if len(ours["pages"]) != int(m.group(1)):
        fail("pages %d, pdfinfo %s" % (len(ours["pages"]), m.group(1)))
    for i, page in enumerate(ours["pages"], 1):
        rot = re.search(r"^Page\s+%d rot:\s+(-?\d+)" % i, info, re.M)
        if rot and int(rot.group(1)) % 360 != page["Rotate"] % 360:
            fail("page %d rotation %d, pdfinfo %s" % (i, page["Rotate"], rot.group(1)))
        media = normalise(page["MediaBox"])
        crop = intersect(normalise(page["CropBox"]), media) if page["CropBox"] else media
        expected = {"MediaBox": media, "CropBox": crop}
        for name in ("BleedBox", "TrimBox", "ArtBox"):
            expected[name] = intersect(normalise(page[name]), crop) if page[name] else crop
        for name, box in expected.items():
            m = re.search(r"^Page\s+%d %s:\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)" % (i, name), info, re.M)
            if not m:
                fail("pdfinfo gave no %s for page %d" % (name, i))
            theirs = [float(v) for v in m.groups()]
            if any(abs(a - b) > 0.01 for a, b in zip(box, theirs)):
                fail("page %d %s %s, pdfinfo %s" % (i, name, box, theirs))


def same(mine, theirs, where):
    """mine: our JSON form; theirs: qpdf's JSON version 2 form."""
    if isinstance(theirs, bool) or theirs is None:
        if mine != theirs:
            fail("%s: %r, qpdf %r" % (where, mine, theirs))
        return
    if isinstance(theirs, (int, float)):
        if not isinstance(mine, (int, float)) or isinstance(mine, bool) or abs(mine - theirs) > 1e-4 * max(1, abs(theirs)):
            fail("%s: %r, qpdf %r" % (where, mine, theirs))
        return
    if isinstance(theirs, list):
        if not isinstance(mine, list) or len(mine) != len(theirs):
            fail("%s: %r, qpdf %r" % (where, mine, theirs))
        for k, (a, b) in enumerate(zip(mine, theirs)):
            same(a, b, "%s[%d]" % (where, k))
        return
    if isinstance(theirs, dict):
        if "stream" in theirs:
            if not isinstance(mine, dict) or "stream" not in mine:
                fail("%s: not a stream" % where)
            same(mine["stream"], theirs["stream"]["dict"], where + ".dict")
            return
        if not isinstance(mine, dict) or "d" not in mine:
            fail("%s: %r, qpdf a dictionary" % (where, mine))
        keys = {("/" + bytes.fromhex(k).decode("latin-1")): v for k, v in mine["d"].items()}
        # qpdf leaves out keys whose value is null.
        keys = {k: v for k, v in keys.items() if v is not None}
        if set(keys) != set(theirs):
            fail("%s: keys %s, qpdf %s" % (where, sorted(keys), sorted(theirs)))
        for k in theirs:
            same(keys[k], theirs[k], where + k)
        return
    # Strings: names "/...", references "N G R", strings "u:..." and "b:...".
    if re.fullmatch(r"\d+ \d+ R", theirs):
        n, g, _ = theirs.split()
        if mine != {"r": [int(n), int(g)]}:
            fail("%s: %r, qpdf %s" % (where, mine, theirs))
    elif theirs.startswith("/"):
        if not isinstance(mine, dict) or "n" not in mine:
            fail("%s: %r, qpdf name %s" % (where, mine, theirs))
        name = bytes.fromhex(mine["n"]).decode("latin-1")
        if re.sub(r"#([0-9a-fA-F]{2})", lambda m: chr(int(m.group(1), 16)), theirs[1:]) != name:
            fail("%s: name %r, qpdf %s" % (where, name, theirs))
    elif theirs.startswith("b:"):
        if not isinstance(mine, dict) or mine.get("s", "").lower() != theirs[2:].lower():
            fail("%s: %r, qpdf %s" % (where, mine, theirs))
    elif theirs.startswith("u:"):
        if not isinstance(mine, dict) or "s" not in mine:
            fail("%s: %r, qpdf string %s" % (where, mine, theirs))
        raw = bytes.fromhex(mine["s"])
        text = theirs[2:]
        candidates = []
        if raw[:2] == b"\xfe\xff":
            candidates.append(raw[2:].decode("utf-16-be", errors="replace"))
        elif raw[:3] == b"\xef\xbb\xbf":
            candidates.append(raw[3:].decode("utf-8", errors="replace"))
        else:
            candidates.append(raw.decode("latin-1"))
        # PDFDocEncoding differs from Latin-1 in a few places: compare ASCII texts exactly only.
        if all(ord(c) < 128 for c in text) and text not in candidates:
            fail("%s: %r, qpdf %s" % (where, candidates, theirs))
    else:
        fail("%s: qpdf value %r not understood" % (where, theirs))


def compare_objects(ours, qpdf_path):
    with open(qpdf_path, encoding="utf-8") as f:
        data = json.load(f)
    objects = data["qpdf"][1]
    compared = 0
    for key, value in objects.items():
        m = re.fullmatch(r"obj:(\d+) (\d+) R", key)
        if not m or int(m.group(2)) != 0 or int(m.group(1)) > 60:
            continue
        number = m.group(1)
        theirs = value.get("value", value) if "stream" not in value else value
        if number not in ours["objects"]:
            if theirs is None:
                continue
            fail("object %s missing; qpdf has it" % number)
        if "stream" in value and value["stream"]["dict"].get("/Type") == "/XRef":
            continue  # a cross-reference stream's dictionary differs between writers' views
        same(ours["objects"][number], theirs, "object " + number)
        compared += 1
    if compared == 0:
        fail("no objects compared")


def main():
    mode = sys.argv[1]
    ours = load_ours(sys.argv[2])
    if mode == "refused":
        if ours["result"] != 2 or error_text(ours) != sys.argv[3]:
            fail("result %d %r, expected refusal %r" % (ours["result"], error_text(ours), sys.argv[3]))
        return
    if ours["result"] != 0:
        fail("result %d %r" % (ours["result"], error_text(ours)))
    if len(sys.argv) > 5 and ours["owner"] != (sys.argv[5] == "owner"):
        fail("owner flag %r with the %s password" % (ours["owner"], sys.argv[5]))
    compare_pages(ours, sys.argv[3])
    compare_objects(ours, sys.argv[4])


main()
