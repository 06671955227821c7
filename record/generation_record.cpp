/*
 * Builds the generation record one step at a time. recordStep is given the unmodified input image
 * and the images just before and just after one step. It appends the step's name with a count of
 * changed bytes, then reads the tables that step writes, mostly comparing before with after, and
 * fills the matching fields of the record. Moved levels are named through the input image: the
 * spot or lost level that held the same tileset and pointers gives the origin. Since each call
 * compares only its own before and after, it must be called once per step with the images around
 * that step, and some steps append to shared lists such as chestItems.
 */
#include "record/generation_record.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/stage_headers.h"
#include "core/world_tables.h"
#include "record/game_names.h"
#include "steps/enemies/enemy_lists.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/anchor.h"
#include "steps/items/card_game.h"
#include "steps/items/item_blocks.h"
#include "steps/items/item_places.h"
#include "steps/items/object_lists.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/bonus_worlds.h"
#include "steps/levels/level_shuffle.h"
#include "steps/levels/world_order.h"
#include "steps/looks/player_palette.h"
#include "steps/looks/stage_music.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/overworld/pipe_network.h"
#include "steps/overworld/warp_zones.h"
#include "steps/text/letters.h"

namespace brimvale {

namespace {

// The width comes from digits: hex(0x3C, 4) gives "0x003C"; 24 bytes hold "0x", sixteen digits and
// the terminator.
std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string spotText(int world, int entry) {
    return "World " + std::to_string(world) + ", entry " + std::to_string(entry);
}

// Only positions both images have are compared; bytes past the end of the shorter one are not
// counted.
int countChangedBytes(const RomImage& before, const RomImage& after) {
    const auto& a = before.data();
    const auto& b = after.data();
    int changed = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        changed += a[i] != b[i] ? 1 : 0;
    }
    return changed;
}

struct Origin {
    std::string from;  // "World w, entry e", the lost level's name, or "unknown"
    std::string name;  // the level's name
};

// Where the level now at a spot came from: the spot of the input image that
// held the same level, or the lost level it is.
Origin originOf(const RomImage& input, const LevelPointers& level, int world, int entry,
                std::vector<std::string>* lostJoined) {
    // Spots are searched world by world, then entry by entry, and the first match wins. The
    // level's own spot is skipped, so a level matching only there falls through to the lost
    // levels, then to "unknown".
    for (int w = 1; w <= 8; ++w) {
        const WorldTable table = worldTable(input, w);
        for (int e = 0; e < table.count; ++e) {
            if (!(w == world && e == entry) && levelPointersAt(input, w, e) == level) {
                return {spotText(w, e), levelName(w, e, level)};
            }
        }
    }
    for (const levels::LostLevel& lost : levels::kLostLevels) {
        // Lost levels keep each pointer as two bytes, joined low first: low 0x34 and high 0x12
        // give 0x1234.
        const LevelPointers pointers{lost.tileset, static_cast<std::uint16_t>(lost.enemyLow | lost.enemyHigh << 8),
                                     static_cast<std::uint16_t>(lost.layoutLow | lost.layoutHigh << 8)};
        if (pointers == level) {
            std::string name = lostLevelName(lost.number, level);
            // null when the caller wants no list of joined lost levels, as the hammer spots do.
            if (lostJoined != nullptr) {
                lostJoined->push_back(name);
            }
            return {"lost level " + std::to_string(lost.number), name};
        }
    }
    return {"unknown", levelName(world, entry, level)};
}

// The spots of the world level tables whose level the step changed.
void recordLevelMoves(std::vector<LevelMove>& moves, std::vector<std::string>* lostJoined, const RomImage& input,
                      const RomImage& before, const RomImage& after) {
    // Only spots whose tileset or pointers differ from before are recorded, so a level put back
    // where it was before this step is not listed.
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(after, world);
        for (int entry = 0; entry < table.count; ++entry) {
            const LevelPointers now = levelPointersAt(after, world, entry);
            if (levelPointersAt(before, world, entry) == now) {
                continue;
            }
            Origin origin = originOf(input, now, world, entry, lostJoined);
            // The move pairs the name of the input's level at this spot, the level now replacing
            // it, with where that newcomer came from.
            moves.push_back(
                {world, entry, levelName(input, world, entry), std::move(origin.name), std::move(origin.from)});
        }
    }
}

void recordChangedItems(std::vector<NamedValue>& into, const char* what, std::int64_t table, int count,
                        const RomImage& before, const RomImage& after, bool all) {
    // With all set, every slot is recorded, changed or not; slots are numbered from 1, so what
    // "World" gives "World 1" onward.
    for (int i = 0; i < count; ++i) {
        const std::uint8_t now = after.byte(table + i);
        if (all || before.byte(table + i) != now) {
            into.push_back({std::string(what) + " " + std::to_string(i + 1), itemName(now)});
        }
    }
}

