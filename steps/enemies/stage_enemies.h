#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/random_source.h"
#include "core/rom_image.h"
#include "steps/enemies/enemy_decisions.h"

namespace brimvale::enemies {

using IdList = std::span<const std::uint8_t>;

// Replacement groups, tested in this order; picks index them, so the order
// inside each group matters too.
inline constexpr std::array<std::uint8_t, 9> kGroup0{0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x72, 0x73, 0x74, 0x80};
inline constexpr std::array<std::uint8_t, 9> kGroup1{0x17, 0x48, 0x61, 0x62, 0x63, 0x64, 0x6A, 0x76, 0x77};
inline constexpr std::array<std::uint8_t, 4> kGroup2{0x81, 0x82, 0x86, 0x87};
inline constexpr std::array<std::uint8_t, 4> kGroup3{0x2F, 0x30, 0x3F, 0x45};
inline constexpr std::array<std::uint8_t, 2> kGroup4{0x2D, 0x3B};
inline constexpr std::array<std::uint8_t, 2> kGroup5{0x4B, 0x4C};
inline constexpr std::array<std::uint8_t, 4> kGroup6{0xA0, 0xA2, 0xA4, 0xA6};
inline constexpr std::array<std::uint8_t, 4> kGroup7{0xA1, 0xA3, 0xA5, 0xA7};
// Pools 0 to 3 one after another.
inline constexpr std::array<std::uint8_t, 18> kGroup8{0x29, 0x2A, 0x33, 0x39, 0x3D, 0x40, 0x46, 0x4F, 0x2B,
                                                      0x55, 0x70, 0x71, 0x58, 0x59, 0x7A, 0x7B, 0x7C, 0x7E};
// clang-format off
inline constexpr std::array<IdList, 9> kReplacementGroups{
    kGroup0, kGroup1, kGroup2, kGroup3, kGroup4, kGroup5, kGroup6, kGroup7, kGroup8};

// List pools: a record of group 0 or 8 draws from group 0 or from the pool
// of its list. Pool 5 is empty; its lists draw from group 0 only.
inline constexpr std::array<std::uint8_t, 8> kPool0{0x29, 0x2A, 0x33, 0x39,
                                                    0x3D, 0x40, 0x46, 0x4F};
inline constexpr std::array<std::uint8_t, 4> kPool1{0x2B, 0x55, 0x70, 0x71};
inline constexpr std::array<std::uint8_t, 2> kPool2{0x58, 0x59};
inline constexpr std::array<std::uint8_t, 4> kPool3{0x7A, 0x7B, 0x7C, 0x7E};
inline constexpr std::array<std::uint8_t, 1> kPool4{0x2D};
inline constexpr std::array<IdList, 6> kPools{kPool0, kPool1, kPool2, kPool3, kPool4, IdList{}};
inline constexpr int kGroupZeroOnlyPool = 5;

// Records (offsets of their ID bytes) that the replace pass leaves alone.
inline constexpr std::array<std::int64_t, 7> kFixedRecords{0xC60E, 0xD22E, 0xC5D6, 0xC5DC,
                                                           0xCAB4, 0xC465, 0xCDAA};
// IDs that put a list on pool 2.
inline constexpr std::array<std::uint8_t, 9> kPool2Ids{0x28, 0x38, 0x36, 0x27, 0x37,
                                                       0x24, 0x2C, 0x3C, 0x44};
// Lists that keep their group-1 IDs and their 0x3B, and draw from pool 2.
inline constexpr std::array<std::int64_t, 4> kSpecialLists{0xCA33, 0xCD27, 0xCB1A, 0xCA73};
// Lists that never get the inserted record.
inline constexpr std::array<std::int64_t, 2> kListsWithoutInsert{0xCE5B, 0xD2C9};
// IDs whose records move up by one when written.
inline constexpr std::array<std::uint8_t, 9> kYShiftIds{0x3F, 0x7A, 0x7B, 0x7C, 0x7E,
                                                        0x81, 0x82, 0x86, 0x87};
// The record written at the front of some lists.
inline constexpr std::array<std::uint8_t, 3> kInsertedRecord{0xAF, 0x02, 0x11};

// The list that never gets 0x74, and the record that always ends in group 2.
inline constexpr std::int64_t kListWithout74 = 0xCDA3;
inline constexpr std::int64_t kGroup2Record = 0xDA3A;

// What the step knows about the list it is working on; set up afresh for
// every entry of the list table.
struct EnemyListState {
    std::int64_t start = 0;
    int poolIndex = 0;
    std::array<bool, 256> seenIds{};
    bool group2Flag = false;
    bool flag2F = false;
    bool group1Flag = false;
    bool a0RangeFlag = false;  // an ID from 0xA0 to 0xA7 was seen
    bool coinMet = false;      // a 0x7D, 0x7F, 0x56 or 0x57 was met
    bool coinKeep = false;     // the 0x7D and 0x7F records stay
    bool specialList = false;
    int insertGuard = 0;
    std::vector<RecordChange> changes;  // every record whose code the list's run changed
    std::vector<RecordChange> positions;  // every column or row byte it changed

    bool seen(std::uint8_t id) const { return seenIds[id]; }
};
// clang-format on

// The four stages of one list, in the order the step runs them.
void drawPool(RandomSource& random, EnemyListState& list);
void scanPass(RomImage& image, RandomSource& random, EnemyListState& list);
void applyPoolRules(RandomSource& random, EnemyListState& list);
void replacePass(RomImage& image, RandomSource& random, EnemyListState& list);

// All four for the list at listStart; returns the state they left.
EnemyListState randomizeEnemyList(RomImage& image, RandomSource& random, std::int64_t listStart);

// The stage-enemy step: every list of the list table in its order, all from
// one engine.
EnemyDecisions randomizeEnemies(RomImage& image, std::int64_t seed);

}  // namespace brimvale::enemies
