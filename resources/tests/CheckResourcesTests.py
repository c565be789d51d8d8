#!/usr/bin/env python3
"""The resource check over small source trees: what it finds, what it names when a number is missing,
and the table rows it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "CheckResources.py")

TABLE = """bar-height 30
2032    bar     -       new-document   New
357     png     24x24   help-button    help
433     cursor  32@7,5  open-hand      open hand
300     icon    8,16    arrow          skin arrow
362     bitmap  2x20    separator      caption separator
"""

SOURCES = {
    "ui/bars/Declarations.cpp": 'const ToolBarItemDecl g_home[] = {\n'
                                '        {2005, -2032, L"New", L"Create a new project", S, 0},\n};\n',
    "ui/bars/Bar.cpp": "void F()\n{\n    m_helpImage.LoadById(357);\n}\n",
    "editor/Cursors.cpp": "void G()\n{\n    SetResourceCursor(433);\n    DrawSkinIcon(dc, kIconArrow, x, y, 8);\n}\n",
    "ui/skin/Skin.h": "enum : int {\n    kIconArrow = 300,\n};\n",
    "ui/skin/Caption.cpp": "constexpr int kSeparatorImage = 362;\nHBITMAP b = static_cast<HBITMAP>(\n"
                           "        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kSeparatorImage),\n"
                           "                   IMAGE_BITMAP, 0, 0, 0));\n",
    # Tests load their own resources: never checked.
    "ui/bars/tests/BarTests.cpp": "LoadById(9101);\n",
}


class CheckResources(unittest.TestCase):
    def run_check(self, table, extra=None):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**SOURCES, **(extra or {})}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            table_path = os.path.join(root, "Resources.txt")
            with open(table_path, "w", encoding="utf-8") as f:
                f.write(table)
            stamp = os.path.join(root, "stamp")
            result = subprocess.run([sys.executable, "-B", CHECK, table_path, root, stamp], capture_output=True,
                                    text=True)
            return result, os.path.exists(stamp)

    def test_every_number_present_passes_and_writes_the_stamp(self):
        result, stamped = self.run_check(TABLE)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stamped)

    def test_a_missing_number_fails_naming_it_and_its_declaration(self):
        cases = [
            ("2032", "ui/bars/Declarations.cpp:2:", '{2005, -2032, L"New"'),
            ("357", "ui/bars/Bar.cpp:3:", "m_helpImage.LoadById(357);"),
            ("433", "editor/Cursors.cpp:3:", "SetResourceCursor(433);"),
            ("300", "editor/Cursors.cpp:4:", "DrawSkinIcon(dc, kIconArrow"),
            ("362", "ui/skin/Caption.cpp:3:", "MAKEINTRESOURCEW(kSeparatorImage)"),
        ]
        for number, place, declaration in cases:
            with self.subTest(number=number):
                table = "\n".join(line for line in TABLE.splitlines() if not line.startswith(number + " "))
                result, stamped = self.run_check(table)
                self.assertNotEqual(result.returncode, 0)
                self.assertFalse(stamped)
                self.assertIn(place, result.stderr)
                self.assertIn(f"resource {number} ", result.stderr)
                self.assertIn(declaration, result.stderr)

    def test_a_number_of_the_wrong_kind_is_missing(self):
        # A cursor is asked for, but 357 is only a PNG.
        result, _ = self.run_check(TABLE, {"tools/Wand.cpp": "SetResourceCursor(357);\n"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("resource 357 (CURSOR)", result.stderr)

    def test_bad_table_rows_are_refused(self):
        for row in ["999 picture - x", "999 cursor 32 x", "12a png 4x4 x", "357 png 24x24 again"]:
            with self.subTest(row=row):
                result, stamped = self.run_check(TABLE + row + "\n")
                self.assertNotEqual(result.returncode, 0)
                self.assertFalse(stamped)


if __name__ == "__main__":
    unittest.main()
