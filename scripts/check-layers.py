#!/usr/bin/env python3
"""Checks every source folder's #include lines against the layer order.

Each layer is a library that links only the layers below it:

    platform -> image (core/) -> steps -> generator -> spoiler -> maps
    -> survey -> workflow -> programs (cli/, window/, web/)

A file may include its own layer's headers and those of the layers below;
the programs do not include one another. Toolkit headers (<Q...>) belong to
window/ alone and Emscripten's to web/. Tests, benchmarks and fuzz targets
may include any layer. A layer whose folder does not exist yet is skipped.
Prints every include that breaks the order and exits 1 if there is one.

Usage: check-layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

ORDER = ["platform", "core", "steps", "generator", "spoiler", "maps", "survey", "workflow"]
PROGRAMS = ["cli", "window", "web"]
BELOW_PROGRAMS = set(ORDER)
ALLOWED = {layer: set(ORDER[: i + 1]) for i, layer in enumerate(ORDER)}
for program in PROGRAMS:
    ALLOWED[program] = BELOW_PROGRAMS | {program}
# Layers another branch of the work adds: absent until it lands.
OPTIONAL = {"survey"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def layer_of(relative):
    """The layer of a path relative to the source root, or None."""
    parts = pathlib.PurePosixPath(relative).parts
    if parts and parts[0] in ALLOWED:
        return parts[0]
    return None


def problems_in(root, path):
    relative = path.relative_to(root).as_posix()
    layer = layer_of(relative)
    found = []
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, name = match.groups()
        where = f"{relative}:{number}: {layer} includes {name}"
        if bracket == "<":
            if name.startswith("Q") and layer != "window":
                found.append(where + " (the toolkit belongs to window/ alone)")
            elif name.startswith("emscripten") and layer != "web":
                found.append(where + " (Emscripten belongs to web/ alone)")
            continue
        included = layer_of(name)
        if included is None:
            if "/" in name:
                found.append(where + " (a header outside every layer)")
            continue
        if included not in ALLOWED[layer]:
            found.append(where + " (a layer it may not reach)")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = []
    for layer in ALLOWED:
        folder = root / layer
        if not folder.is_dir():
            if layer in OPTIONAL:
                continue
            print(f"missing layer folder {layer}/", file=sys.stderr)
            return 1
        for path in sorted(folder.rglob("*")):
            if path.suffix in SOURCES and layer_of(path.relative_to(root).as_posix()) == layer:
                found.extend(problems_in(root, path))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
