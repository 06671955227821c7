#!/usr/bin/env python3
"""Writes record/game_names_data.h from the documented layout of the game.

The three CSV files (level-spots.csv, lost-levels.csv, items.csv) describe the
unmodified game: which level stands behind every world level table entry and
under which name players know it, the eight levels on no map spot, and the
item names. The generated header carries those facts as constexpr tables;
the program never reads the CSV files. Run it again only when the facts
change:

    python3 scripts/make-game-names.py FACTS_FOLDER > record/game_names_data.h
"""
import csv
import pathlib
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def number(text):
    return int(text, 0) if text else 0


def main():
    folder = pathlib.Path(sys.argv[1])
    with open(folder / 'level-spots.csv', newline='', encoding='utf-8') as f:
        spots = list(csv.DictReader(f))
    with open(folder / 'lost-levels.csv', newline='', encoding='utf-8') as f:
        lost = list(csv.DictReader(f))
    with open(folder / 'items.csv', newline='', encoding='utf-8') as f:
        items = list(csv.DictReader(f))

    out = []
    out.append('#pragma once')
    out.append('')
    out.append('// Written by scripts/make-game-names.py; do not edit by hand.')
    out.append('')
    out.append('#include <array>')
    out.append('')
    out.append('#include "record/game_names.h"')
    out.append('')
    out.append('namespace brimvale {')
    out.append('')
    out.append('// world, entry, spot tile, tileset, enemy pointer, layout pointer, name, kind')
    out.append(f'inline constexpr std::array<LevelSpotName, {len(spots)}> kLevelSpotNames{{{{')
    for r in spots:
        out.append('    {%d, %d, 0x%02X, %d, 0x%04X, 0x%04X, %s, %s},' % (
            number(r['world']), number(r['entry']), number(r['spot_tile']),
            number(r['tileset']), number(r['enemy_ptr']), number(r['layout_ptr']),
            quoted(r['name']), quoted(r['kind'])))
    out.append('}};')
    out.append('')
    out.append('// number, tileset, enemy pointer, layout pointer, name')
    out.append(f'inline constexpr std::array<LostLevelName, {len(lost)}> kLostLevelNames{{{{')
    for r in lost:
        out.append('    {%d, %d, 0x%04X, 0x%04X, %s},' % (
            number(r['number']), number(r['tileset']), number(r['enemy_ptr']),
            number(r['layout_ptr']), quoted(r['name'])))
    out.append('}};')
    out.append('')
    out.append('// code, short name, full name')
    out.append(f'inline constexpr std::array<ItemName, {len(items)}> kItemNames{{{{')
    for r in items:
        out.append('    {%d, %s, %s},' % (number(r['code']), quoted(r['name']),
                                          quoted(r['full_name'])))
    out.append('}};')
    out.append('')
    out.append('}  // namespace brimvale')
    print('\n'.join(out))


if __name__ == '__main__':
    main()
