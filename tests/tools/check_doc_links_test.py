#!/usr/bin/env python3
"""Runs scripts/check-doc-links.py on small trees: a tree whose links all
lead somewhere passes, and each kind of dead link fails with its file and
line named."""

import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-doc-links.py"

GUIDE = """# Guide

## Making a game

## The `--seed` option's rules

## Sharing a game: [links](#making-a-game) and *patches*

## Notes

## Notes

<a id="kept-name"></a>

Setext heading
--------------
"""

# (README.md's text, the words the report must hold; None: the tree passes).
# Every tree also holds docs/guide.md (GUIDE), docs/picture.png and scripts/.
CASES = [
    ("""# Project

![Picture](docs/picture.png)
See [the guide](docs/guide.md), [its making](docs/guide.md#making-a-game),
[the seed's rules](docs/guide.md#the---seed-options-rules), [sharing
a game](docs/guide.md#sharing-a-game-links-and-patches), [the second
notes](docs/guide.md#notes-1), [a name](docs/guide.md#kept-name),
[setext](docs/guide.md#setext-heading), [the scripts](scripts/),
[here](#project), [the web](https://example.org/none.md#nowhere),
[mail](mailto:someone@example.org) and [a title](docs/guide.md "The guide").

`[in code](missing.md)` and ``[in code](also
missing.md)`` hold no link.

```
[in a fence](missing.md)
```

    [indented code](missing.md)

[reference]: docs/guide.md#notes
""", None),
    ("See [the guide](docs/gide.md).\n", "README.md:1: dead link docs/gide.md"),
    ("# Top\n\nSee [below](#bottom).\n", "README.md:3: dead anchor #bottom"),
    ("Line one.\n\nSee [it](docs/guide.md#sharing).\n", "README.md:3: dead anchor docs/guide.md#sharing"),
    # A heading's anchor keeps GitHub's form: the backticks and apostrophe go, each blank is a dash.
    ("[x](docs/guide.md#the-seed-options-rules)\n", "dead anchor"),
    # A heading repeated gets -1, and a third would be -2.
    ("[x](docs/guide.md#notes-2)\n", "dead anchor"),
    ("![Screenshot](docs/window.png)\n", "README.md:1: dead link docs/window.png"),
    ("A link across\n[two\nlines](docs/nothing.md).\n", "README.md:2: dead link"),
    ("[outside](../elsewhere/README.md)\n", "leads outside the project"),
    ("[empty]()\n", "a link with no target"),
    ("[reference]: docs/missing.md\n", "README.md:1: dead link docs/missing.md"),
    ('<img src="docs/missing.png" alt="">\n', "README.md:1: dead link docs/missing.png"),
    # An anchor is checked only in a Markdown document; a folder link needs the folder.
    ("[x](docs/picture.png#part) [y](tests/)\n", "dead link tests/"),
]


def run(readme, expected):
    with tempfile.TemporaryDirectory() as root:
        top = pathlib.Path(root) / "project"
        (top / "docs").mkdir(parents=True)
        (top / "scripts").mkdir()
        (top / "docs" / "guide.md").write_text(GUIDE)
        (top / "docs" / "picture.png").write_bytes(b"\x89PNG")
        (top / "README.md").write_text(readme)
        done = subprocess.run([sys.executable, str(SCRIPT), str(top)], capture_output=True, text=True)
    if expected is None:
        return done.returncode == 0 and done.stdout == "", done.stdout
    return done.returncode == 1 and expected in done.stdout, done.stdout


def main():
    failures = 0
    for readme, expected in CASES:
        ok, output = run(readme, expected)
        if not ok:
            failures += 1
            print(f"FAIL: {readme!r}\n  expected: {expected!r}\n  got: {output!r}")
    # A dead link in a guide is named by the guide's path, and its own
    # anchors resolve within it.
    with tempfile.TemporaryDirectory() as root:
        top = pathlib.Path(root)
        (top / "docs").mkdir()
        (top / "README.md").write_text("[guide](docs/a.md)\n")
        (top / "docs" / "a.md").write_text("# A\n\n[up](../README.md) [self](#a) [b](b.md#b)\n")
        (top / "docs" / "b.md").write_text("# C\n")
        done = subprocess.run([sys.executable, str(SCRIPT), str(top)], capture_output=True, text=True)
        if done.returncode != 1 or done.stdout != "docs/a.md:3: dead anchor b.md#b: docs/b.md has no heading #b\n":
            failures += 1
            print(f"FAIL: a guide's dead anchor\n  got: {done.stdout!r}")
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