// Counts of enemy kinds that a list holds more of than before.
void recordEnemyLists(std::vector<ListChange>& into, const RomImage& before, const RomImage& after) {
    // Several lists can share a start; sorting and removing duplicates walks each list once.
    std::vector<std::int64_t> starts(enemies::kEnemyListStarts.begin(), enemies::kEnemyListStarts.end());
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (const std::int64_t start : starts) {
        std::map<int, int> kinds;
        // before subtracts and after adds per kind, leaving net gains: two of kind 5 before and
        // five after give 3. Kinds that fell or stayed are dropped, so a list that only lost kinds
        // records nothing.
        enemies::walkEnemyList(before, start, [&](std::int64_t r) { --kinds[before.byte(r)]; });
        enemies::walkEnemyList(after, start, [&](std::int64_t r) { ++kinds[after.byte(r)]; });
        ListChange change{"enemy list " + hex(static_cast<std::uint64_t>(start), 4), 0, {}};
        for (const auto& [kind, more] : kinds) {
            if (more > 0) {
                change.changed += more;
                change.into.push_back({kind, more});
            }
        }
        if (change.changed > 0) {
            into.push_back(std::move(change));
        }
    }
}

// Per stage, the item blocks whose contents changed, counted by group.
void recordItemBlocks(std::vector<ListChange>& into, const RomImage& before, const RomImage& after) {
    std::vector<std::int64_t> seen;
    for (const StageHeader& stage : kStageHeaders) {
        // Skipped stages and stages whose offset was already walked are left out, so a shared
        // object list is counted once.
        if (items::isSkippedStage(stage.offset) || std::find(seen.begin(), seen.end(), stage.offset) != seen.end()) {
            continue;
        }
        seen.push_back(stage.offset);
        std::array<int, items::kBlockGroups.size()> groups{};
        int changed = 0;
        items::walkObjectList(after, stage, [&](const items::LevelObject& object) {
            // Objects of length 4 and those whose byte at offset 2 is unchanged are passed over.
            if (object.length == 4 || before.byte(object.at + 2) == object.b2) {
                return;
            }
            ++changed;
            // An object may fall into several groups or none, so group counts need not add up to
            // changed.
            for (std::size_t g = 0; g < items::kBlockGroups.size(); ++g) {
                const auto& group = items::kBlockGroups[g];
                if (std::find(group.begin(), group.end(), object.kind()) != group.end()) {
                    ++groups[g];
                }
            }
        });
        if (changed == 0) {
            continue;
        }
        ListChange change{"stage " + hex(static_cast<std::uint64_t>(stage.offset), 5), changed, {}};
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g] > 0) {
                change.into.push_back({static_cast<int>(g), groups[g]});
            }
        }
        into.push_back(std::move(change));
    }
}

// Which castle's airship each world's castle leads to now.
void recordCastleAirships(std::vector<NamedValue>& into, const RomImage& before, const RomImage& after) {
    for (std::size_t w = 0; w < levels::kAirships.size(); ++w) {
        // The table holds one two-byte word per world, so world w's entry is at 2w.
        const std::int64_t at = levels::kAirshipLayoutTable + static_cast<std::int64_t>(2 * w);
        const std::uint16_t layout = after.word(at);
        if (before.word(at) == layout) {
            continue;
        }
        std::string ship = "layout " + hex(layout, 4);
        // If several airships share the layout, the last one found names it; none leaves the bare
        // layout.
        for (std::size_t k = 0; k < levels::kAirships.size(); ++k) {
            const auto& a = levels::kAirships[k];
            if (layout == static_cast<std::uint16_t>(a.layoutLow | a.layoutHigh << 8)) {
                ship = "the airship of World " + std::to_string(k + 1);
            }
        }
        into.push_back({"World " + std::to_string(w + 1), ship});
    }
}

// The pool entry whose encoding stands at a text bank address, shown by its
// first words; "unknown" when none does.
template <class Encode>
std::string textAt(const RomImage& image, std::uint16_t address, std::span<const std::string_view> pool,
                   Encode encode) {
    // An address outside the text bank gives "unknown" without reading the image.
    if (!kTextBank.holdsAddress(address)) {
        return "unknown";
    }
    const std::int64_t at = kTextBank.offsetOf(address);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // Each pool entry is encoded and compared byte for byte, the first match winning; contains
        // keeps the read inside the image.
        const std::vector<std::uint8_t> bytes = encode(pool[i]);
        const auto size = static_cast<std::int64_t>(bytes.size());
        if (image.contains(at, size) && image.bytes(at, size) == bytes) {
            // Row breaks read as blanks; the first words are enough to tell it.
            constexpr std::size_t kShown = 40;
            std::string text;
            // A '#' becomes one blank, with none at the start and none after another blank.
            for (const char c : pool[i]) {
                if (c != '#') {
                    text += c;
                } else if (!text.empty() && text.back() != ' ') {
                    text += ' ';
                }
            }
            // Text longer than 40 characters is cut there and "..." added, giving results such as
            // #3 "..." with the entry numbered from 1.
            if (text.size() > kShown) {
                text = text.substr(0, kShown) + "...";
            }
            return "#" + std::to_string(i + 1) + " \"" + text + "\"";
        }
    }
    return "unknown";
}

