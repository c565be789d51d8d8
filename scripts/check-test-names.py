#!/usr/bin/env python3
"""Fails when two test files of one test program define the same file-level name.

Test programs are compiled in unity batches (several test files as one unit), so a helper, constant or
fixture that two files of one program both define at file level (in an unnamed namespace or static)
collides as soon as the two land in one batch, which depends on which files exist. This finds such names
before the compiler does: it reads the declarations that start at column 0 of each tests/*.cpp file.
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED_FOLDERS = {"build", ".git"}

DECLARATIONS = [
    # struct, class, union and enum definitions
    re.compile(r"^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)\b(?!;)"),
    # type aliases
    re.compile(r"^using\s+(\w+)\s*="),
    # constants (arrays too)
    re.compile(r"^(?:static\s+|inline\s+)*(?:constexpr|const)\b[^=(;]*?\b(\w+)\s*(?:\[[^\]]*\])*\s*(?:=|\{)"),
    # functions
    re.compile(r"^(?:static\s+|inline\s+|constexpr\s+)*(?!TEST|return|namespace|using|typedef|else|if|for|while)"
               r"[\w:<>,\*&\s]+?[\s\*&](\w+)\s*\("),
    # variables
    re.compile(r"^(?:static\s+)?(?:std::)?[\w:<>]+\s+(\w+)\s*(?:=|;|\{)"),
]


def test_programs(root):
    """Maps each test program to its test files: a top folder's tests (its concerns' tests included), or a
    tests folder with a CMakeLists.txt of its own."""
    programs = collections.defaultdict(list)
    for folder, children, files in os.walk(root):
        children[:] = [c for c in children if c not in SKIPPED_FOLDERS]
        if os.path.basename(folder) != "tests":
            continue
        relative = os.path.relpath(folder, root)
        program = relative if os.path.exists(os.path.join(folder, "CMakeLists.txt")) else relative.split(os.sep)[0]
        programs[program] += [os.path.join(folder, f) for f in files if f.endswith(".cpp")]
    return programs


# An enum that is not scoped puts its enumerators at file level too.
UNSCOPED_ENUM = re.compile(r"^enum(?!\s+class)[^;{]*\{")
ENUMERATOR = re.compile(r"^\s+(\w+)\s*[=,\n]")


def file_level_names(path):
    names = set()
    in_enum = False
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            if in_enum:
                in_enum = not line.startswith("}")
                match = ENUMERATOR.match(line)
                if in_enum and match:
                    names.add(match.group(1))
                continue
            if UNSCOPED_ENUM.match(line):
                in_enum = "}" not in line
            if not line or line[0] in " \t#/{}\n" or line.startswith(("namespace", "extern")):
                continue
            for declaration in DECLARATIONS:
                match = declaration.match(line)
                if match:
                    name = match.group(1)
                    if name not in ("operator", "main") and not name.startswith("TEST"):
                        names.add(name)
                    break
    return names


def main():
    clashes = []
    for program, files in sorted(test_programs(ROOT).items()):
        owners = collections.defaultdict(list)
        for path in sorted(files):
            for name in file_level_names(path):
                owners[name].append(os.path.relpath(path, ROOT))
        clashes += [(program, name, paths) for name, paths in sorted(owners.items()) if len(paths) > 1]
    if clashes:
        print("check-test-names: file-level names defined by more than one test file of a program "
              "(they collide in a unity batch; give each file's its own name):", file=sys.stderr)
        for program, name, paths in clashes:
            print(f"  {program}: {name} in {', '.join(paths)}", file=sys.stderr)
        return 1
    print("check-test-names: every test program's file-level names are its files' own", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
