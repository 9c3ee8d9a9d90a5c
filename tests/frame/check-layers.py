#!/usr/bin/env python3
"""Checks from the sources that includes only point down the layers.

Each #include of a project header is resolved to the folder holding that header. A file of
a library layer may include headers of its own layer and of the layers below it (a pure
layer, of its own layer only) and nothing from outside the library; a file of practice/,
tools/ or a program may include, of the library, only the public header folder
(library/include) and the storage and platform layers; the simulators include no library
header at all. Every offending include is printed as "file:line: ..." and the exit status
is 1 when there is one.

Usage: check-layers.py [source root] (default: two folders above this script)
"""

import os
import re
import sys

# The library's layers, lowest first, by folder. A file belongs to the layer of the
# longest folder that holds it, so library/posturography/maths is the maths layer and
# not the posturography layer. The public header folder is part of the frame.
LAYERS = [
    ("platform", ["library/platform"]),
    ("storage", ["library/storage"]),
    ("frame", ["library/frame", "library/include"]),
    ("devices", ["library/devices"]),
    ("posturography maths", ["library/posturography/maths"]),
    ("posturography", ["library/posturography"]),
    ("podometry maths", ["library/podometry/maths"]),
    ("podometry", ["library/podometry"]),
    ("walkway maths", ["library/walkway/maths"]),
    ("walkway", ["library/walkway"]),
]
# Pure layers: plain computation that uses no other layer.
PURE = {"posturography maths", "podometry maths", "walkway maths"}
# Files directly in library/ (the list of modules) sit above every layer.
LIBRARY_TOP = "library"

# Folders outside the library that reach it only through these folders.
LIBRARY_USERS = ["practice", "tools", "clinical", "training"]
USER_ALLOWED = ["library/include", "library/storage", "library/platform"]
# Folders that share no code with the library.
NO_LIBRARY = ["sim"]

SCANNED = ["library"] + LIBRARY_USERS + NO_LIBRARY
INDEXED = SCANNED + ["tests"]
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
SKIPPED_DIRS = {".git", "build"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def walk(root, top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def under(path, folder):
    return path == folder or path.startswith(folder + "/")


def layer_rank(path):
    """Rank of the layer holding path (a file or a folder), None outside the layers."""
    best = None
    best_len = -1
    for rank, (_, folders) in enumerate(LAYERS):
        for folder in folders:
            if under(path, folder) and len(folder) > best_len:
                best, best_len = rank, len(folder)
    return best


def index_headers(root):
    """Header path relative to root, by every path suffix it can be included with."""
    by_suffix = {}
    for top in INDEXED:
        for path in walk(root, top):
            parts = path.split("/")
            for i in range(len(parts)):
                by_suffix.setdefault("/".join(parts[i:]), []).append(path)
    return by_suffix


def candidates(includer, name, by_suffix):
    """The project headers an include of name may reach; empty for a system header."""
    beside = os.path.normpath(os.path.join(os.path.dirname(includer), name)).replace(os.sep, "/")
    if beside in by_suffix.get(name.split("/")[-1], []):
        # A quoted name found next to the includer is that file, whatever else exists.
        return [beside]
    return by_suffix.get(os.path.normpath(name).replace(os.sep, "/"), [])


def allowed(includer, header):
    """None when includer may include header, else why not."""
    folder = os.path.dirname(header)
    if under(includer, LIBRARY_TOP):
        own = layer_rank(includer)
        if not under(header, LIBRARY_TOP):
            return "the library includes a header from outside it"
        if own is None:
            if os.path.dirname(includer) == LIBRARY_TOP:
                return None  # the module list may name every layer
            return "the folder of %s is in no layer of this script's list" % includer
        theirs = layer_rank(header)
        if theirs is None:
            return "a layer includes a header of the library's top folder"
        if LAYERS[own][0] in PURE and theirs != own:
            return "the %s layer is pure and includes a header of the %s layer" % (
                LAYERS[own][0], LAYERS[theirs][0])
        if theirs > own:
            return "the %s layer includes a header of the higher %s layer" % (
                LAYERS[own][0], LAYERS[theirs][0])
        return None
    if any(under(includer, top) for top in NO_LIBRARY):
        if under(header, LIBRARY_TOP):
            return "a simulator includes a library header"
        return None
    if under(header, LIBRARY_TOP) and not any(under(folder, f) for f in USER_ALLOWED):
        return "only library/include, library/storage and library/platform may be included here"
    return None


def check(root):
    by_suffix = index_headers(root)
    faults = []
    for top in SCANNED:
        for path in walk(root, top):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    found = candidates(path, match.group(2), by_suffix)
                    if not found:
                        continue
                    # The include path of the includer's library reaches only what it may
                    # use, so one allowed header of that name is the one it gets.
                    reasons = [allowed(path, header) for header in found]
                    if all(reasons):
                        faults.append("%s:%d: includes %s (%s): %s" % (
                            path, number, match.group(2), ", ".join(found), reasons[0]))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..")
    root = os.path.abspath(root)
    if not os.path.isdir(os.path.join(root, LIBRARY_TOP)):
        print("check-layers: no library folder in %s" % root)
        return 2
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("check-layers: %d include(s) point up the layers" % len(faults))
        return 1
    print("check-layers: every include points down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
