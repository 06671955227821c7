#!/usr/bin/env python3
"""Runs scripts/check-layers.py on small trees: a tree in order passes, and
each kind of wrong include, and a folder the layer table does not place,
fails with its line named."""

import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"
FOLDERS = ["platform", "core", "steps", "generator", "spoiler", "maps", "survey", "workflow", "window", "web", "cli"]

# (file, its text, the words the report must hold; None: the tree passes)
CASES = [
    ("generator/g.cpp", '#include "steps/s.h"\n#include "core/c.h"\n#include <vector>\n', None),
    ("window/main.cpp", '#include "window/w.h"\n#include "workflow/w.h"\n', None),
    ("core/c.cpp", '#include "generator/g.h"\n', "core/c.cpp:1: core includes generator/g.h"),
    ("steps/levels/s.cpp", '#include <string>\n#include "spoiler/r.h"\n', "steps/levels/s.cpp:2"),
    ("generator/g.cpp", '#  include "spoiler/spoiler_log.h"\n', "generator includes spoiler/spoiler_log.h"),
    ("workflow/f.cpp", '#include "window/my_form.h"\n', "workflow includes window/my_form.h"),
    ("web/m.cpp", '#include "window/my_form.h"\n', "web includes window"),
    ("window/w.cpp", '#include "cli/command_line.h"\n', "window includes cli/command_line.h"),
    ("workflow/w.cpp", "#include <QString>\n", "toolkit"),
    ("core/e.cpp", "#include <emscripten/val.h>\n", "Emscripten"),
    # A project header in angle brackets is the same include.
    ("core/a.cpp", "#include <generator/brimvale_generator.h>\n",
     "core/a.cpp:1: core includes generator/brimvale_generator.h"),
    ("maps/a.cpp", "#include <nlohmann/json.hpp>\n#include <CLI/CLI.hpp>\n", None),
    # Every top-level folder with sources is placed; the free ones may include anything.
    ("tools/t.cpp", '#include "core/c.h"\n', "tools/: unplaced folder"),
    ("tools/t.ipp", "int x;\n", "tools/: unplaced folder"),
    ("tests/t_test.cpp", '#include "window/my_form.h"\n#include "cli/command_line.h"\n', None),
    ("bench/b.cpp", '#include "generator/brimvale_generator.h"\n', None),
    ("build/test-gcc/moc.cpp", '#include "window/my_form.h"\n', None),
    ("web/node_modules/p/x.cc", '#include "window/my_form.h"\n', None),
    ("core/t.cpp", '#include "tests/support/synthetic_image.h"\n', "core includes tests/support"),
    # A program takes from below the workflow only the headers it displays.
    ("cli/c.cpp", '#include "generator/brimvale_generator.h"\n', "cli includes generator/brimvale_generator.h"
     " (a program reaches below the workflow)"),
    ("web/m.cpp", '#include "maps/map_svg.h"\n', "web includes maps/map_svg.h"),
    ("window/h.cpp", '#include "steps/patches/hash_symbols.h"\n', None),
] + [
    # Other header and source suffixes are read too.
    (f"core/x{suffix}", '#include "workflow/w.h"\n', f"core/x{suffix}:1: core includes workflow/w.h")
    for suffix in (".hh", ".hxx", ".inl", ".ipp", ".tpp", ".cxx", ".c")
]


def run(case):
    name, text, expected = case
    with tempfile.TemporaryDirectory() as root:
        for folder in FOLDERS:
            (pathlib.Path(root) / folder).mkdir(parents=True, exist_ok=True)
        path = pathlib.Path(root) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
    if expected is None:
        return done.returncode == 0 and done.stdout == "", done.stdout
    return done.returncode == 1 and expected in done.stdout, done.stdout


def main():
    failed = 0
    for case in CASES:
        ok, report = run(case)
        if not ok:
            failed += 1
            print(f"FAILED {case[0]}: {case[1]!r} expected {case[2]!r}, got {report!r}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
