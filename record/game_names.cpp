/*
 * Names levels and items of an image by matching them against the documented tables: the
 * documented name is given only when the image's tileset and pointers equal the documented ones
 * for that entry; otherwise a name is built from the world, entry or number and the layout
 * pointer. Compile-time checks hold kLevelSpotNames to one row per entry, grouped by world 1 to 8
 * and counting from entry 0, so a row's index is the entry plus the counts of all earlier worlds.
 * levelPointersAt reads the compared values from the image's own world table.
 */
#include "record/game_names.h"

#include <algorithm>
#include <cstdio>

#include "core/generation_error.h"
#include "core/world_tables.h"
#include "record/game_names_data.h"

namespace brimvale {

namespace {

// The world moves on only at a row of the next world with entry 0; a skipped world, a gap or an
// out-of-order entry returns false, and the walk must end in World 8 after exactly
// kWorld8EntryCount rows.
constexpr bool entriesInTableOrder() {
    int world = 1;
    int entry = 0;
    for (const LevelSpotName& spot : kLevelSpotNames) {
        if (spot.world == world + 1 && spot.entry == 0) {
            ++world;
            entry = 0;
        }
        if (spot.world != world || spot.entry != entry) {
            return false;
        }
        ++entry;
    }
    return world == 8 && entry == kWorld8EntryCount;
}
static_assert(entriesInTableOrder(), "one row per entry of Worlds 1 to 8, in table order");

// Adds the counts of the worlds before; with 20 entries in World 1 and 18 in World 2, World 3
// starts at row 38.
constexpr std::size_t firstRowOf(int world) {
    std::size_t row = 0;
    for (int w = 1; w < world; ++w) {
        row += static_cast<std::size_t>(kWorldEntryCounts[static_cast<std::size_t>(w - 1)]);
    }
    return row;
}
static_assert(firstRowOf(8) + kWorld8EntryCount == kLevelSpotNames.size());

// null for a world or entry the table lacks, which sends levelName to the built name.
const LevelSpotName* documentedSpot(int world, int entry) {
    if (world < 1 || world > 8 || entry < 0) {
        return nullptr;
    }
    const int count = world == 8 ? kWorld8EntryCount : kWorldEntryCounts[static_cast<std::size_t>(world - 1)];
    if (entry >= count) {
        return nullptr;
    }
    return &kLevelSpotNames[firstRowOf(world) + static_cast<std::size_t>(entry)];
}

// Pads to four upper-case hex digits (0x1A2 gives "0x01A2"); the eight bytes hold "0x", four
// digits and the terminator.
std::string hex4(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

LevelPointers levelPointersAt(const RomImage& image, int world, int entry) {
    if (world < 1 || world > 8) {
        throw GenerationError("There is no World " + std::to_string(world) + ".");
    }
    const WorldTable table = worldTable(image, world);
    // The bound is the image's own table count, not the documented count.
    if (entry < 0 || entry >= table.count) {
        throw GenerationError("World " + std::to_string(world) + " has no level table entry " + std::to_string(entry) +
                              ".");
    }
    return {image.lowNibble(table.rowTilesetAt(entry)), image.word(table.enemyPointerAt(entry)),
            image.word(table.layoutPointerAt(entry))};
}

std::string levelName(int world, int entry, const LevelPointers& level) {
    if (const LevelSpotName* spot = documentedSpot(world, entry);
        spot != nullptr && level == LevelPointers{spot->tileset, spot->enemyPointer, spot->layoutPointer}) {
        return std::string(spot->name);
    }
    return "World " + std::to_string(world) + ", entry " + std::to_string(entry) + ", layout " +
           hex4(level.layoutPointer);
}

std::string levelName(const RomImage& input, int world, int entry) {
    return levelName(world, entry, levelPointersAt(input, world, entry));
}

std::string lostLevelName(int number, const LevelPointers& level) {
    // The first row with that number is the one compared.
    const auto lost = std::find_if(kLostLevelNames.begin(), kLostLevelNames.end(),
                                   [number](const LostLevelName& l) { return l.number == number; });
    if (lost != kLostLevelNames.end() &&
        level == LevelPointers{lost->tileset, lost->enemyPointer, lost->layoutPointer}) {
        return std::string(lost->name);
    }
    return "Lost level " + std::to_string(number) + ", layout " + hex4(level.layoutPointer);
}

// Codes are searched in table order and the first match gives the name.
std::string itemName(int code) {
    for (const ItemName& item : kItemNames) {
        if (item.code == code) {
            return std::string(item.fullName);
        }
    }
    return "Item " + std::to_string(code);
}

}  // namespace brimvale
