/*
 * Looks up the names of the unmodified game's levels, items, objects, music, card faces, tilesets
 * and item places in the generated constant tables, and builds a fallback text when a table has no
 * match. Compile-time checks show that the level table is sorted by world and entry, and that
 * enemy codes equal their rows. Those checks let documentedSpot and enemyName index the tables
 * directly, while the other tables are searched row by row. A level's name or kind is returned
 * only when the caller's pointers equal the documented row's tileset, enemy and layout pointers.
 * layoutFileOffset turns a layout pointer into a file offset through a fixed tileset-to-bank
 * table.
 */
#include "spoiler/game_names.h"

#include <algorithm>
#include <array>
#include "core/hex_text.h"

#include "spoiler/game_names_data.h"

namespace brimvale {

namespace {

// Keeps a running world and entry counter, and every row must equal it. Entries within a world
// therefore run 0, 1, 2 with no gap or repeat, and worlds follow one another in order.
constexpr bool entriesInTableOrder() {
    int world = 1;
    int entry = 0;
    for (const LevelSpotName& spot : kLevelSpotNames) {
        // Only a row of the very next world at entry 0 moves the counter on. Any other change of
        // world, or a world that starts at another entry, fails the comparison below.
        if (spot.world == world + 1 && spot.entry == 0) {
            ++world;
            entry = 0;
        }
        if (spot.world != world || spot.entry != entry) {
            return false;
        }
        ++entry;
    }
    // The last row must belong to World 8. A row of World 9 at entry 0 would move the counter to 9
    // and fail here.
    return world == 8;
}
static_assert(entriesInTableOrder(), "one row per entry of Worlds 1 to 8, in table order");

// The row of kLevelSpotNames where each world's entries begin, and one past
// World 8's.
constexpr std::array<std::size_t, 9> firstRows() {
    // Relies on the static_assert above: each world's rows are contiguous, so rows[w] up to rows[w
    // + 1] spans World w + 1. For example, if World 1 had 10 rows and World 2 had 12, rows[0] = 0,
    // rows[1] = 10 and rows[2] = 22.
    std::array<std::size_t, 9> rows{};
    for (std::size_t i = 0; i < kLevelSpotNames.size(); ++i) {
        const auto world = static_cast<std::size_t>(kLevelSpotNames[i].world);
        if (kLevelSpotNames[i].entry == 0) {
            rows[world - 1] = i;
        }
    }
    // The sentinel lets World 8 be bounded the same way as the others.
    rows[8] = kLevelSpotNames.size();
    return rows;
}
constexpr std::array<std::size_t, 9> kFirstRows = firstRows();

// Finds a row in constant time as the world's first row plus the entry, accepted only if it falls
// before the next world's first row. With World 2 at rows 10 to 21, entry 5 gives row 15, while
// entry 12 gives row 22 and so nullptr. Worlds outside 1 to 8 and negative entries give nullptr.
const LevelSpotName* documentedSpot(int world, int entry) {
    if (world < 1 || world > 8 || entry < 0) {
        return nullptr;
    }
    const std::size_t row = kFirstRows[static_cast<std::size_t>(world - 1)] + static_cast<std::size_t>(entry);
    return row < kFirstRows[static_cast<std::size_t>(world)] ? &kLevelSpotNames[row] : nullptr;
}

// The codes of the enemy table run from 0 without a gap, so a code is its row.
constexpr bool enemyCodesAreRows() {
    for (std::size_t i = 0; i < kEnemyNames.size(); ++i) {
        if (kEnemyNames[i].code != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(enemyCodesAreRows(), "one row per object code, from 0x00 up");

// Four hex digits in HexStyle::offset form, used for the layout pointer in fallback level names.
std::string hex4(std::uint16_t value) { return hexText(value, HexStyle::offset, 4); }

// An empty chest or slot: no item.
constexpr int kNoItem = 0;

}  // namespace

// A documented name needs both a table row for the spot and equal pointers. A moved or changed
// level therefore gets "World w, entry e, layout …" built from the pointers it actually has.
std::string levelName(int world, int entry, const LevelPointers& level) {
    if (const LevelSpotName* spot = documentedSpot(world, entry);
        spot != nullptr && level == LevelPointers{spot->tileset, spot->enemyPointer, spot->layoutPointer}) {
        return std::string(spot->name);
    }
    return "World " + std::to_string(world) + ", entry " + std::to_string(entry) + ", layout " +
           hex4(level.layoutPointer);
}

// Uses the same test as levelName, so a kind is given exactly when the documented name would be.
std::optional<std::string_view> levelKind(int world, int entry, const LevelPointers& level) {
    if (const LevelSpotName* spot = documentedSpot(world, entry);
        spot != nullptr && level == LevelPointers{spot->tileset, spot->enemyPointer, spot->layoutPointer}) {
        return spot->kind;
    }
    return std::nullopt;
}

std::string lostLevelName(int number, const LevelPointers& level) {
    // The first row with that number wins; the pointers must still match, as for map spots.
    const auto lost = std::find_if(kLostLevelNames.begin(), kLostLevelNames.end(),
                                   [number](const LostLevelName& l) { return l.number == number; });
    if (lost != kLostLevelNames.end() &&
        level == LevelPointers{lost->tileset, lost->enemyPointer, lost->layoutPointer}) {
        return std::string(lost->name);
    }
    return "Lost level " + std::to_string(number) + ", layout " + hex4(level.layoutPointer);
}

std::optional<LevelPointers> lostLevelPointers(int number) {
    for (const LostLevelName& lost : kLostLevelNames) {
        if (lost.number == number) {
            return LevelPointers{lost.tileset, lost.enemyPointer, lost.layoutPointer};
        }
    }
    return std::nullopt;
}

// Code 0 is answered before the table search, so "nothing" holds whatever the table holds. Found
// codes return the players' full name, not the inventory's.
std::string itemName(int code) {
    if (code == kNoItem) {
        return "nothing";
    }
    for (const ItemName& item : kItemNames) {
        if (item.code == code) {
            return std::string(item.fullName);
        }
    }
    return "unknown item " + std::to_string(code);
}

std::string enemyText(int code) {
    const auto name = enemyName(code);
    // The fallback shows the code as two hex digits.
    return name ? std::string(*name) : "unknown object " + hexText(static_cast<std::uint64_t>(code), HexStyle::offset, 2);
}

std::optional<std::string_view> enemyName(int code) {
    // The bounds check plus the static_assert above make the code a direct index into the table.
    if (code < 0 || static_cast<std::size_t>(code) >= kEnemyNames.size()) {
        return std::nullopt;
    }
    return kEnemyNames[static_cast<std::size_t>(code)].name;
}

std::optional<std::string_view> musicName(int code) {
    for (const MusicName& music : kMusicNames) {
        if (music.code == code) {
            return music.name;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> mapObjectKindName(int kind) {
    for (const MapObjectKindName& object : kMapObjectKindNames) {
        if (object.kind == kind) {
            return object.name;
        }
    }
    return std::nullopt;
}

namespace {

// Linear search for the first row whose member named by key equals value. It returns a pointer
// into the table itself, or nullptr when no row matches.
template <class Row, class Key>
const Row* rowWith(const auto& table, Key Row::*key, auto value) {
    const auto row = std::find_if(table.begin(), table.end(), [&](const Row& r) { return r.*key == value; });
    return row != table.end() ? &*row : nullptr;
}

}  // namespace

std::string cardFaceName(int face) {
    const CardFaceName* row = rowWith(kCardFaceNames, &CardFaceName::face, face);
    return row != nullptr ? std::string(row->name) : "unknown card face " + std::to_string(face);
}

std::string tilesetName(int tileset) {
    const TilesetName* row = rowWith(kTilesetNames, &TilesetName::tileset, tileset);
    return row != nullptr ? std::string(row->name) : "unknown tileset " + std::to_string(tileset);
}

std::optional<std::string_view> itemPlaceName(std::int64_t offset) {
    const ItemPlaceName* row = rowWith(kItemPlaceNames, &ItemPlaceName::offset, offset);
    // std::optional(row->name) deduces optional<string_view>, matching the return type.
    return row != nullptr ? std::optional(row->name) : std::nullopt;
}

std::string musicText(int code) {
    const auto name = musicName(code);
    return name ? std::string(*name) : "unknown music " + std::to_string(code);
}

std::string mapObjectKindText(int kind) {
    const auto name = mapObjectKindName(kind);
    return name ? std::string(*name) : "unknown map object kind " + hexText(static_cast<std::uint64_t>(kind), HexStyle::offset, 2);
}

// Matches on the enemy pointer alone; the row's world is not consulted, and the first matching row
// wins.
std::optional<int> brosInBattle(std::uint16_t enemyPointer) {
    for (const BrosBattleFact& battle : kBrosBattles) {
        if (battle.enemyPointer == enemyPointer) {
            return battle.broSlots;
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> layoutFileOffset(int tileset, std::uint16_t layoutPointer) {
    // The bank each tileset's layouts lie in; -1 for none. The bank is
    // mapped at CPU $A000.
    constexpr std::array<int, 16> kLayoutBanks{-1, 15, 21, 16, 17, 19, 18, 18, 18, 20, 23, 19, 17, 19, 13, -1};
    constexpr std::int64_t kBankSize = 0x2000;
    constexpr std::int64_t kWindow = 0xA000;
    constexpr std::int64_t kHeaderSize = 0x10;
    // Accepts only tilesets 0 to 15 and pointers in the window $A000 to $BFFF; anything else gives
    // nothing.
    if (tileset < 0 || tileset >= static_cast<int>(kLayoutBanks.size()) || layoutPointer < kWindow ||
        layoutPointer >= kWindow + kBankSize) {
        return std::nullopt;
    }
    const int bank = kLayoutBanks[static_cast<std::size_t>(tileset)];
    // Tilesets 0 and 15 have no layout bank.
    if (bank < 0) {
        return std::nullopt;
    }
    // The bank's data follows the 16 bytes before bank 0. For example, tileset 1 (bank 15) with
    // pointer 0xA123 gives 0x10 + 15 × 0x2000 + 0x123 = 0x1E133.
    return kHeaderSize + bank * kBankSize + (layoutPointer - kWindow);
}

}  // namespace brimvale
