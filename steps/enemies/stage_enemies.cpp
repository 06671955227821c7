#include "steps/enemies/stage_enemies.h"

#include <algorithm>
#include <bit>

#include "core/generation_error.h"
#include "steps/enemies/enemy_lists.h"

namespace brimvale::enemies {

namespace {

template <class Range, class Value>
bool contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

// For each ID, the replacement groups that hold it (bit g for group g):
// looked up for every record visit instead of searched.
constexpr std::array<std::uint16_t, 256> kGroupsOfId = [] {
    std::array<std::uint16_t, 256> groups{};
    for (std::size_t g = 0; g < kReplacementGroups.size(); ++g) {
        for (const std::uint8_t id : kReplacementGroups[g]) {
            groups[id] = static_cast<std::uint16_t>(groups[id] | (1U << g));
        }
    }
    return groups;
}();

bool inGroup(std::uint8_t id, std::size_t g) { return ((kGroupsOfId[id] >> g) & 1U) != 0; }

bool inA0Range(std::uint8_t id) { return id >= 0xA0 && id <= 0xA7; }

bool seenAny(const EnemyListState& list, IdList ids) {
    return std::any_of(ids.begin(), ids.end(), [&](std::uint8_t id) { return list.seen(id); });
}

// IDs of the pool rules that are no group of their own.
constexpr std::array<std::uint8_t, 3> kPool1Ids{0x83, 0x68, 0x69};
constexpr std::array<std::uint8_t, 2> kLatePool2Ids{0xB7, 0x9F};

std::uint8_t pickFrom(RandomSource& random, IdList ids) {
    return ids[static_cast<std::size_t>(random.below(ids.size()))];
}

// Runs visit over every record of the list, ending the generation if the
// list runs past the end of the image (an earlier step may have rewritten
// bytes inside it).
template <class Visit>
void forEachRecord(RomImage& image, const EnemyListState& list, Visit&& visit) {
    if (!walkEnemyList(image, list.start, visit)) {
        throw GenerationError("While randomizing the enemies: " + enemyListEndProblem(list.start));
    }
}

constexpr std::size_t kChangesReserved = 8;

// Writes a record's code and notes the change: the code it had first and the
// one it has now.
void setCode(RomImage& image, EnemyListState& list, std::int64_t r, std::uint8_t code) {
    const std::uint8_t was = image.byte(r);
    image.setByte(r, code);
    const auto known = std::find_if(list.changes.begin(), list.changes.end(),
                                    [r](const RecordChange& change) { return change.at == r; });
    if (known != list.changes.end()) {
        known->now = code;
    } else if (was != code) {
        if (list.changes.empty()) {
            // Room for the changes of most lists at once.
            list.changes.reserve(kChangesReserved);
        }
        list.changes.push_back({r, was, code});
    }
}

// Writes a column or row byte of a record (or of the inserted record) and
// notes it as setCode notes codes: an item chest's item is such a byte.
void setPosition(RomImage& image, EnemyListState& list, std::int64_t at, std::uint8_t value) {
    const std::uint8_t was = image.byte(at);
    image.setByte(at, value);
    const auto known = std::find_if(list.positions.begin(), list.positions.end(),
                                    [at](const RecordChange& change) { return change.at == at; });
    if (known != list.positions.end()) {
        known->now = value;
    } else if (was != value) {
        list.positions.push_back({at, was, value});
    }
}

// --- scan pass ---------------------------------------------------------------

// The first 0x7D or 0x7F of a list decides with one coin draw whether it and
// the later ones stay or all become 0xA0; after a 0x56 or 0x57 every later
// one becomes 0xA0 without a draw.
void scanCoinRecord(RomImage& image, RandomSource& random, EnemyListState& list, std::int64_t r) {
    if (!list.coinMet) {
        list.coinMet = true;
        if (random.draw() & 1) {
            list.coinKeep = true;
        } else {
            list.coinKeep = false;
            setCode(image, list, r, 0xA0);
        }
    } else if (!list.coinKeep) {
        setCode(image, list, r, 0xA0);
    }
}

void scanRecord(RomImage& image, RandomSource& random, EnemyListState& list, std::int64_t r) {
    const std::uint8_t id = image.byte(r);
    if (id == 0xAF) {
        // An inserted record left by an earlier pass over this list.
        setPosition(image, list, r + 1, static_cast<std::uint8_t>(image.byte(r + 1) + 10));
        setCode(image, list, r, 0x6C);
    } else if (id == 0x2D) {
        setCode(image, list, r, 0x6C);
    } else if (inGroup(id, 2)) {
        list.group2Flag = true;
    } else if (id == 0x7D || id == 0x7F) {
        scanCoinRecord(image, random, list, r);
    } else if (id == 0x56 || id == 0x57) {
        list.coinMet = true;
        list.coinKeep = false;
    }

    const std::uint8_t now = image.byte(r);
    if (inA0Range(now)) {
        list.a0RangeFlag = true;
    }
    if (inGroup(now, 1)) {
        list.group1Flag = true;
    }
    if (now == 0x2F) {
        list.flag2F = true;
    }
    list.seenIds[now] = true;
}

// --- replace pass ------------------------------------------------------------

// Groups 0 and 8 take their pick from group 0 on an odd parity draw or in a
// pool-5 list, otherwise from the list's pool.
std::uint8_t pickFromListSource(RandomSource& random, const EnemyListState& list) {
    const bool odd = (random.draw() & 1) != 0;
    const IdList source = odd || list.poolIndex == kGroupZeroOnlyPool
                              ? IdList{kGroup0}
                              : kPools[static_cast<std::size_t>(list.poolIndex)];
    std::uint8_t pick = pickFrom(random, source);
    while (list.start == kListWithout74 && pick == 0x74) {
        pick = pickFrom(random, source);
    }
    return pick;
}

void writeInsertedRecord(RomImage& image, EnemyListState& list) {
    const std::int64_t r0 = firstRecordOf(list.start);
    const std::int64_t target = image.byte(r0) == 0xD3 ? r0 + kRecordSize : r0;
    setCode(image, list, target, kInsertedRecord[0]);
    for (std::size_t k = 1; k < kInsertedRecord.size(); ++k) {
        setPosition(image, list, target + static_cast<std::int64_t>(k), kInsertedRecord[k]);
    }
}

// One group match of record r: a pick from the group, re-drawn past the
// picks the list cannot take, then overridden for groups 0 and 8 (list
// pool), the one record that stays in group 2 and the special lists' group-1
// enemies; written, and the pool, Y shift and inserted record follow it.
void replaceInGroup(RomImage& image, RandomSource& random, EnemyListState& list, std::int64_t r, int g) {
    const IdList group = kReplacementGroups[static_cast<std::size_t>(g)];
    const std::uint8_t orig = image.byte(r);
    std::uint8_t pick = pickFrom(random, group);
    while (list.start == kListWithout74 && pick == 0x74) {
        pick = pickFrom(random, group);
    }
    while (list.a0RangeFlag && pick == 0x3F) {
        pick = pickFrom(random, group);
    }
    if (orig == 0x3B && list.specialList) {
        pick = 0x3B;
    }
    if (g == 0 || g == 8) {
        pick = pickFromListSource(random, list);
    }
    if (r == kGroup2Record) {
        pick = kGroup2[static_cast<std::size_t>(random.below(3) + 1)];
    }
    if (g == 1 && list.specialList) {
        pick = orig;
    }
    setCode(image, list, r, pick);
    if (pick == 0x2D) {
        list.poolIndex = kGroupZeroOnlyPool;
        list.insertGuard = 10;
    }
    if (contains(kYShiftIds, pick)) {
        setPosition(image, list, r + 2, static_cast<std::uint8_t>(image.byte(r + 2) - 1));
    }
    if (list.insertGuard == 0 && list.poolIndex == kGroupZeroOnlyPool) {
        writeInsertedRecord(image, list);
    }
    ++list.insertGuard;
}

void replaceRecord(RomImage& image, RandomSource& random, EnemyListState& list, std::int64_t r) {
    if (contains(kFixedRecords, r)) {
        return;
    }
    // Each group sees the ID as the earlier groups of this visit left it:
    // the next group to replace it is the first of the later groups that
    // hold the ID it has now.
    for (std::size_t g = 0; g < kReplacementGroups.size(); ++g) {
        const unsigned later = static_cast<unsigned>(kGroupsOfId[image.byte(r)]) >> g;
        if (later == 0) {
            return;
        }
        g += static_cast<std::size_t>(std::countr_zero(later));
        replaceInGroup(image, random, list, r, static_cast<int>(g));
    }
}

// --- pool rules --------------------------------------------------------------
//
// After the scan, what a list holds may tie it to a pool whatever the pool
// draw gave. The rules run in the order of kPoolRules and a later one
// overrides the pool an earlier one chose, so their order is part of the
// output.

// Lists with a group-2 enemy or a 0x2F draw their pool again among pools 0
// to 3: never the lone 0x2D of pool 4 nor group 0 alone.
void redrawPoolBesideGroup2(RandomSource& random, EnemyListState& list) {
    if (list.group2Flag || list.flag2F) {
        list.poolIndex = static_cast<int>(random.below(4));
    }
}

// Lists with one of the pool-2 IDs draw from pool 2.
void poolTwoForPool2Ids(RandomSource&, EnemyListState& list) {
    if (seenAny(list, kPool2Ids)) {
        list.poolIndex = 2;
    }
}

// The special lists keep their group-1 enemies and their 0x3B, and draw
// from pool 2.
void markSpecialList(RandomSource&, EnemyListState& list) {
    if (contains(kSpecialLists, list.start)) {
        list.specialList = true;
        list.poolIndex = 2;
    }
}

// A list whose 0x7D and 0x7F records stayed draws from pool 3.
void poolThreeForKeptCoinRecords(RandomSource&, EnemyListState& list) {
    if (list.coinKeep) {
        list.poolIndex = 3;
    }
}

// Lists with 0x83, 0x68, 0x69 or 0x70 draw from pool 1.
void poolOneForPool1Ids(RandomSource&, EnemyListState& list) {
    if (seenAny(list, kPool1Ids)) {
        list.poolIndex = 1;
    }
}
void poolOneFor0x70(RandomSource&, EnemyListState& list) {
    if (list.seen(0x70)) {
        list.poolIndex = 1;
    }
}

// Two lists never get the inserted record at their front.
void guardListsWithoutInsert(RandomSource&, EnemyListState& list) {
    if (contains(kListsWithoutInsert, list.start)) {
        list.insertGuard = 10;
    }
}

// A list with 0x9E draws from group 0 only and never gets the inserted record.
void groupZeroOnlyFor0x9E(RandomSource&, EnemyListState& list) {
    if (list.seen(0x9E)) {
        list.poolIndex = kGroupZeroOnlyPool;
        list.insertGuard = 10;
    }
}

// Lists with a group-5 enemy draw from pool 0.
void poolZeroForGroup5(RandomSource&, EnemyListState& list) {
    if (seenAny(list, kGroup5)) {
        list.poolIndex = 0;
    }
}

// Lists with 0xB7 or 0x9F draw from pool 2, whatever the rules before said.
void poolTwoForLateIds(RandomSource&, EnemyListState& list) {
    if (seenAny(list, kLatePool2Ids)) {
        list.poolIndex = 2;
    }
}

// Lists with a group-1 enemy or 0x89 draw from group 0 only; their insert
// guard moves on by one, so a list the other rules left unguarded still gets
// no inserted record.
void groupZeroOnlyForGroup1(RandomSource&, EnemyListState& list) {
    if (list.group1Flag || list.seen(0x89)) {
        list.poolIndex = kGroupZeroOnlyPool;
        list.insertGuard += 1;
    }
}

using PoolRule = void (*)(RandomSource&, EnemyListState&);
// clang-format off
constexpr std::array<PoolRule, 11> kPoolRules{
    redrawPoolBesideGroup2, poolTwoForPool2Ids,      markSpecialList, poolThreeForKeptCoinRecords,
    poolOneForPool1Ids,     poolOneFor0x70,          guardListsWithoutInsert, groupZeroOnlyFor0x9E,
    poolZeroForGroup5,      poolTwoForLateIds,       groupZeroOnlyForGroup1,
};
// clang-format on

}  // namespace

void drawPool(RandomSource& random, EnemyListState& list) { list.poolIndex = static_cast<int>(random.below(6)); }

void scanPass(RomImage& image, RandomSource& random, EnemyListState& list) {
    forEachRecord(image, list, [&](std::int64_t r) { scanRecord(image, random, list, r); });
}

void applyPoolRules(RandomSource& random, EnemyListState& list) {
    for (const PoolRule rule : kPoolRules) {
        rule(random, list);
    }
}

void replacePass(RomImage& image, RandomSource& random, EnemyListState& list) {
    forEachRecord(image, list, [&](std::int64_t r) { replaceRecord(image, random, list, r); });
}

EnemyListState randomizeEnemyList(RomImage& image, RandomSource& random, std::int64_t listStart) {
    EnemyListState list;
    list.start = listStart;
    drawPool(random, list);
    scanPass(image, random, list);
    applyPoolRules(random, list);
    replacePass(image, random, list);
    return list;
}

EnemyDecisions randomizeEnemies(RomImage& image, std::int64_t seed) {
    RandomSource random(seed);
    random.discard(2);
    EnemyDecisions decisions;
    decisions.lists.reserve(kEnemyListStarts.size());
    for (const std::int64_t listStart : kEnemyListStarts) {
        EnemyListState list = randomizeEnemyList(image, random, listStart);
        // A record given back the code it had did not change.
        const auto unchanged = [](const RecordChange& change) { return change.was == change.now; };
        std::erase_if(list.changes, unchanged);
        std::erase_if(list.positions, unchanged);
        if (!list.changes.empty() || !list.positions.empty()) {
            decisions.lists.push_back({listStart, static_cast<std::uint16_t>(listStart - kEnemyDataShift),
                                       std::move(list.changes), std::move(list.positions)});
        }
    }
    return decisions;
}

}  // namespace brimvale::enemies
