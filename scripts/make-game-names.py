#!/usr/bin/env python3
"""Writes spoiler/game_names_data.h from the documented layout of the game.

The CSV files of data/game-facts/ describe the unmodified game: which level
stands behind every world level table entry and under which name players
know it (level-spots.csv), the eight levels on no map spot
(lost-levels.csv), the item names (items.csv), the object codes of the
enemy lists (enemies.csv), the stage music codes (music.csv), the map
object kinds (map-object-kinds.csv), the Bros each map battle brings
(bros.csv), the card game's faces (card-faces.csv), the level tilesets
(tilesets.csv) and the item places outside the map objects
(item-places.csv). The generated header carries those facts as constexpr tables;
the program never reads the CSV files. Run it again only when the facts
change:

    python3 scripts/make-game-names.py data/game-facts > spoiler/game_names_data.h
"""
import csv
import re
import pathlib
import sys


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def number(text):
    return int(text, 0) if text else 0


def rows(folder, name):
    with open(folder / name, newline='', encoding='utf-8') as f:
        return list(csv.DictReader(f))


def music_name(row):
    """A code the game does not define is named by what it plays:
    "(undefined: P-Switch tune)" becomes "P-Switch tune (code 11)"."""
    name = row['name']
    undefined = re.fullmatch(r'\(undefined: (.*)\)', name)
    if not undefined:
        return name
    plays = undefined.group(1)
    return '%s%s (code %d)' % (plays[0].upper(), plays[1:], number(row['code']))


def table(out, comment, type_name, name, lines):
    out.append('// ' + comment)
    out.append(f'inline constexpr std::array<{type_name}, {len(lines)}> {name}{{{{')
    out.extend('    ' + line + ',' for line in lines)
    out.append('}};')
    out.append('')


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'data/game-facts')
    spots = rows(folder, 'level-spots.csv')
    lost = rows(folder, 'lost-levels.csv')
    items = rows(folder, 'items.csv')
    enemies = rows(folder, 'enemies.csv')
    music = rows(folder, 'music.csv')
    kinds = rows(folder, 'map-object-kinds.csv')
    bros = rows(folder, 'bros.csv')
    faces = rows(folder, 'card-faces.csv')
    tilesets = rows(folder, 'tilesets.csv')
    places = rows(folder, 'item-places.csv')

    out = ['#pragma once', '',
           '// Written by scripts/make-game-names.py from data/game-facts/; do not edit by hand.',
           '', '#include <array>', '', '#include "spoiler/game_names.h"', '',
           'namespace brimvale {', '']
    table(out, 'world, entry, spot tile, tileset, enemy pointer, layout pointer, layout file offset, name, kind',
          'LevelSpotName', 'kLevelSpotNames',
          ['{%d, %d, 0x%02X, %d, 0x%04X, 0x%04X, 0x%05X, %s, %s}' % (
              number(r['world']), number(r['entry']), number(r['spot_tile']),
              number(r['tileset']), number(r['enemy_ptr']), number(r['layout_ptr']),
              number(r['layout_file_offset']), quoted(r['name']), quoted(r['kind']))
           for r in spots])
    table(out, 'number, tileset, enemy pointer, layout pointer, layout file offset, name',
          'LostLevelName', 'kLostLevelNames',
          ['{%d, %d, 0x%04X, 0x%04X, 0x%05X, %s}' % (
              number(r['number']), number(r['tileset']), number(r['enemy_ptr']),
              number(r['layout_ptr']), number(r['layout_file_offset']), quoted(r['name']))
           for r in lost])
    table(out, 'code, short name, full name', 'ItemName', 'kItemNames',
          ['{%d, %s, %s}' % (number(r['code']), quoted(r['name']), quoted(r['full_name']))
           for r in items])
    table(out, 'object code, name, kind', 'EnemyName', 'kEnemyNames',
          ['{0x%02X, %s, %s}' % (number(r['code']), quoted(r['name']), quoted(r['kind']))
           for r in enemies])
    table(out, 'music code, name', 'MusicName', 'kMusicNames',
          ['{%d, %s}' % (number(r['code']), quoted(music_name(r))) for r in music])
    table(out, 'map object kind, name', 'MapObjectKindName', 'kMapObjectKindNames',
          ['{0x%02X, %s}' % (number(r['kind']), quoted(r['name'])) for r in kinds])
    table(out, 'world, enemy pointer, Bro slots', 'BrosBattleFact', 'kBrosBattles',
          ['{%d, 0x%04X, %d}' % (number(r['world']), number(r['enemy_ptr']), number(r['bro_slots']))
           for r in bros])
    table(out, 'card face, name', 'CardFaceName', 'kCardFaceNames',
          ['{%d, %s}' % (number(r['face']), quoted(r['name'])) for r in faces])
    table(out, 'tileset, name', 'TilesetName', 'kTilesetNames',
          ['{%d, %s}' % (number(r['tileset']), quoted(r['name'])) for r in tilesets])
    table(out, 'file offset, name', 'ItemPlaceName', 'kItemPlaceNames',
          ['{0x%05X, %s}' % (number(r['file_offset']), quoted(r['name'])) for r in places])
    out.append('}  // namespace brimvale')
    print('\n'.join(out))


if __name__ == '__main__':
    main()
