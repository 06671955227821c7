#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "core/rom_image.h"
#include "generator/brimvale_generator.h"
#include "generator/input_check.h"
#include "generator/step_plan.h"
#include "steps/enemies/enemy_lists.h"
#include "steps/game_in_bytes.h"
#include "steps/levels/autoscroll_patches.h"
#include "core/world_tables.h"
#include "steps/items/card_game.h"
#include "steps/items/item_places.h"
#include "steps/overworld/map_hammer_bros.h"
#include "support/in_memory.h"
#include "support/option_sets.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// A game-shaped image whose tables and enemy lists are random bytes: a
// synthetic image with every record byte of every enemy list (codes, columns
// and rows, so item chests too) drawn anew where the draw says so, and the
// map objects' kinds and items, the Princess's gifts, the item places and the
// card tables drawn anew. No byte becomes or stops being an end mark, so
// every list keeps its length and the input checks accept the image.
std::vector<std::uint8_t> scrambledImage(std::uint32_t fixture, std::uint64_t salt) {
    std::vector<std::uint8_t> bytes = test_support::buildSyntheticImage(fixture);
    RandomSource random(static_cast<std::int64_t>(salt * 7919 + fixture));
    const auto redrawRun = [&](std::int64_t from, std::int64_t count, std::uint64_t below) {
        for (std::int64_t k = 0; k < count; ++k) {
            bytes[static_cast<std::size_t>(from + k)] = static_cast<std::uint8_t>(random.below(below));
        }
    };
    const auto redraw = [&](std::int64_t at) {
        if (bytes[static_cast<std::size_t>(at)] != 0xFF && (random.draw() & 1) != 0) {
            bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(random.below(0xFF));
        }
    };
    for (const std::int64_t start : enemies::kEnemyListStarts) {
        for (std::int64_t r = start + 1; bytes[static_cast<std::size_t>(r)] != 0xFF; r += 3) {
            redraw(r);
            redraw(r + 1);
            redraw(r + 2);
        }
    }
    // Some levels get other pointers, the castles' King's rooms among them
    // (where the Koopa ships' patch puts each world's airship).
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(RomImage(bytes), world);
        for (int e = 0; e < table.count; ++e) {
            const bool castle = world <= 7 && e == levels::kShipEntryPatches[static_cast<std::size_t>(world - 1)].entry;
            if (castle || random.below(4) == 0) {
                redrawRun(table.enemyPointerAt(e), 2, 0x100);
                redrawRun(table.layoutPointerAt(e), 2, 0x100);
            }
        }
    }
    redrawRun(overworld::kMapEnemyKinds, kMapObjectCount, 0x100);
    redrawRun(items::kHammerBrosItemTable, items::kHammerBrosItemCount, 0x100);
    redrawRun(items::kCastleItemTable, 7, 14);
    redrawRun(items::kCardLayout, 18, 6);
    redrawRun(items::kPrizeTable, 6, 15);
    redrawRun(items::kWhistleSpots[1], 1, 14);
    return bytes;
}

std::string hex(std::int64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
    return text;
}

// The fold of the decisions and the reader of the output's bytes state the
// same game, on random game-shaped images, every switch family on and off,
// with music and colours, over many seeds; the survey, folded from the same
// games, counts what the bytes hold.
TEST(BytesWitness, TheFoldAndTheBytesAgreeOnEveryFact) {
    const auto sets = test_support::propertyOptionSets();
    std::int64_t generations = 0;
    std::int64_t compared = 0;
    std::int64_t refusedImages = 0;
    std::map<std::string, int> faults;
    BrimvaleGenerator generator;
    for (std::uint32_t fixture : {1U, 2U, 3U, 7U}) {
        for (std::uint64_t salt = 0; salt < 3; ++salt) {
            const std::vector<std::uint8_t> input = scrambledImage(fixture, salt);
            if (const auto problem = findImageProblem(RomImage(input))) {
                ADD_FAILURE() << "fixture " << fixture << "/" << salt << " refused: " << *problem;
                ++refusedImages;
                continue;
            }
            const PreparedImage prepared = generator.prepareInput(input);
            for (std::size_t s = 0; s < sets.size(); ++s) {
                const auto& [name, options] = sets[s];
                for (std::int64_t k = 0; k < 3; ++k) {
                    const std::int64_t seed = static_cast<std::int64_t>(fixture * 1000003 + salt * 7907 + s * 31) + k;
                    GenerationRecord record;
                    generator.setRecord(&record);
                    const auto output = test_support::randomize(generator, prepared, seed, "JYHGV", options);
                    generator.setRecord(nullptr);
                    ASSERT_TRUE(output) << generator.lastError();
                    ++generations;
                    const PlayedGame folded = playedGame(record);
                    const FactComparison c = compareWithBytes(folded, readGameInBytes(RomImage(*output)));
                    compared += c.compared;
                    for (const FactDisagreement& d : c.disagreements) {
                        const std::string key = d.fact + " (" + (d.by ? std::string(stepName(*d.by)) : "input") + ")";
                        if (faults[key]++ == 0) {
                            ADD_FAILURE() << "fixture " << fixture << "/" << salt << ", " << name << ", seed " << seed
                                          << ": " << d.fact << (d.offset != 0 ? " at " + hex(d.offset) : std::string()) << ": the fold says "
                                          << hex(d.folded) << " (last written by "
                                          << (d.by ? stepName(*d.by) : "nobody: the input's") << "), the bytes hold "
                                          << hex(d.read);
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(refusedImages, 0);
    EXPECT_GT(generations, 900);
    std::cout << generations << " generations, " << compared << " facts compared, " << faults.size()
              << " kinds of disagreement\n";
}

}  // namespace
}  // namespace brimvale
