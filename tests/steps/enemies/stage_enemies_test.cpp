/*
 * Tests the per-list enemy randomizer, both stage by stage and as a whole. drawPool chooses a
 * pool, scanPass rewrites records and notes what it saw in an EnemyListState, applyPoolRules
 * settles the pool, and randomizeEnemyList and randomizeEnemies run lists on a real image. Test
 * lists sit in an image filled with end marks, and seedWhere finds a seed whose twin draws give a
 * wanted outcome. The tests check drawCount as well as bytes, which pins how many draws each stage
 * uses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "generator/brimvale_generator.h"
#include "steps/enemies/enemy_lists.h"
#include "steps/enemies/stage_enemies.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

using namespace enemies;

// One three-byte record laid out as id, x, y; most cases keep the default x and y.
struct Record {
    std::uint8_t id;
    std::uint8_t x = 0x05;
    std::uint8_t y = 0x20;
};

// An image where every byte is an end mark, with one list laid at `start`.
RomImage imageWithList(std::int64_t start, const std::vector<Record>& records) {
    // Because every byte is an end mark, the byte after the last laid record ends the list, and an
    // empty vector gives an empty list.
    std::vector<std::uint8_t> bytes(0x10000, kEnemyListEnd);
    // Records are written back to back from firstRecordOf(start), so record k sits at offset 3k.
    auto at = static_cast<std::size_t>(firstRecordOf(start));
    for (const Record& r : records) {
        bytes[at++] = r.id;
        bytes[at++] = r.x;
        bytes[at++] = r.y;
    }
    return RomImage(std::move(bytes));
}

// The id of record k lives at firstRecordOf(start) + 3k; for k = 2 that is offset +6.
std::uint8_t idOf(const RomImage& image, std::int64_t start, int k) { return image.byte(firstRecordOf(start) + 3 * k); }

// The first seed whose draws, seen from a twin source, satisfy `wanted`.
std::int64_t seedWhere(const std::function<bool(RandomSource&)>& wanted) {
    // This loop has no upper bound: it returns the first matching seed, counting from 1.
    for (std::int64_t seed = 1;; ++seed) {
        RandomSource twin(seed);
        if (wanted(twin)) {
            return seed;
        }
    }
}

constexpr std::int64_t kPlainList = 0xC537;  // no rule names it

bool inGroup(IdList group, std::uint8_t id) { return std::find(group.begin(), group.end(), id) != group.end(); }

TEST(EnemyTables, ListsGroupsAndPoolsHaveTheirShape) {
    // The set drops duplicates, so this counts distinct starts, not the length of the table, which
    // may repeat a start.
    EXPECT_EQ(std::set<std::int64_t>(kEnemyListStarts.begin(), kEnemyListStarts.end()).size(), 206u);
    // The group sizes add up to 56 IDs.
    const std::array<std::size_t, 9> sizes{9, 9, 4, 4, 2, 2, 4, 4, 18};
    std::set<std::uint8_t> all;
    std::size_t total = 0;
    for (std::size_t g = 0; g < 9; ++g) {
        EXPECT_EQ(kReplacementGroups[g].size(), sizes[g]);
        all.insert(kReplacementGroups[g].begin(), kReplacementGroups[g].end());
        total += kReplacementGroups[g].size();
    }
    // The union equals the summed sizes only if no ID is in two groups.
    EXPECT_EQ(all.size(), total) << "an ID in two groups";
    std::vector<std::uint8_t> pools;
    for (std::size_t p = 0; p < 4; ++p) {
        pools.insert(pools.end(), kPools[p].begin(), kPools[p].end());
    }
    // Pools 0 to 3, joined in order, are exactly group 8, and pool 5 has no IDs.
    EXPECT_EQ(pools, std::vector<std::uint8_t>(kGroup8.begin(), kGroup8.end()));
    EXPECT_TRUE(kPools[5].empty());
}

// An empty list uses only the pool draw and leaves every byte as it was.
TEST(StageEnemies, EmptyListCostsOneDrawAndStaysUnchanged) {
    RomImage image = imageWithList(kPlainList, {});
    const RomImage before = image;
    RandomSource random(3);
    randomizeEnemyList(image, random, kPlainList);
    EXPECT_EQ(random.drawCount(), 1u);
    EXPECT_EQ(image.data(), before.data());
}

TEST(StageEnemies, ScanRewritesInsertedRecordsAnd2DAndDecidesTheCoinRecords) {
    const std::vector<Record> records{{0xAF, 0x02, 0x11}, {0x2D}, {0x7D}, {0x7F}, {0x56}, {0x7D}};
    for (const bool odd : {false, true}) {
        // The first draw picks the pool, and the low bit of the second draw is the coin; this
        // finds a seed whose coin matches `odd`.
        const std::int64_t seed = seedWhere([&](RandomSource& twin) {
            twin.draw();  // the pool draw
            return ((twin.draw() & 1) != 0) == odd;
        });
        RomImage image = imageWithList(kPlainList, records);
        RandomSource random(seed);
        EnemyListState list;
        list.start = kPlainList;
        drawPool(random, list);
        scanPass(image, random, list);
        // The coin is drawn once for the whole list, even though it has two coin records.
        EXPECT_EQ(random.drawCount(), 2u) << "one coin draw per list";
        EXPECT_EQ(idOf(image, kPlainList, 0), 0x6C);
        // The rewrite also adds 10 to x, so the 0x02 laid here becomes 0x0C.
        EXPECT_EQ(image.byte(firstRecordOf(kPlainList) + 1), 0x0C);
        // A 0x2D record is rewritten to 0x6C too.
        EXPECT_EQ(idOf(image, kPlainList, 1), 0x6C);
        // With an even coin, the 0x7D and 0x7F records become 0xA0; with an odd coin they stay.
        EXPECT_EQ(idOf(image, kPlainList, 2), odd ? 0x7D : 0xA0);
        EXPECT_EQ(idOf(image, kPlainList, 3), odd ? 0x7F : 0xA0);
        EXPECT_EQ(idOf(image, kPlainList, 5), 0xA0) << "after 0x56 every 0x7D becomes 0xA0";
        EXPECT_FALSE(list.coinKeep);
        EXPECT_TRUE(list.a0RangeFlag);
        EXPECT_TRUE(list.seen(0x6C));
        // seen records the ID after rewriting, so the original 0xAF is absent.
        EXPECT_FALSE(list.seen(0xAF));
    }
}

// A single applyPoolRules scenario together with the state it is expected to leave.
struct PoolCase {
    const char* name;
    std::int64_t start;
    std::vector<std::uint8_t> ids;
    int pool;  // -1: the second pool draw decides
    // The expected insertGuard value.
    int guard;
    // The expected specialList value.
    bool special;
    unsigned draws;  // 2 when the group-2 rule draws the pool again
};

TEST(StageEnemies, EachPoolRuleWinsOverTheEarlierOnes) {
    // Each case pairs a rule's ID with one from an earlier rule, to show that the later rule
    // decides. For example {0x81, 0x28} still costs the group-2 redraw (2 draws), yet ends on pool
    // 2.
    const std::vector<PoolCase> cases{
        {"group 2 draws again", kPlainList, {0x81}, -1, 0, false, 2},
        {"0x2F draws again", kPlainList, {0x2F}, -1, 0, false, 2},
        {"pool-2 ID over 1", kPlainList, {0x81, 0x28}, 2, 0, false, 2},
        {"special list over 2", 0xCA33, {0x81}, 2, 0, true, 2},
        {"0x83 over special", 0xCB1A, {0x83}, 1, 0, true, 1},
        {"0x70 over 2", kPlainList, {0x44, 0x70}, 1, 0, false, 1},
        {"no insert list", 0xCE5B, {0x28}, 2, 10, false, 1},
        {"0x9E over 5", kPlainList, {0x68, 0x9E}, 5, 10, false, 1},
        {"0x4B over 8", kPlainList, {0x9E, 0x4B}, 0, 10, false, 1},
        {"0xB7 over 9", kPlainList, {0x4C, 0xB7}, 2, 0, false, 1},
        {"0x9F over 9", kPlainList, {0x4C, 0x9F}, 2, 0, false, 1},
        {"group 1 over 10", kPlainList, {0xB7, 0x17}, 5, 1, false, 1},
        {"0x89 adds to the guard", 0xD2C9, {0x9E, 0x89}, 5, 11, false, 1},
    };
    for (const PoolCase& c : cases) {
        std::vector<Record> records;
        for (const auto id : c.ids) records.push_back({id});
        RomImage image = imageWithList(c.start, records);
        RandomSource random(11);
        EnemyListState list;
        list.start = c.start;
        drawPool(random, list);
        scanPass(image, random, list);
        applyPoolRules(random, list);
        RandomSource twin(11);
        twin.draw();
        // A pool of -1 means the result is the twin's second draw reduced by below(4), so 0 to 3.
        const int expected = c.pool >= 0 ? c.pool : static_cast<int>(twin.below(4));
        EXPECT_EQ(list.poolIndex, expected) << c.name;
        EXPECT_EQ(list.insertGuard, c.guard) << c.name;
        EXPECT_EQ(list.specialList, c.special) << c.name;
        // A count of 1 means only the pool draw, with no redraw.
        EXPECT_EQ(random.drawCount(), c.draws) << c.name;
    }
}

TEST(StageEnemies, KeptCoinRecordsPutTheListOnPool3) {
    // An odd coin keeps the 0x7F record, and that moves the list to pool 3 even though 0x28 is
    // present.
    const std::int64_t seed = seedWhere([](RandomSource& twin) {
        twin.draw();
        return (twin.draw() & 1) != 0;
    });
    RomImage image = imageWithList(kPlainList, {{0x28}, {0x7F}});
    RandomSource random(seed);
    EnemyListState list;
    list.start = kPlainList;
    drawPool(random, list);
    scanPass(image, random, list);
    applyPoolRules(random, list);
    EXPECT_EQ(list.poolIndex, 3);
}

// Draws the pool 5 (no rule applies to a list of group-0 IDs only).
std::int64_t seedWithPool5() {
    // below(6) returning 5 selects pool 5, which has no IDs.
    return seedWhere([](RandomSource& twin) { return twin.below(6) == 5; });
}

TEST(StageEnemies, InsertedRecordSparesA0xD3FirstRecord) {
    const std::int64_t seed = seedWithPool5();
    RomImage plain = imageWithList(kPlainList, {{0x00}, {0x6B}, {0x6B}});
    RandomSource random(seed);
    // The inserted record AF 02 11 overwrites the first record.
    randomizeEnemyList(plain, random, kPlainList);
    EXPECT_EQ(plain.bytes(firstRecordOf(kPlainList), 3), (std::vector<std::uint8_t>{0xAF, 0x02, 0x11}));

    RomImage spared = imageWithList(kPlainList, {{0xD3, 0x01, 0x02}, {0x6B}, {0x6B}});
    RandomSource again(seed);
    randomizeEnemyList(spared, again, kPlainList);
    // When the first record is 0xD3, the insert goes into the second record instead, and the third
    // record is drawn from group 0.
    EXPECT_EQ(spared.bytes(firstRecordOf(kPlainList), 6),
              (std::vector<std::uint8_t>{0xD3, 0x01, 0x02, 0xAF, 0x02, 0x11}));
    EXPECT_TRUE(inGroup(kGroup0, idOf(spared, kPlainList, 2)));
}

TEST(StageEnemies, RepeatedListMeetsItsInsertedRecordAs6CWithXPlus10) {
    const std::int64_t seed = seedWithPool5();
    RomImage image = imageWithList(kPlainList, {{0x6B}, {0x6C}});
    RandomSource random(seed);
    // The first pass inserts AF 02 11, and the assertion stops the test if it did not.
    randomizeEnemyList(image, random, kPlainList);
    ASSERT_EQ(image.bytes(firstRecordOf(kPlainList), 3), (std::vector<std::uint8_t>{0xAF, 0x02, 0x11}));

    EnemyListState second;
    second.start = kPlainList;
    drawPool(random, second);
    // On a second pass over the same list, the inserted 0xAF is treated like any 0xAF: it becomes
    // 0x6C and x goes from 0x02 to 0x0C.
    scanPass(image, random, second);
    EXPECT_EQ(idOf(image, kPlainList, 0), 0x6C);
    EXPECT_EQ(image.byte(firstRecordOf(kPlainList) + 1), 0x0C);
}

TEST(StageEnemies, YShiftsAddUpOverRepeatedPasses) {
    // Every group-2 ID moves its record up by one, the same ID drawn again included.
    RomImage image = imageWithList(kPlainList, {{0x81, 0x07, 0x30}});
    RandomSource random(8);
    randomizeEnemyList(image, random, kPlainList);
    // Each pass lowers y by one: 0x30 becomes 0x2F and then 0x2E.
    EXPECT_EQ(image.byte(firstRecordOf(kPlainList) + 2), 0x2F);
    randomizeEnemyList(image, random, kPlainList);
    EXPECT_EQ(image.byte(firstRecordOf(kPlainList) + 2), 0x2E);
    EXPECT_TRUE(inGroup(kGroup2, idOf(image, kPlainList, 0)));
}

TEST(StageEnemies, ListCDA3NeverGets74AndItsFixedRecordStays) {
    const std::vector<Record> records{{0x6B}, {0x74}, {0x74, 0x09, 0x09}, {0x6F}, {0x80}, {0x72}};
    bool otherListGot74 = false;
    for (std::int64_t seed = 1; seed <= 200; ++seed) {
        RomImage image = imageWithList(kListWithout74, records);
        RandomSource random(seed);
        randomizeEnemyList(image, random, kListWithout74);
        // Record 2 is the fixed one at 0xCDAA; it keeps all three bytes, and the loop below skips
        // it.
        EXPECT_EQ(image.bytes(0xCDAA, 3), (std::vector<std::uint8_t>{0x74, 0x09, 0x09}));
        for (int k : {0, 1, 3, 4, 5}) {
            EXPECT_NE(idOf(image, kListWithout74, k), 0x74) << seed;
        }
        RomImage other = imageWithList(kPlainList, records);
        RandomSource same(seed);
        randomizeEnemyList(other, same, kPlainList);
        for (int k = 0; k < 6; ++k) {
            otherListGot74 = otherListGot74 || idOf(other, kPlainList, k) == 0x74;
        }
    }
    // The same records in a plain list get 0x74 for some seed, so the exclusion belongs to this
    // list only.
    EXPECT_TRUE(otherListGot74);
}

TEST(StageEnemies, FixedRecordIsScannedButNotReplaced) {
    // 0xC60E is record 6 of the list at 0xC5FB; as 0x17 it puts the list on pool 5.
    std::vector<Record> records(7, Record{0x30});
    records[6] = {0x17, 0x01, 0x01};
    RomImage image = imageWithList(0xC5FB, records);
    RandomSource random(4);
    const EnemyListState list = randomizeEnemyList(image, random, 0xC5FB);
    EXPECT_TRUE(list.group1Flag);
    EXPECT_EQ(image.byte(0xC60E), 0x17);
    // One pool draw plus one draw for each of the six other records; the fixed record takes no
    // draw.
    EXPECT_EQ(random.drawCount(), 1u + 6u);
}

TEST(StageEnemies, ListThatSawA0NeverGets3F) {
    const std::vector<Record> records{{0xA2}, {0x30}, {0x45}, {0x3F}, {0x30}};
    for (std::int64_t seed = 1; seed <= 200; ++seed) {
        RomImage image = imageWithList(kPlainList, records);
        RandomSource random(seed);
        randomizeEnemyList(image, random, kPlainList);
        // Record 0 is the 0xA2 that turns on the A0 range, so only records 1 to 4 are checked.
        // Each stays in group 3, and none becomes 0x3F, including the one that started as 0x3F.
        for (int k = 1; k < 5; ++k) {
            EXPECT_NE(idOf(image, kPlainList, k), 0x3F) << seed;
            EXPECT_TRUE(inGroup(kGroup3, idOf(image, kPlainList, k)));
        }
    }
}

TEST(StageEnemies, RecordDA3AEndsAs82Or86Or87) {
    std::set<std::uint8_t> seen;
    for (const std::uint8_t start : {0x6B, 0x30, 0xA0, 0x29, 0x4B, 0x81}) {
        for (std::int64_t seed = 1; seed <= 30; ++seed) {
            // A group-1 record in the list keeps the inserted record away.
            RomImage image = imageWithList(0xDA39, {{start}, {0x17}});
            RandomSource random(seed);
            randomizeEnemyList(image, random, 0xDA39);
            const std::uint8_t id = image.byte(kGroup2Record);
            // Whatever the record started as, group 2, 0x81 included, or otherwise, it ends as one
            // of these three.
            EXPECT_TRUE(id == 0x82 || id == 0x86 || id == 0x87) << std::hex << int(start);
            seen.insert(id);
        }
    }
    // All three results show up across the starts and seeds.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(StageEnemies, SpecialListKeepsGroup1And3BWhileDrawing) {
    const std::vector<Record> records{{0x17}, {0x3B}, {0x62}};
    for (std::int64_t seed = 1; seed <= 20; ++seed) {
        RomImage image = imageWithList(0xCA33, records);
        RandomSource random(seed);
        randomizeEnemyList(image, random, 0xCA33);
        // In the special list, group 1, 0x3B and, in this case, 0x62 all keep their IDs.
        EXPECT_EQ(idOf(image, 0xCA33, 0), 0x17);
        EXPECT_EQ(idOf(image, 0xCA33, 1), 0x3B);
        EXPECT_EQ(idOf(image, 0xCA33, 2), 0x62);
        // Records that keep their ID still cost a draw each.
        EXPECT_EQ(random.drawCount(), 4u) << "the pool draw and one pick per record";
    }
}

// Over the whole table, lists keep their length and place: only bytes of
// records change, and every end mark stays where it was.
TEST(StageEnemies, WholeStepChangesOnlyRecordsOfTheListedLists) {
    for (std::uint32_t fixture = 1; fixture <= 5; ++fixture) {
        BrimvaleGenerator generator;
        generator.setImage(test_support::buildSyntheticImage(fixture));
        const RomImage before = generator.rom();
        std::set<std::int64_t> inRecords;
        std::vector<std::int64_t> ends;
        for (const std::int64_t start : kEnemyListStarts) {
            // walkEnemyList calls the callback with each record's offset and returns the end
            // offset; all three bytes of every record are collected.
            ends.push_back(*walkEnemyList(before, start, [&](std::int64_t r) { inRecords.insert({r, r + 1, r + 2}); }));
        }
        enemies::randomizeEnemies(generator.rom(), fixture);
        const RomImage& after = generator.rom();
        for (std::size_t i = 0; i < kEnemyListStarts.size(); ++i) {
            // The end offsets are unchanged, so each list keeps its length and place.
            EXPECT_EQ(walkEnemyList(after, kEnemyListStarts[i], [](std::int64_t) {}), ends[i]);
        }
        int changed = 0;
        for (std::int64_t at = 0; at < before.size(); ++at) {
            if (before.byte(at) != after.byte(at)) {
                ++changed;
                // Every changed byte must fall inside some record.
                EXPECT_EQ(inRecords.count(at), 1u) << std::hex << at;
            }
        }
        // Over 100 changed bytes shows the step actually rewrote things and was not a no-op.
        EXPECT_GT(changed, 100);
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The synthetic images meet every rule of the step over a handful of
// fixture seeds, so that the whole-table tests exercise them all.
TEST(StageEnemies, SyntheticImagesMeetEveryRule) {
    std::set<std::string> met;
    for (std::uint32_t fixture = 1; fixture <= 5; ++fixture) {
        RomImage image(test_support::buildSyntheticImage(fixture));
        RandomSource random(fixture);
        // After two draws are skipped, a single source is shared by every list in table order.
        random.discard(2);
        std::set<std::int64_t> done;
        for (const std::int64_t start : kEnemyListStarts) {
            const std::int64_t r0 = firstRecordOf(start);
            const bool firstIsD3 = image.byte(r0) == 0xD3;
            // insert returns false for a start already done, which marks a repeated list.
            if (!done.insert(start).second) met.insert("repeated list");
            const EnemyListState list = randomizeEnemyList(image, random, start);
            // The insert goes to the first record, or to the second when the first is 0xD3.
            const std::int64_t inserted = firstIsD3 ? r0 + 3 : r0;
            if (image.byte(inserted) == 0xAF) met.insert(firstIsD3 ? "insert after 0xD3" : "insert");
            if (list.specialList && list.group1Flag) met.insert("special list with group 1");
            if (list.a0RangeFlag) met.insert("A0 range");
            if (list.coinMet && list.coinKeep) met.insert("coin kept");
            if (list.group2Flag || list.flag2F) met.insert("group-2 redraw");
            for (const std::uint8_t id : {0x28, 0x83, 0x70, 0x9E, 0x4B, 0xB7, 0x89}) {
                if (list.seen(id)) met.insert("rule id " + std::to_string(id));
            }
            if (start == kListWithout74 &&
                std::any_of(kGroup0.begin(), kGroup0.end(), [&](std::uint8_t id) { return list.seen(id); })) {
                met.insert("group 0 in 0xCDA3");
            }
        }
        for (const std::int64_t fixed : kFixedRecords) {
            // A fixed record counts as met when its byte is not an end mark.
            if (image.byte(fixed) != kEnemyListEnd) met.insert("fixed " + std::to_string(fixed));
        }
    }
    // The expected total is eight named rules, seven rule IDs and seven fixed-record labels, 22 in
    // all. On failure, the lambda lists the labels that were met.
    EXPECT_EQ(met.size(), 8u + 7u + 7u) << [&] {
        std::string all;
        for (const auto& m : met) all += m + "; ";
        return all;
    }();
}

}  // namespace
}  // namespace brimvale
