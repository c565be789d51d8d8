#!/usr/bin/env python3
"""Checks that every resource number the program's sources load has a picture in the resource table.

Usage: CheckResources.py TABLE SOURCE_ROOT STAMP

Reads the program's sources (tests, benchmarks and the mutation run left out) for the places that load a
resource by a number written in the code: the command bar's item declarations, LoadById, the cursor,
icon and bitmap loaders, the skin's icons, the menu tables' pictures and RCDATA look-ups. A number that is
a named constant is looked up among the sources' "kName = number" definitions; numbers computed at run
time are not seen. Every number found must be in the table with a kind that holds the resource type the
loader asks for. When one is missing the check prints each with the declaration that needs it and fails;
otherwise it writes the stamp file.
"""

import os
import re
import sys

import ResourceTable

SKIPPED_FOLDERS = {"tests", "build", "bench", "mutation", "testsupport", "resources", ".git"}

# Resource types by the kind of a table row.
KIND_TYPES = {
    "bar": {"RCDATA", "BITMAP"},
    "png": {"RCDATA"},
    "svg": {"RCDATA"},
    "bitmap": {"BITMAP"},
    "icon": {"ICON"},
    "cursor": {"CURSOR"},
    "jpeg": {"PICTURE"},
    "jpegdata": {"RCDATA"},
}

NUMBER = r"(-?\d+|k\w+)"
# (pattern, the resource types that satisfy it); the first group is the number or constant.
LOADERS = [
    # A command-bar declaration: {command, -picture, L"label" or nullptr, ...}.
    (re.compile(r"\{\s*\d+\s*,\s*(-\d+)\s*,\s*(?:L\"|nullptr)"), {"RCDATA"}),
    (re.compile(r"\bLoadById\(\s*" + NUMBER + r"\s*\)"), {"RCDATA", "BITMAP"}),
    (re.compile(r"\bLoadFromResourceId\(\s*" + NUMBER + r"\s*\)"), {"RCDATA", "BITMAP"}),
    (re.compile(r"\bL(?:Resource|Alpha)Bitmap\s+\w+\(\s*" + NUMBER + r"\s*\)"), {"BITMAP"}),
    (re.compile(r"\bSetResourceCursor\(\s*" + NUMBER + r"\s*\)"), {"CURSOR"}),
    (re.compile(r"\bLoadIconResource\(\s*" + NUMBER + r"\s*\)"), {"ICON"}),
    (re.compile(r"\bReloadIconAsDib\(\s*\w+\s*,\s*" + NUMBER + r"\s*\)"), {"ICON"}),
    (re.compile(r"\bSetWindowIcons\(\s*[^,()]+\s*,\s*" + NUMBER + r"\s*\)"), {"ICON"}),
    (re.compile(r"\bSetStaticBitmapResource\(\s*[^,()]+,\s*[^,()]+,\s*" + NUMBER + r"\s*\)"), {"BITMAP"}),
    (re.compile(r"\bDrawSkinIcon\(\s*\w+\s*,\s*" + NUMBER + r"\s*,"), {"ICON"}),
    (re.compile(r"\bPICTURE_ITEM\(\s*\d+\s*,\s*L\"[^\"]*\"\s*,\s*" + NUMBER + r"\s*\)"), {"BITMAP"}),
    (re.compile(r"\bcustomize\.icon\s*=\s*" + NUMBER), {"RCDATA", "BITMAP"}),
    (re.compile(r"\bAddButton\(\s*" + NUMBER + r"\s*,\s*\d+\s*,\s*L\""), {"BITMAP"}),
    (re.compile(r"\bLoadImageW\([^;]*?MAKEINTRESOURCEW\(\s*" + NUMBER + r"\s*\)\s*,\s*IMAGE_ICON"), {"ICON"}),
    (re.compile(r"\bLoadImageW\([^;]*?MAKEINTRESOURCEW\(\s*" + NUMBER + r"\s*\)\s*,\s*IMAGE_BITMAP"), {"BITMAP"}),
    (re.compile(r"\bLoadImageW\([^;]*?MAKEINTRESOURCEW\(\s*" + NUMBER + r"\s*\)\s*,\s*IMAGE_CURSOR"), {"CURSOR"}),
    (re.compile(r"\bLoadCursorW\(\s*(?:GetModuleHandleW\(nullptr\)|ProgramModule\(\))\s*,\s*MAKEINTRESOURCEW\(\s*"
                + NUMBER + r"\s*\)"), {"CURSOR"}),
    (re.compile(r"\bFindResourceW\([^;]*?MAKEINTRESOURCEW\(\s*" + NUMBER + r"\s*\)\s*,\s*MAKEINTRESOURCEW\(10\)"),
     {"RCDATA"}),
]
CONSTANT = re.compile(r"\b(k\w+)\s*=\s*(\d+)\b")


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if s not in SKIPPED_FOLDERS and not s.startswith("build"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(folder, name)


def line_of(text, offset):
    start = text.rfind("\n", 0, offset) + 1
    end = text.find("\n", offset)
    return text.count("\n", 0, offset) + 1, text[start:end if end >= 0 else len(text)].strip()


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: CheckResources.py TABLE SOURCE_ROOT STAMP")
    table_path, root, stamp = sys.argv[1:]
    rows = ResourceTable.read(table_path)
    have = {}
    for row in rows:
        have.setdefault(row.number, set()).update(KIND_TYPES[row.kind])

    texts = {}
    constants = {}
    for path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        texts[path] = text
        for name, value in CONSTANT.findall(text):
            constants.setdefault(name, set()).add(int(value))

    missing = []
    found = 0
    for path, text in texts.items():
        for pattern, wanted in LOADERS:
            for match in pattern.finditer(text):
                token = match.group(1)
                if token.startswith("k"):
                    values = constants.get(token)
                    if not values or len(values) != 1:
                        continue  # unknown or ambiguous constant: not a number the check can follow
                    number = next(iter(values))
                else:
                    number = abs(int(token))
                if number == 0:
                    continue
                found += 1
                if not have.get(str(number), set()) & wanted:
                    line, declaration = line_of(text, match.start())
                    missing.append((number, "/".join(sorted(wanted)), os.path.relpath(path, root), line,
                                    declaration))
    if missing:
        for number, kind, path, line, declaration in sorted(set(missing)):
            print(f"{path}:{line}: resource {number} ({kind}) has no picture in {os.path.basename(table_path)}: "
                  f"{declaration}", file=sys.stderr)
        sys.exit(f"resources: {len(set(missing))} resource number(s) the code loads have no picture")
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(f"{found} loads checked\n")


if __name__ == "__main__":
    try:
        main()
    except ResourceTable.TableError as error:
        sys.exit(f"resources: {error}")
