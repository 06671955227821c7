#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "steps/enemies/enemy_lists.h"
#include "steps/enemies/stage_enemies.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

namespace {

using namespace enemies;

// Bytes inside the enemy lists that other steps write before the enemy step
// runs (both autoscroll patches). None of them ever holds an end mark.
std::set<std::int64_t> foreignListWrites() {
    std::set<std::int64_t> writes{0xD6B7, 0xD6FB, 0xD72D, 0xD768, 0xD7A9, 0xD7F6, 0xD825, 0xCA74,
                                  0xCB63, 0xCC44, 0xCC6C, 0xCC6F, 0xCD28, 0xCDD3, 0xCDE7, 0xCDEA,
                                  0xCDED, 0xCF51, 0xD878, 0xD8DF, 0xD92D, 0xD980, 0xDA15};
    const std::array<std::pair<std::int64_t, int>, 14> runs{{{0xD6DB, 9},
                                                             {0xD6EA, 12},
                                                             {0xD789, 6},
                                                             {0xD7B3, 2},
                                                             {0xD7B6, 2},
                                                             {0xD7CA, 3},
                                                             {0xD7D0, 18},
                                                             {0xD7E5, 12},
                                                             {0xD7FD, 2},
                                                             {0xD800, 2},
                                                             {0xD82B, 12},
                                                             {0xD849, 6},
                                                             {0xD858, 6},
                                                             {0xD36A, 1}}};
    for (const auto& [from, count] : runs) {
        for (int i = 0; i < count; ++i) {
            writes.insert(from + i);
        }
    }
    return writes;
}

// Lock bytes of the fortresses (laid by the level data), the four stage
// chests and a whistle spot (item codes): each is the X or Y of a record,
// and that record keeps an ID of no group so that the enemy step leaves it.
// clang-format off
constexpr std::array<std::int64_t, 17> kLockBytes{
    0xD35F, 0xD262, 0xD3D3, 0xD3A1, 0xD536, 0xD55F, 0xD40F, 0xD2C7, 0xD4E1,
    0xCAE1, 0xD4B0, 0xD4FA, 0xD47E, 0xD597, 0xDA32, 0xDA37, 0xDA2D};
constexpr std::array<std::int64_t, 5> kItemBytes{0xCE9F, 0xDA3F, 0xD0E2, 0xC427, 0xD36A};

// IDs that no group holds and no rule looks at.
constexpr std::array<std::uint8_t, 7> kNeutralIds{0x00, 0x10, 0x1A, 0x25, 0x31, 0x90, 0xBA};
// IDs that set a flag or a pool rule.
constexpr std::array<std::uint8_t, 26> kRuleIds{
    0x81, 0x86, 0x2F, 0x28, 0x44, 0x7D, 0x7F, 0x7D, 0x56, 0x57, 0x83, 0x68, 0x69,
    0x70, 0x9E, 0x4B, 0x4C, 0xB7, 0x9F, 0x17, 0x62, 0x89, 0xAF, 0x2D, 0xA3, 0xA0};

std::uint8_t pickOf(SyntheticGame& game, IdList ids) {
    return ids[static_cast<std::size_t>(game.nextBelow(static_cast<int>(ids.size())))];
}

// A record of a list that the enemy rules can act on: mostly IDs of groups
// 0 and 8 and other groups, now and then an ID a rule looks for.
std::uint8_t plainId(SyntheticGame& game) {
    const int roll = game.nextBelow(20);
    if (roll < 8) return pickOf(game, kGroup0);
    if (roll < 12) return pickOf(game, kGroup8);
    if (roll < 14) return pickOf(game, kGroup3);
    if (roll < 15) return 0x3B;
    if (roll < 16) return pickOf(game, game.nextBelow(2) == 0 ? IdList{kGroup6} : IdList{kGroup7});
    if (roll < 18) return pickOf(game, kNeutralIds);
    return pickOf(game, kRuleIds);
}

struct ListPlan {
    std::int64_t start;
    std::int64_t limit;  // the end mark lies at or before it
    int fewest = 0;      // records the list must hold
};
// clang-format on

bool holdsKeptByte(std::int64_t record) {
    const auto within = [&](std::int64_t at) { return at > record && at < record + kRecordSize; };
    return std::any_of(kLockBytes.begin(), kLockBytes.end(), within) ||
           std::any_of(kItemBytes.begin(), kItemBytes.end(), within);
}

void layList(SyntheticGame& game, const ListPlan& plan, const std::set<std::int64_t>& foreign) {
    const std::int64_t r0 = firstRecordOf(plan.start);
    const int most = static_cast<int>((plan.limit - r0) / kRecordSize);
    int count = std::min(most, std::max(plan.fewest, game.nextBelow(9)));
    // The end mark never sits where another step writes.
    while (count > plan.fewest && foreign.count(r0 + kRecordSize * count) != 0) {
        --count;
    }
    while (count < most && foreign.count(r0 + kRecordSize * count) != 0) {
        ++count;
    }
    const bool keptFront = holdsKeptByte(r0);
    const bool special = std::find(kSpecialLists.begin(), kSpecialLists.end(), plan.start) != kSpecialLists.end();
    auto& image = game.image;
    for (int k = 0; k < count; ++k) {
        const std::int64_t record = r0 + kRecordSize * k;
        std::uint8_t id = plainId(game);
        if (keptFront || holdsKeptByte(record)) {
            id = pickOf(game, kNeutralIds);
        } else if (k == 0 && game.nextBelow(8) == 0) {
            id = 0xD3;
        } else if (special && game.nextBelow(2) == 0) {
            id = game.nextBelow(2) == 0 ? std::uint8_t{0x3B} : pickOf(game, kGroup1);
        }
        const auto at = static_cast<std::size_t>(record);
        image[at] = id;
        image[at + 1] = game.nextByte();
        image[at + 2] = game.nextByte();
    }
    image[static_cast<std::size_t>(r0 + kRecordSize * count)] = kEnemyListEnd;
}

// The records the list must hold so that a fixed record or the 0xDA3A
// record lies inside it.
int fewestRecords(std::int64_t start, std::int64_t limit) {
    int fewest = 0;
    const std::int64_t r0 = firstRecordOf(start);
    auto need = [&](std::int64_t record) {
        if (record >= r0 && record < limit && (record - r0) % kRecordSize == 0) {
            fewest = std::max(fewest, static_cast<int>((record - r0) / kRecordSize) + 1);
        }
    };
    for (const std::int64_t fixed : kFixedRecords) {
        need(fixed);
    }
    need(kGroup2Record);
    return fewest;
}

}  // namespace

void addEnemyData(SyntheticGame& game) {
    std::map<std::int64_t, std::uint8_t> kept;
    for (const std::int64_t at : kLockBytes) {
        kept[at] = game.image[static_cast<std::size_t>(at)];
    }
    const std::set<std::int64_t> starts(kEnemyListStarts.begin(), kEnemyListStarts.end());
    const auto foreign = foreignListWrites();
    for (auto it = starts.begin(); it != starts.end(); ++it) {
        const auto next = std::next(it);
        const std::int64_t limit = next == starts.end() ? *it + 16 : *next;
        layList(game, ListPlan{*it, limit, fewestRecords(*it, limit)}, foreign);
    }
    for (const auto& [at, value] : kept) {
        game.image[static_cast<std::size_t>(at)] = value;
    }
    for (const std::int64_t at : kItemBytes) {
        std::uint8_t& item = game.image[static_cast<std::size_t>(at)];
        if (item < 1 || item > 13) {
            item = static_cast<std::uint8_t>(1 + game.nextBelow(13));
        }
    }
}

}  // namespace brimvale::test_support
