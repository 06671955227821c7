#!/usr/bin/env python3
"""Checks that the user's guide's command-line reference and the program's
own --help name the same options:

    cli_reference_check.py PROGRAM GUIDE.md

Every option --help lists has its entry in the guide's "Command-line
reference" (a list item starting with the option in backticks), and every
entry there is an option --help lists. Prints what differs and exits 1.
"""

import re
import subprocess
import sys


def help_options(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    options = set()
    for line in text.splitlines():
        # "  -h,--help   Print ...": the names stand before the description.
        match = re.match(r"^\s+(-[^\s]+)", line)
        if match:
            options.update(name for name in match.group(1).split(",") if name.startswith("--"))
    return options


def guide_options(guide):
    text = open(guide, encoding="utf-8").read()
    start = text.find("\n## Command-line reference")
    if start < 0:
        raise SystemExit(f"{guide} has no section \"Command-line reference\"")
    end = text.find("\n## ", start + 1)
    section = text[start:] if end < 0 else text[start:end]
    options = set()
    for line in section.splitlines():
        # "- `--rom`: ..." or "- `-h`, `--help`: ...".
        match = re.match(r"^- ((?:`-[^`]+`(?:, )?)+):", line)
        if match:
            options.update(name for name in re.findall(r"`(--[^` ]+)", match.group(1)))
    return options


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    listed, described = help_options(sys.argv[1]), guide_options(sys.argv[2])
    problems = [f"--help lists {name}, which the guide's reference does not describe"
                for name in sorted(listed - described)]
    problems += [f"the guide's reference describes {name}, which --help does not list"
                 for name in sorted(described - listed)]
    for problem in problems:
        print(problem)
    return 1 if problems or not listed else 0


if __name__ == "__main__":
    sys.exit(main())
