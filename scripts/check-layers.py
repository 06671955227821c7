#!/usr/bin/env python3
"""Checks every source folder's #include lines against the layer order.

Each layer is a library that links only the layers below it:

    platform -> image (core/) -> steps -> generator -> spoiler -> maps
    -> survey -> workflow -> programs (cli/, window/, web/)

Every top-level folder that holds C++ sources is placed in one table
(FOLDERS): a layer, a program, or a folder that may include anything
(tests, benchmarks, fuzz targets, packaging tools). A folder with sources
that the table does not place fails as "unplaced folder".

A layer's file may include its own layer's headers and those of the layers
below. A program includes its own folder, the workflow (the door every
front end goes through) and the few lower headers of PROGRAM_DISPLAY_HEADERS;
the programs do not include one another. A project header counts the same
in either form, "steps/x.h" or <steps/x.h>. Toolkit headers (<Q...>) belong
to window/ alone and Emscripten's to web/.

No folder both includes another and is included by it: every folder reaches
only folders before it in the table, or itself, which the table asserts as
it is built.

Prints every include that breaks the order and exits 1 if there is one.

Usage: check-layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

ORDER = ["platform", "core", "steps", "generator", "spoiler", "maps", "survey", "workflow"]
PROGRAMS = ["cli", "window", "web"]
# Folders outside the layers that may include any of them.
ANYTHING = ["tests", "bench", "fuzz", "packaging"]
# Folders that are never sources: build trees, installed packages.
IGNORED = re.compile(r"^(\.|build)|^node_modules$")

# The headers below the workflow a program may include: types the front
# ends only display, which the door hands out as they are.
PROGRAM_DISPLAY_HEADERS = {
    "core/game_options.h",  # the option table the boxes are drawn from
    "core/version.h",  # the version texts shown and compared by the update check
    "steps/patches/hash_symbols.h",  # the hash symbols' pictures (SymbolPicture)
}

FOLDERS = {layer: set(ORDER[: i + 1]) for i, layer in enumerate(ORDER)}
for program in PROGRAMS:
    FOLDERS[program] = {"workflow", program}
for folder in ANYTHING:
    FOLDERS[folder] = None  # may include anything; not checked
for a, reaches in FOLDERS.items():
    for b in reaches or ():
        assert b == a or a not in (FOLDERS[b] or ()), f"{a}/ and {b}/ include each other"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp", ".tcc",
           ".c", ".cc", ".cpp", ".cxx", ".c++"}


def folder_of(relative):
    """The top-level folder of a path relative to the source root, or None."""
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) >= 2 else None


def problems_in(root, path):
    relative = path.relative_to(root).as_posix()
    layer = folder_of(relative)
    reaches = FOLDERS[layer]
    found = []
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, name = match.groups()
        where = f"{relative}:{number}: {layer} includes {name}"
        included = folder_of(name)
        if included not in FOLDERS:
            if bracket == "<":
                if name.startswith("Q") and layer != "window":
                    found.append(where + " (the toolkit belongs to window/ alone)")
                elif name.startswith("emscripten") and layer != "web":
                    found.append(where + " (Emscripten belongs to web/ alone)")
            elif "/" in name:
                found.append(where + " (a header outside every layer)")
            continue
        if included in reaches:
            continue
        if layer in PROGRAMS and included in FOLDERS["workflow"]:
            if name in PROGRAM_DISPLAY_HEADERS:
                continue
            found.append(where + " (a program reaches below the workflow)")
        else:
            found.append(where + " (a layer it may not reach)")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = []
    for folder in sorted(p for p in root.iterdir() if p.is_dir() and not IGNORED.search(p.name)):
        sources = sorted(p for p in folder.rglob("*")
                         if p.suffix in SOURCES and p.is_file()
                         and "node_modules" not in p.relative_to(root).parts)
        if folder.name not in FOLDERS:
            if sources:
                found.append(f"{folder.name}/: unplaced folder with C++ sources "
                             f"({sources[0].relative_to(root).as_posix()}): place it in the layer table")
            continue
        if FOLDERS[folder.name] is None:
            continue
        for path in sources:
            found.extend(problems_in(root, path))
    for layer in ORDER + PROGRAMS:
        if not (root / layer).is_dir():
            print(f"missing layer folder {layer}/", file=sys.stderr)
            return 1
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