// Which letter and which king speech went where.
void recordTexts(std::vector<NamedValue>& into, const RomImage& after) {
    const TextPools pools = gameTextPools();
    for (int k = 0; k < kLetterCount; ++k) {
        // The last letter is matched against the pool of Bowser's letters, the others against the
        // letter pool.
        const bool bowser = k == kLetterCount - 1;
        into.push_back({bowser ? "Bowser's letter" : "letter " + std::to_string(k + 1),
                        textAt(after, after.word(kLetterPointerTable + 2 * k),
                               bowser ? pools.bowserLetters : pools.letters, encodeLetter)});
    }
    for (int w = 0; w < kKingSpeechCount; ++w) {
        // Each king speech address is split between a table of low bytes and a table of high
        // bytes, joined low first.
        const auto address =
            static_cast<std::uint16_t>(after.byte(kKingLowTable + w) | after.byte(kKingHighTable + w) << 8);
        into.push_back(
            {"king, World " + std::to_string(w + 1), textAt(after, address, pools.kingSpeeches, encodeKingSpeech)});
    }
}

}  // namespace

void recordStep(GenerationRecord& record, Step step, const RomImage& input, const RomImage& before,
                const RomImage& after) {
    // Every step gets this entry, whatever the switch below records for it.
    record.steps.push_back({std::string(stepName(step)), countChangedBytes(before, after)});
    switch (step) {
        case Step::changeMarioPalette: {
            // The colour is taken from the first of the offsets, shown as two hex digits.
            record.marioColour = hex(after.byte(looks::kMarioColourOffsets[0]), 2);
            break;
        }
        case Step::removeShipAutoscrollers: record.shipAutoscrollRemoved = true; break;
        case Step::removeAutoscrollers: record.autoscrollRemoved = true; break;
        case Step::shuffleLevels: {
            // Only this step collects lost levels joined, through recordLevelMoves.
            recordLevelMoves(record.levels, &record.lostLevelsJoined, input, before, after);
            recordCastleAirships(record.castleAirships, before, after);
            // The lock number sits in the high nibble of a byte of the
            // fortress's enemy data and opens that lock on the map.
            for (const levels::FortressLock& lock : levels::kFortressLocksWithShips) {
                if (before.highNibble(lock.lockByte) != after.highNibble(lock.lockByte)) {
                    record.fortressLocks.push_back(
                        {"fortress data " + hex(static_cast<std::uint64_t>(lock.lockByte), 4),
                         std::to_string(after.highNibble(lock.lockByte))});
                }
            }
            // All eight worlds are recorded each time, changed or not, each table holding one word
            // per world.
            for (int w = 0; w < 8; ++w) {
                record.bonusAreas.push_back({"World " + std::to_string(w + 1),
                                             "layout " + hex(after.word(levels::kBonusLayoutTable + 2 * w), 4) +
                                                 ", enemies " + hex(after.word(levels::kBonusEnemyTable + 2 * w), 4)});
            }
            break;
        }
        case Step::randomizeHammerSpots: {
            std::vector<LevelMove> battles;
            // The move detection is reused, but only the new tileset and layout of each changed
            // spot are kept; the origins are dropped.
            recordLevelMoves(battles, nullptr, input, before, after);
            for (const LevelMove& battle : battles) {
                const LevelPointers now = levelPointersAt(after, battle.world, battle.entry);
                record.hammerBattles.push_back(
                    {spotText(battle.world, battle.entry),
                     "tileset " + std::to_string(now.tileset) + ", layout " + hex(now.layoutPointer, 4)});
            }
            break;
        }
        case Step::shuffleHammerBrosItems:
            // These share chestItems with the chests that makeWarpless records.
            for (int i = 0; i < items::kHammerBrosItemCount; ++i) {
                const std::int64_t at = items::kHammerBrosItemTable + i;
                if (before.byte(at) != after.byte(at)) {
                    record.chestItems.push_back(
                        {"Hammer Bros item " + std::to_string(i + 1), itemName(after.byte(at))});
                }
            }
            break;
        case Step::randomizeCastleItems:
            recordChangedItems(record.princessGifts, "World", items::kCastleItemTable, items::kCastleItemCount, before,
                               after, true);
            break;
        case Step::makeWarpless:
            for (const std::int64_t chest : items::kStageChests) {
                if (before.byte(chest) != after.byte(chest)) {
                    record.chestItems.push_back(
                        {"chest " + hex(static_cast<std::uint64_t>(chest), 5), itemName(after.byte(chest))});
                }
            }
            for (const std::int64_t spot : items::kWhistleSpots) {
                if (before.byte(spot) != after.byte(spot)) {
                    record.whistles.push_back(
                        {"whistle " + hex(static_cast<std::uint64_t>(spot), 5), itemName(after.byte(spot))});
                }
            }
            break;
        case Step::randomizeWhistleWorlds:
            for (const std::int64_t destination : overworld::kWarpDestinations) {
                // The low nibble holds the world counting from 0, so adding 1 gives 1 to 8.
                record.warpDestinations.push_back(after.lowNibble(destination) + 1);
            }
            break;
        case Step::randomizeHammerBros:
            // The range includes its end; enemies are numbered from 1.
            for (std::int64_t at = overworld::kMapEnemyKinds; at <= overworld::kMapEnemyKindsEnd; ++at) {
                if (before.byte(at) != after.byte(at)) {
                    record.mapHammerBros.push_back({"map enemy " + std::to_string(at - overworld::kMapEnemyKinds + 1),
                                                    "kind " + hex(after.byte(at), 2)});
                }
            }
            break;
        case Step::randomizeKoopaKidHP:
            for (int w = 0; w < enemies::kKoopaKidCount; ++w) {
                record.koopaKidHitPoints.push_back(after.byte(enemies::kHpTable + w));
            }
            break;
        case Step::swapKoopaKidEarthquakes:
            // Both bytes count worlds from 0, hence the 1 added.
            record.earthquakeWorlds = {after.byte(enemies::kFirstEarthquake) + 1,
                                       after.byte(enemies::kSecondEarthquake) + 1};
            break;
        case Step::randomizeEnemies: recordEnemyLists(record.enemies, before, after); break;
        case Step::shuffleNGame:
            // Cleared first, so a second run of the step replaces the layout rather than adding to
            // it; one byte is read per card face.
            record.cardLayout.clear();
            for (std::size_t i = 0; i < items::kCardFaces.size(); ++i) {
                record.cardLayout.push_back(after.byte(items::kCardLayout + static_cast<std::int64_t>(i)));
            }
            break;
        case Step::randomizeNGamePrizes:
            record.cardPrizes.clear();
            for (int face = 0; face < items::kFaceCount; ++face) {
                record.cardPrizes.push_back(itemName(after.byte(items::kPrizeTable + face)));
            }
            break;
        case Step::randomizeMusic:
            for (const StageHeader& header : kStageHeaders) {
                record.music.push_back({"stage " + hex(static_cast<std::uint64_t>(header.offset), 5),
                                        std::to_string(after.lowNibble(header.offset + looks::kMusicByteInHeader))});
            }
            break;
        case Step::randomizeOverworldPipes:
            for (int world = 0; world < 8; ++world) {
                const auto ends = overworld::worldPipeEnds(after, world);
                WorldPipes entry{world + 1, 0, {}};
                // Ends are paired in the order read, first with second and so on; an odd last end
                // is left out, as is a world with no pair.
                for (std::size_t p = 0; p + 1 < ends.size(); p += 2) {
                    entry.pairs.push_back({PipeEnd{ends[p].screen, ends[p].x, ends[p].y},
                                           PipeEnd{ends[p + 1].screen, ends[p + 1].x, ends[p + 1].y}});
                }
                if (!entry.pairs.empty()) {
                    record.pipes.push_back(std::move(entry));
                }
            }
            break;
        case Step::shuffleWorldOrder: {
            record.worldOrder.clear();
            int world = after.byte(levels::kStartWorldOffset);
            // The walk follows the next-world table from the start world and stops at World 8
            // (index 7), after eight worlds, or at a value outside 0 to 7, so a cycle in the table
            // cannot loop forever.
            for (int k = 0; k < 8 && world >= 0 && world < 8; ++k) {
                record.worldOrder.push_back(world + 1);
                if (world == 7) {
                    break;
                }
                world = after.byte(levels::kNextWorldTable + world);
            }
            break;
        }
        case Step::reassignAnchor: {
            // The anchor's effect is the item code in the swap's operand byte, named by itemName.
            const std::uint8_t item = after.byte(items::kAnchorSwapOperand);
            record.anchorEffect = itemName(item);
            break;
        }
        case Step::hammerTheLocks: record.hammerLocks = true; break;
        case Step::randomizeItemBlocks: recordItemBlocks(record.itemBlocks, before, after); break;
        case Step::randomizePrincessLetters: recordTexts(record.letters, after); break;
    }
}

}  // namespace brimvale
