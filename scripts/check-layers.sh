#!/usr/bin/env bash
# Checks that the libraries stay in their layers: scripts/check-layers.sh [root]
#
# Each top folder named in the root CMakeLists.txt's subsystem list is one library, lowest first. A
# library's source (every file outside a tests folder) may include only its own folder and libraries
# that are both below it in that order and among its declared CMake dependencies (DEPS, followed
# through their own DEPS). A tests folder's files may include what its test program links: the DEPS
# of its quorvel_tests (or, for a tests folder with a CMakeLists.txt of its own, its
# quorvel_test_program), followed the same way, and testsupport/. The testsupport headers a test
# includes are followed too, since several of them are header-only fixtures of higher libraries.
# testsupport's own sources may include only what quorvel_testsupport links.
#
# Prints one line per offending include (file:line: the include and the reason) and exits 1 when
# there is any, 0 otherwise.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

root = sys.argv[1]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


# The build order: the root CMakeLists.txt's "foreach(subsystem ...)" list.
top = strip_comments(read(os.path.join(root, "CMakeLists.txt")))
m = re.search(r"foreach\(\s*subsystem\s+([^)]*)\)", top)
if not m:
    sys.exit("check-layers: no subsystem list in CMakeLists.txt")
order = m.group(1).split()
rank = {name: i for i, name in enumerate(order)}


def call_args(text, command):
    """The argument lists of every call of command in a CMake text."""
    return [a.split() for a in re.findall(command + r"\(([^)]*)\)", text)]


def deps_of(args):
    """The quorvel_* names after DEPS, up to the next keyword."""
    out, on = [], False
    for a in args:
        if a in ("DEPS",):
            on = True
        elif a.isupper():
            on = False
        elif on and a.startswith("quorvel_"):
            out.append(a[len("quorvel_"):])
    return out


lib_deps = {}   # library -> direct dependencies (folder names)
test_deps = {}  # test program folder key -> direct dependencies
for name in order + ["testsupport"]:
    path = os.path.join(root, name, "CMakeLists.txt")
    if not os.path.exists(path):
        continue
    text = strip_comments(read(path))
    for args in call_args(text, "quorvel_library"):
        lib_deps[name] = deps_of(args)
    for args in call_args(text, "quorvel_tests"):
        test_deps[name] = deps_of(args)
    if name not in lib_deps:
        # A library made by hand (the shell's): its link list, or the libraries its foreach names.
        for args in call_args(text, r"target_link_libraries"):
            if args and args[0] == "quorvel_" + name:
                lib_deps[name] = [a[len("quorvel_"):] for a in args[1:] if a.startswith("quorvel_")]
        if name not in lib_deps or not lib_deps[name]:
            for args in call_args(text, r"foreach"):
                if args and args[0] == "lib":
                    lib_deps[name] = [a[len("quorvel_"):] for a in args[1:] if a.startswith("quorvel_")]
# Tests folders with a CMakeLists.txt of their own are test programs of their own.
own_programs = {}
for name in order:
    base = os.path.join(root, name)
    if not os.path.isdir(base):
        continue
    for dirpath, dirnames, filenames in os.walk(base):
        if os.path.basename(dirpath) == "tests" and "CMakeLists.txt" in filenames and dirpath != base + "/tests":
            text = strip_comments(read(os.path.join(dirpath, "CMakeLists.txt")))
            for args in call_args(text, "quorvel_test_program"):
                own_programs[os.path.relpath(dirpath, root)] = deps_of(args)


def closure(names):
    seen, stack = set(), list(names)
    while stack:
        n = stack.pop()
        if n in seen:
            continue
        seen.add(n)
        stack.extend(lib_deps.get(n, []))
    return seen


known = set(order) | {"testsupport"}
include_re = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
header_cache = {}


def includes(path):
    if path not in header_cache:
        found = []
        try:
            for number, line in enumerate(read(path).splitlines(), 1):
                m = include_re.match(line)
                if m:
                    found.append((number, m.group(1)))
        except OSError:
            pass
        header_cache[path] = found
    return header_cache[path]


def reached(include, seen):
    """The includes a testsupport header brings with it, followed through other testsupport headers:
    (header, line, include) for each."""
    out = []
    path = os.path.join(root, include)
    if include in seen or not os.path.isfile(path):
        return out
    seen.add(include)
    for number, inner in includes(path):
        out.append((include, number, inner))
        if inner.split("/")[0] == "testsupport":
            out.extend(reached(inner, seen))
    return out


problems = []


def check(rel, owner, allowed, what, is_test):
    for number, include in includes(os.path.join(root, rel)):
        chain = [(None, number, include)]
        if include.split("/")[0] == "testsupport" and is_test:
            chain += reached(include, set())
        for via, line, target in chain:
            folder = target.split("/")[0]
            if "/" not in target or folder not in known or folder == owner:
                continue
            where = '#include "%s"' % include
            if via:
                where += ' reaches "%s" (%s:%d)' % (target, via, line)
            if not is_test and folder in rank and owner in rank and rank[folder] > rank[owner]:
                problems.append('%s:%d: %s: %s includes %s, above it in the build order'
                                % (rel, number, where, owner, folder))
            elif folder not in allowed:
                problems.append('%s:%d: %s: %s is not among the dependencies of %s'
                                % (rel, number, where, folder, what))


sources = (".h", ".hpp", ".c", ".cpp", ".inl", ".rc")
for name in order + ["testsupport"]:
    base = os.path.join(root, name)
    if not os.path.isdir(base):
        continue
    library = closure(lib_deps.get(name, [])) | {name}
    tests = closure(test_deps.get(name, [])) | closure(lib_deps.get("testsupport", [])) | {name, "testsupport"}
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames[:] = [d for d in dirnames if d != "data"]
        rel_dir = os.path.relpath(dirpath, root)
        parts = rel_dir.split(os.sep)
        for filename in filenames:
            if not filename.endswith(sources):
                continue
            rel = os.path.join(rel_dir, filename)
            if name == "testsupport":
                # Its sources are the library; its headers are checked where tests include them.
                if filename.endswith((".c", ".cpp")):
                    check(rel, name, library, "quorvel_testsupport", False)
                continue
            if "tests" in parts:
                folder = os.sep.join(parts[: parts.index("tests") + 1])
                if folder in own_programs:
                    allowed = closure(own_programs[folder]) | closure(lib_deps.get("testsupport", []))
                    allowed |= {name, "testsupport"}
                    check(rel, name, allowed, "the test program of " + folder, True)
                else:
                    check(rel, name, tests, name + "_tests", True)
            else:
                check(rel, name, library, "quorvel_" + name, False)

for p in problems:
    print(p)
if problems:
    print("check-layers: %d include(s) across the layers" % len(problems), file=sys.stderr)
    sys.exit(1)
PYTHON
