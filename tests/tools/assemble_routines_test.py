#!/usr/bin/env python3
"""Runs scripts/assemble-routines.py on small routines: a routine that fits
its bank's window becomes a header with its bank, origin, bytes and exports,
and each misplaced routine is refused with its reason named.

Usage: assemble_routines_test.py [CA65 LD65 OD65]
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "assemble-routines.py"

GOOD = """        .include "routine.inc"
TABLE = $BFF0
        routine 27, $A000, $BFE0
entry:  ldy     WORLD_NUMBER
        bne     @skip
        lda     TABLE,y
@skip:  rts
        end_routine
        .assert * <= TABLE, error, "the routine runs into its table"
        .export entry, TABLE
"""

# (source, the words the header or the refusal must hold)
CASES = [
    (GOOD, [
        "namespace brimvale::assembled::routine {",
        "inline constexpr GameBank kBank{27, 0xA000};",
        "inline constexpr std::uint16_t kOrigin = 0xBFE0;",
        "std::array<std::uint8_t, 9> kBytes{\n    0xAC, 0x27, 0x07, 0xD0, 0x03, 0xB9, 0xF0, 0xBF, 0x60,\n};",
        "inline constexpr std::uint16_t kEntry = 0xBFE0;",
        "inline constexpr std::uint16_t kTable = 0xBFF0;",
    ]),
    (GOOD.replace("$BFE0", "$9FF0"), ["starts outside its bank's window"]),
    (GOOD.replace("$BFE0", "$BFEC"), ["runs into its table"]),
    (GOOD.replace("TABLE = $BFF0", "TABLE = $C010").replace("$BFE0", "$BFFA"), ["runs past the end of its bank's window"]),
    (GOOD.replace("$A000", "$A100"), ["a bank's window starts on an 8 KB boundary"]),
    (GOOD.replace("        routine 27, $A000, $BFE0\n", "        .org $BFE0\n").replace("        end_routine\n", ""),
     ["no `routine BANK, WINDOW, ORIGIN` line"]),
    (GOOD.replace("lda     TABLE,y", "lda     TABLE,y\n        .res 200"), ["Range error"]),
]


def run(source, tools):
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        routine = work / "routine.s"
        routine.write_text(source)
        header = work / "out" / "routines.h"
        command = [sys.executable, str(SCRIPT), "--output", str(header), "--work", str(work / "objects")]
        for option, tool in zip(("--ca65", "--ld65", "--od65"), tools):
            command += [option, tool]
        done = subprocess.run(command + [str(routine)], capture_output=True, text=True, check=False)
        if done.returncode == 0:
            return True, header.read_text()
        return False, done.stderr


def main():
    tools = sys.argv[1:4]
    failed = 0
    for number, (source, expected) in enumerate(CASES):
        assembled, text = run(source, tools)
        should_assemble = number == 0
        missing = [words for words in expected if words not in text]
        if assembled != should_assemble or missing:
            failed += 1
            print(f"FAILED case {number}: assembled {assembled}, missing {missing!r} in:\n{text}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
