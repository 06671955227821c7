#!/usr/bin/env python3
"""Assembles the 6502 routines the steps write into one C++ header.

Each source (steps/<area>/asm/NAME.s) is one routine: it names its bank,
the bank's window and its origin with the `routine` macro of
steps/asm/routine.inc, and exports the symbols the steps need. cc65's ca65
assembles it, ld65 links it (steps/asm/routine.cfg) into the routine's bytes
and od65 lists its exports. The header holds, per routine, a namespace
brimvale::assembled::NAME with

    kBank    the bank and window (a GameBank of core/game_address.h)
    kOrigin  the CPU address of the first byte
    kOffset  the file offset that bank and window give the origin
    kBytes   the bytes, as std::array
    kName    one constant per exported symbol (hash_copy -> kHashCopy,
             SPRITE_TABLE -> kSpriteTable)

with static_asserts that the routine lies inside its bank's window, and
brimvale::assembled::kRoutines lists every routine by name. The header is
rewritten only when its text changes.

Usage: assemble-routines.py --output HEADER --work DIR [--ca65 P] [--ld65 P]
                            [--od65 P] [--include DIR] [--config CFG] SOURCE...
"""

import argparse
import pathlib
import re
import subprocess
import sys

SOURCE_ROOT = pathlib.Path(__file__).resolve().parent.parent
BANK_SIZE = 0x2000
PLACE = ("ROUTINE_BANK", "ROUTINE_WINDOW", "ROUTINE_ORIGIN")
EXPORT = re.compile(r'Name:\s*"([^"]+)"\s*\n\s*Value:\s*0x([0-9A-Fa-f]+)')


class AssemblyError(Exception):
    pass


def run(command):
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssemblyError(f"{' '.join(map(str, command))} failed:\n{done.stdout}{done.stderr}".rstrip())
    return done.stdout


def constant_name(symbol):
    return "k" + "".join(part[:1].upper() + part[1:].lower() for part in symbol.split("_") if part)


def assemble(source, tools, work):
    stem = source.stem
    if not re.fullmatch(r"[a-z][a-z0-9_]*", stem):
        raise AssemblyError(f"{source}: a routine's file name is lower case, digits and '_'")
    obj = work / f"{stem}.o"
    binary = work / f"{stem}.bin"
    run([tools.ca65, "-I", tools.include, "-o", obj, source])
    run([tools.ld65, "-C", tools.config, "-o", binary, obj])
    exports = {name: int(value, 16) for name, value in EXPORT.findall(run([tools.od65, "--dump-exports", obj]))}
    missing = [name for name in PLACE if name not in exports]
    if missing:
        raise AssemblyError(f"{source}: no `routine BANK, WINDOW, ORIGIN` line (missing {', '.join(missing)})")
    bank, window, origin = (exports.pop(name) for name in PLACE)
    code = binary.read_bytes()
    if not code:
        raise AssemblyError(f"{source}: the routine has no bytes")
    if not window <= origin or origin + len(code) > window + BANK_SIZE:
        raise AssemblyError(f"{source}: the routine's {len(code)} bytes at ${origin:04X} leave the window at ${window:04X}")
    names = {}
    for symbol in exports:
        name = constant_name(symbol)
        if name in names or name in ("kBank", "kOrigin", "kOffset", "kBytes"):
            raise AssemblyError(f"{source}: the export {symbol} gives a constant name taken already ({name})")
        names[name] = symbol
    return {"name": stem, "source": source, "bank": bank, "window": window, "origin": origin, "code": code,
            "exports": {name: exports[symbol] for name, symbol in sorted(names.items())}}


def byte_lines(code):
    values = [f"0x{b:02X}" for b in code]
    return ["    " + ", ".join(values[i : i + 12]) + "," for i in range(0, len(values), 12)]


def header(routines):
    lines = [
        "// Written by scripts/assemble-routines.py from the steps' 6502 sources: do not edit.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <cstdint>",
        "#include <span>",
        "#include <string_view>",
        "",
        '#include "core/game_address.h"',
        "",
        "namespace brimvale::assembled {",
        "",
        "// Whether a step's bank is the one a routine was assembled for.",
        "constexpr bool sameBank(GameBank routine, GameBank step) {",
        "    return routine.number == step.number && routine.window == step.window;",
        "}",
        "",
        "}  // namespace brimvale::assembled",
    ]
    for r in routines:
        try:
            shown = r["source"].resolve().relative_to(SOURCE_ROOT).as_posix()
        except ValueError:
            shown = r["source"].name
        lines += [
            "",
            f"// {shown}",
            f"namespace brimvale::assembled::{r['name']} {{",
            "",
            f"inline constexpr GameBank kBank{{{r['bank']}, 0x{r['window']:04X}}};",
            f"inline constexpr std::uint16_t kOrigin = 0x{r['origin']:04X};",
            "inline constexpr std::int64_t kOffset = kBank.offsetOf(kOrigin);",
            f"inline constexpr std::array<std::uint8_t, {len(r['code'])}> kBytes{{",
            *byte_lines(r["code"]),
            "};",
        ]
        lines += [f"inline constexpr std::uint16_t {name} = 0x{value:04X};" for name, value in r["exports"].items()]
        lines += [
            "static_assert(kBank.holdsAddress(kOrigin) && kBank.holdsAddress(kOrigin + (kBytes.size() - 1)),",
            '              "the routine lies inside its bank\'s window");',
            "",
            f"}}  // namespace brimvale::assembled::{r['name']}",
        ]
    lines += [
        "",
        "namespace brimvale::assembled {",
        "",
        "// Every routine, by its source's name.",
        "struct Routine {",
        "    std::string_view name;",
        "    GameBank bank;",
        "    std::uint16_t origin;",
        "    std::span<const std::uint8_t> bytes;",
        "};",
        f"inline constexpr std::array<Routine, {len(routines)}> kRoutines{{{{",
        *[f'    {{"{r["name"]}", {r["name"]}::kBank, {r["name"]}::kOrigin, {r["name"]}::kBytes}},' for r in routines],
        "}};",
        "",
        "}  // namespace brimvale::assembled",
    ]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--work", required=True, type=pathlib.Path)
    parser.add_argument("--ca65", default="ca65")
    parser.add_argument("--ld65", default="ld65")
    parser.add_argument("--od65", default="od65")
    parser.add_argument("--include", default=str(SOURCE_ROOT / "steps" / "asm"))
    parser.add_argument("--config", default=str(SOURCE_ROOT / "steps" / "asm" / "routine.cfg"))
    parser.add_argument("sources", nargs="+", type=pathlib.Path)
    tools = parser.parse_args()
    tools.work.mkdir(parents=True, exist_ok=True)
    stems = [s.stem for s in tools.sources]
    if len(set(stems)) != len(stems):
        print("assemble-routines: two routines share a file name", file=sys.stderr)
        return 1
    try:
        routines = [assemble(source, tools, tools.work) for source in tools.sources]
    except (AssemblyError, OSError) as error:
        print(f"assemble-routines: {error}", file=sys.stderr)
        return 1
    text = header(routines)
    if not tools.output.exists() or tools.output.read_text(encoding="utf-8") != text:
        tools.output.parent.mkdir(parents=True, exist_ok=True)
        tools.output.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
