#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/rom_image.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/level_decisions.h"

namespace brimvale::levels {

// A run of bytes written to consecutive file offsets.
struct BytePatch {
    std::int64_t offset;
    std::array<std::uint8_t, 18> bytes;  // the longest run is 18 bytes
    std::size_t length;
};

// A patch built from a list of bytes, checked to fit at compile time.
consteval BytePatch patchAt(std::int64_t offset, std::initializer_list<std::uint8_t> values) {
    BytePatch patch{offset, {}, values.size()};
    if (values.size() > patch.bytes.size()) {
        throw "patch too long";
    }
    std::size_t i = 0;
    for (const std::uint8_t v : values) {
        patch.bytes[i++] = v;
    }
    return patch;
}

// --- the airship patch -------------------------------------------------------

// Each airship's enemy data (world 5 first, as the data lies): the byte after
// the autoscroll object cleared, and some enemies moved.
// clang-format off
inline constexpr std::array<BytePatch, 20> kShipEnemyPatches{{
    // World 5, enemy data at 0xD6B6.
    patchAt(0xD6B7, {0x00}),
    patchAt(0xD6DB, {0xBC, 0x5A, 0x0E, 0xCA, 0x5D, 0x0A, 0xC9, 0x5F, 0x10}),
    patchAt(0xD6EA, {0xC8, 0x65, 0x10, 0xCB, 0x66, 0x0A, 0xC8, 0x68, 0x10, 0xCB, 0x6A, 0x0A}),
    // World 1, 0xD6FA.
    patchAt(0xD6FB, {0x00}),
    // World 2, 0xD72C.
    patchAt(0xD72D, {0x00}),
    // World 3, 0xD767.
    patchAt(0xD768, {0x00}),
    patchAt(0xD789, {0xC8, 0x3C, 0x10, 0xCA, 0x3F, 0x0A}),
    // World 4, 0xD7A8.
    patchAt(0xD7A9, {0x00}),
    patchAt(0xD7B3, {0x14, 0x11}),
    patchAt(0xD7B6, {0x15, 0x0F}),
    patchAt(0xD7CA, {0xBE, 0x3A, 0x0B}),
    patchAt(0xD7D0, {0xAC, 0x3F, 0x11, 0xB1, 0x49, 0x0A, 0xB2, 0x4A, 0x0E, 0xB1, 0x52, 0x11, 0xB2,
                     0x55, 0x0C, 0xAC, 0x57, 0x0E}),
    patchAt(0xD7E5, {0x9D, 0x62, 0x11, 0xB1, 0x68, 0x10, 0xAC, 0x6A, 0x0D, 0xB1, 0x6B, 0x0B}),
    // World 6, 0xD7F5.
    patchAt(0xD7F6, {0x00}),
    patchAt(0xD7FD, {0x11, 0x11}),
    patchAt(0xD800, {0x13, 0x0F}),
    // World 7, 0xD824.
    patchAt(0xD825, {0x00}),
    patchAt(0xD82B, {0xAE, 0x14, 0x08, 0xAA, 0x15, 0x0A, 0x9D, 0x17, 0x07, 0x9D, 0x1E, 0x07}),
    patchAt(0xD849, {0xAE, 0x5A, 0x0A, 0xBE, 0x5B, 0x0D}),
    patchAt(0xD858, {0xAA, 0x8A, 0x0D, 0xBE, 0x8B, 0x09}),
}};
// clang-format on

// The airship entry (the castle spot) of worlds 1 to 7 in the world level
// tables: row/tileset byte (tileset 0xA), enemy pointer, layout pointer.
struct ShipEntryPatch {
    int world;
    int entry;
    std::int64_t rowTilesetOffset;
    std::uint8_t rowTileset;
    std::int64_t enemyPointerOffset;
    std::uint8_t enemyLow, enemyHigh;
    std::int64_t layoutPointerOffset;
    std::uint8_t layoutLow, layoutHigh;
};
// The pointers are those of the world's own airship.
constexpr ShipEntryPatch shipEntry(int world, int entry, std::int64_t rowTilesetOffset, std::uint8_t rowTileset,
                                   std::int64_t enemyPointerOffset, std::int64_t layoutPointerOffset) {
    const AirshipPointers& ship = kAirships[static_cast<std::size_t>(world - 1)];
    return {world,         entry,          rowTilesetOffset,    rowTileset,     enemyPointerOffset,
            ship.enemyLow, ship.enemyHigh, layoutPointerOffset, ship.layoutLow, ship.layoutHigh};
}
// clang-format off
inline constexpr std::array<ShipEntryPatch, 7> kShipEntryPatches{{
    shipEntry(1, 17, 0x19449, 0x8A, 0x19484, 0x194AE),
    shipEntry(2, 36, 0x194DE, 0x6A, 0x19560, 0x195BE),
    shipEntry(3, 49, 0x19609, 0x8A, 0x196A2, 0x1970A),
    shipEntry(4, 6, 0x1971A, 0x6A, 0x19764, 0x197A8),
    shipEntry(5, 35, 0x19807, 0xAA, 0x1987E, 0x198D2),
    shipEntry(6, 53, 0x19919, 0x6A, 0x199C0, 0x19A32),
    shipEntry(7, 43, 0x19A69, 0x9A, 0x19AF0, 0x19B4C),
}};
// clang-format on
static_assert(kShipEntryPatches[0].enemyLow == 0xEA && kShipEntryPatches[6].layoutHigh == 0xB4);

// Bytes 6 and 7 of each airship's layout, worlds 1 to 7.
inline constexpr std::array<std::int64_t, 7> kShipLayoutBytes{0x2EDCD, 0x2EEC1, 0x2F01F, 0x2F150,
                                                              0x2ECAD, 0x2F2C9, 0x2F49F};
inline constexpr std::array<std::uint8_t, 2> kShipLayoutValues{0xAA, 0x0A};

// One byte of game code.
inline constexpr std::int64_t kShipCodeOffset = 0x3D7AD;
inline constexpr std::uint8_t kShipCodeValue = 0x80;

// --- the stage patch ---------------------------------------------------------

struct ByteSet {
    std::int64_t offset;
    std::uint8_t value;
};

// Stages 1-4, 3-6, 5-6, 6-2, 6-7, 7-4 and the World 8 tanks, ship and boat.
// clang-format off
inline constexpr std::array<ByteSet, 20> kStageScrollBytes{{
    {0xCA74, 0x00}, {0xCB63, 0x00}, {0xCC44, 0x00}, {0xCC6C, 0x69}, {0xCC6F, 0x6C},
    {0xCD28, 0x00}, {0xCDD3, 0x00}, {0xCDE7, 0x13}, {0xCDEA, 0x12}, {0xCDED, 0x16},
    {0xCF51, 0x00}, {0xD878, 0x00}, {0xD8DF, 0x50}, {0xD92D, 0x00}, {0xD980, 0x00},
    {0xDA15, 0x00}, {0x23162, 0xAC}, {0x23B00, 0xAC}, {0x2F62E, 0x0A}, {0x2FC2C, 0x0A},
}};
// clang-format on

// Every third byte from 0x24E6A while below 0x24EC0 is raised by 6.
inline constexpr std::int64_t kStageRaiseFirst = 0x24E6A;
inline constexpr std::int64_t kStageRaiseEnd = 0x24EC0;
inline constexpr std::int64_t kStageRaiseStep = 3;
inline constexpr int kStageRaiseCount = 29;
inline constexpr std::uint8_t kStageRaiseBy = 6;
static_assert((kStageRaiseEnd - kStageRaiseFirst + kStageRaiseStep - 1) / kStageRaiseStep == kStageRaiseCount);

// The airships of worlds 1 to 7 stop flying away: their autoscroll objects go,
// some of their enemies move, their castle-spot entries and layouts are set,
// and one byte of game code changes. The level shuffle runs after this and
// moves the rewritten airship entries with the castles. Returns the castle
// spots it gave their world's airship.
ShipAutoscrollDecisions removeShipAutoscrollers(RomImage& image);

// The autoscrolling stages scroll no more. Only level data is written, so the
// bytes travel with the levels wherever the level shuffle put them. The
// raised bytes are raised from what the image holds now: the step runs once
// per generation on a freshly read image.
AutoscrollDecisions removeAutoscrollers(RomImage& image);

}  // namespace brimvale::levels
