#include "steps/levels/level_shuffle.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/generation_error.h"
#include "core/hex_text.h"
#include "core/random_source.h"
#include "core/world_tables.h"
#include "steps/levels/airship_spots.h"
#include "steps/levels/bonus_worlds.h"

namespace brimvale::levels {

namespace {

// What belongs to the spot and stays when the levels are shuffled.
struct Spot {
    int world = 0;  // 1 to 8, or kLostWorld
    int tile = 0;   // the map tile under the spot
    int row = 0;
    int screen = 0;
    int column = 0;
    WorldTable table{};  // where the entry is written back (not for lost levels)
    int entry = 0;
    int bonusWorld = 0;           // the world's bonus area; 0 for the lost levels
    bool closedToWorld1 = false;  // the slot number is in the exclusion list
};

// What belongs to the level and moves with it.
struct Level {
    int tileset = 0;
    std::uint8_t enemyLow = 0, enemyHigh = 0;
    std::uint8_t layoutLow = 0, layoutHigh = 0;
    int homeWorld = 0;
    int homeTile = 0;
    int catalogueIndex = 0;  // the slot the level started in
    int requiredBonus = 0;   // the bonus area it must pair with; 0 for none
};

struct Slot {
    Spot spot;
    Level level;
};

// The rules one call shuffles by, taken from its level set and switches.
struct SetRules {
    int firstTile = -1;
    bool fortressSet = false;
    bool castleSet = false;
    bool lostLevels = false;
    bool shuffleShips = false;
    std::vector<int> world1Closed;  // slot numbers closed to World 1's levels
    std::span<const std::int32_t> bonusWorlds;
};

std::string setName(int firstTile) {
    switch (firstTile) {
        case kRegularStageSet: return "regular stages";
        case kFortressSet: return "fortresses";
        case kCastleSet: return "castles";
        case kToadHouseTiles[0]: return "Toad houses";
        default: return "level set";
    }
}

std::span<const FortressLock> lockTable(bool shuffleShips) {
    if (shuffleShips) {
        return kFortressLocksWithShips;
    }
    return kFortressLocks;
}

bool isForced(const SetRules& rules, int world, int entry) {
    if (!rules.shuffleShips || world != kWorld8) {
        return false;
    }
    auto contains = [entry](std::span<const int> entries) {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    };
    if (rules.firstTile == kRegularStageSet) {
        return contains(kWorld8ForcedStages);
    }
    if (rules.firstTile == kFortressSet) {
        return contains(kWorld8Ships);
    }
    return false;
}

std::optional<int> requiredBonusWorld(const Level& level);

// The catalogue: the matching entries of worlds 1 to 8 in table order, then
// the lost levels, whose bytes are written each time they join.
std::vector<Slot> buildCatalogue(RomImage& image, const std::vector<int>& tiles, const SetRules& rules) {
    std::vector<Slot> slots;
    // Room for every spot of the tables and every lost level at once.
    std::size_t spots = rules.lostLevels ? kLostLevels.size() : 0;
    for (int world = 1; world <= 8; ++world) {
        spots += static_cast<std::size_t>(std::max(worldTable(image, world).count, 0));
    }
    slots.reserve(spots);
    for (int world = 1; world <= 8; ++world) {
        const WorldTable table = worldTable(image, world);
        for (int i = 0; i < table.count; ++i) {
            const int tile = spotTile(image, table, i);
            const bool listed = std::find(tiles.begin(), tiles.end(), tile) != tiles.end();
            if (!listed && !isForced(rules, world, i)) {
                continue;
            }
            Slot slot;
            const std::uint8_t rowTileset = image.byte(table.rowTilesetAt(i));
            const std::uint8_t screenColumn = image.byte(table.screenColumnAt(i));
            slot.spot = {world, tile, rowTileset >> 4, screenColumn >> 4, screenColumn & 0x0F, table, i};
            slot.level.tileset = rowTileset & 0x0F;
            slot.level.enemyLow = image.byte(table.enemyPointerAt(i));
            slot.level.enemyHigh = image.byte(table.enemyPointerAt(i) + 1);
            slot.level.layoutLow = image.byte(table.layoutPointerAt(i));
            slot.level.layoutHigh = image.byte(table.layoutPointerAt(i) + 1);
            slot.level.homeWorld = world;
            slot.level.homeTile = tile;
            slots.push_back(slot);
        }
    }
    if (rules.lostLevels) {
        for (const LostLevel& lost : kLostLevels) {
            Slot slot;
            slot.spot.world = kLostWorld;
            slot.spot.tile = lost.number + 2;
            slot.level = {lost.tileset,    lost.enemyLow, lost.enemyHigh,  lost.layoutLow,
                          lost.layoutHigh, kLostWorld,    lost.number + 2, 0};
            slots.push_back(slot);
        }
        for (const LostLevelBytes& fixed : kLostLevelBytes) {
            image.writeBytes(fixed.offset, std::span(fixed.bytes.data(), fixed.length));
        }
    }
    const auto closed = [&rules](std::size_t s) {
        return std::find(rules.world1Closed.begin(), rules.world1Closed.end(), static_cast<int>(s)) !=
               rules.world1Closed.end();
    };
    for (std::size_t s = 0; s < slots.size(); ++s) {
        Slot& slot = slots[s];
        slot.level.catalogueIndex = static_cast<int>(s);
        slot.level.requiredBonus = requiredBonusWorld(slot.level).value_or(0);
        if (slot.spot.world >= 1 && slot.spot.world <= 8) {
            slot.spot.bonusWorld = rules.bonusWorlds[static_cast<std::size_t>(slot.spot.world - 1)];
        }
        slot.spot.closedToWorld1 = closed(s);
    }
    return slots;
}

std::optional<int> requiredBonusWorld(const Level& level) {
    for (const BonusPairing& pairing : kBonusPairings) {
        if (pairing.homeWorld == level.homeWorld && pairing.homeTile == level.homeTile) {
            return pairing.bonusWorld;
        }
    }
    return std::nullopt;
}

// A level that needs a bonus area may not move into a world (1 to 8) whose
// bonus area is another one: the level would lose the area it leads into.
bool breaksBonusPairing(const Level& level, const Spot& to) {
    return level.requiredBonus != 0 && to.world != kLostWorld && to.bonusWorld != level.requiredBonus;
}

// A level from World 1 may not move into a slot closed to World 1's levels
// (the pipe switch closes more of them, for the pipes then lead elsewhere).
// The fortress set holds both levels of an exchange to it; the other sets
// only the level drawn for slot i.
bool movesWorld1LevelOntoClosedSlot(const Level& level, const Spot& to) {
    return level.homeWorld == 1 && to.closedToWorld1;
}

// Whether the exchange of the levels in slots i and j breaks a rule, tested
// in this order.
bool rejects(const Slot& i, const Slot& j, const SetRules& rules) {
    if (breaksBonusPairing(i.level, j.spot) || breaksBonusPairing(j.level, i.spot)) {
        return true;
    }
    if (rules.fortressSet && movesWorld1LevelOntoClosedSlot(i.level, j.spot)) {
        return true;
    }
    return movesWorld1LevelOntoClosedSlot(j.level, i.spot);
}

// One attempt: for each slot i, draw j until the exchange passes the rules,
// then exchange. Returns false when the rejected draws passed the limit (the
// draw that saw it is spent).
bool shuffleSlots(std::vector<Slot>& slots, std::vector<std::int64_t>& lockBytes, RandomSource& random,
                  const SetRules& rules) {
    const std::size_t n = slots.size();
    int rejected = 0;
    for (std::size_t i = 0; i < n;) {
        const auto j = static_cast<std::size_t>(random.draw() % n);
        if (rejected > kRejectedDrawLimit) {
            return false;
        }
        if (rejects(slots[i], slots[j], rules)) {
            ++rejected;
            continue;
        }
        std::swap(slots[i].level, slots[j].level);
        if (rules.fortressSet) {
            std::swap(lockBytes[i], lockBytes[j]);
        }
        ++i;
    }
    return true;
}

// Every slot up to the first lost level gets the level now in it.
void writeBack(RomImage& image, const std::vector<Slot>& slots) {
    for (const Slot& slot : slots) {
        if (slot.spot.world == kLostWorld) {
            break;
        }
        const Spot& spot = slot.spot;
        const Level& level = slot.level;
        image.setByte(spot.table.rowTilesetAt(spot.entry), static_cast<std::uint8_t>((spot.row << 4) | level.tileset));
        image.setByte(spot.table.screenColumnAt(spot.entry),
                      static_cast<std::uint8_t>((spot.screen << 4) | spot.column));
        image.setByte(spot.table.enemyPointerAt(spot.entry), level.enemyLow);
        image.setByte(spot.table.enemyPointerAt(spot.entry) + 1, level.enemyHigh);
        image.setByte(spot.table.layoutPointerAt(spot.entry), level.layoutLow);
        image.setByte(spot.table.layoutPointerAt(spot.entry) + 1, level.layoutHigh);
    }
}

// Each spot's lock number goes into the lock byte of the fortress now on it,
// so that finishing it still opens the lock of its new world.
void writeLocks(RomImage& image, const std::vector<std::int64_t>& lockBytes, std::span<const FortressLock> locks) {
    for (std::size_t k = 0; k < locks.size(); ++k) {
        const std::int64_t at = lockBytes[k];
        image.setByte(at, static_cast<std::uint8_t>((locks[k].lockNumber << 4) | image.lowNibble(at)));
    }
}

std::string hex(std::uint8_t value) { return hexText(value, HexStyle::plainLower); }

// Where every level of the set went, and which lock number each fortress's
// lock byte took.
LevelSetDecisions decisionsOf(const std::vector<Slot>& slots, const std::vector<std::int64_t>& lockBytes,
                              std::span<const FortressLock> locks, const SetRules& rules) {
    LevelSetDecisions decisions;
    decisions.firstTile = rules.firstTile;
    const auto homeOf = [&slots](const Level& level) {
        const Spot& home = slots[static_cast<std::size_t>(level.catalogueIndex)].spot;
        return SpotRef{home.world, home.entry};
    };
    for (const Slot& slot : slots) {
        if (slot.spot.world == kLostWorld) {
            break;
        }
        LevelPlacement placement{{slot.spot.world, slot.spot.entry}, {}, 0};
        if (slot.level.homeWorld == kLostWorld) {
            placement.lostLevel = slot.level.homeTile - 2;
        } else {
            placement.from = homeOf(slot.level);
        }
        decisions.placements.push_back(placement);
    }
    if (rules.fortressSet) {
        for (std::size_t k = 0; k < locks.size(); ++k) {
            LockWrite lock{lockBytes[k], locks[k].lockNumber, {}, false};
            if (k < slots.size() && slots[k].level.homeWorld != kLostWorld) {
                lock.owner = homeOf(slots[k].level);
                lock.ownerKnown = true;
            }
            decisions.locks.push_back(lock);
        }
    }
    return decisions;
}

// The summary, one line per slot, lost levels included. A log that takes
// nothing (none was asked for, or it failed) refuses the heading, and the
// lines are not put together for it.
void writeSummary(std::ostream& log, const std::vector<Slot>& slots) {
    log << "\nSUMMARY\n\n";
    if (!log) {
        return;
    }
    std::string text;
    for (const Slot& slot : slots) {
        const Level& level = slot.level;
        text += std::to_string(slot.spot.world) + "-" + std::to_string(slot.spot.tile - 2) + " = " +
                std::to_string(level.homeWorld) + "-" + std::to_string(level.homeTile - 2);
        text += " Enemy Pointer:  " + hex(level.enemyLow) + " " + hex(level.enemyHigh) + " " + hex(level.layoutLow) +
                " " + hex(level.layoutHigh);
        if (const auto required = requiredBonusWorld(level)) {
            text += " EXCEPTION:  MUST PAIR WITH BONUS SET " + std::to_string(*required);
        }
        text += "\n";
    }
    log << text;
}

SetRules rulesFor(const std::vector<int>& tiles, bool lostLevels, bool shufflePipes, bool shuffleShips,
                  std::span<const std::int32_t> bonusWorlds) {
    SetRules rules;
    rules.firstTile = tiles.empty() ? -1 : tiles.front();
    rules.fortressSet = rules.firstTile == kFortressSet;
    rules.castleSet = rules.firstTile == kCastleSet;
    rules.lostLevels = lostLevels;
    rules.shuffleShips = shuffleShips;
    rules.world1Closed.assign(kWorld1Closed.begin(), kWorld1Closed.end());
    if (shufflePipes) {
        rules.world1Closed.insert(rules.world1Closed.end(), kWorld1ClosedWithPipes.begin(),
                                  kWorld1ClosedWithPipes.end());
    }
    rules.bonusWorlds = bonusWorlds;
    return rules;
}

// The catalogue must fit the tables the set writes into.
void requireFittingCatalogue(const std::vector<Slot>& slots, const SetRules& rules) {
    if (rules.fortressSet && slots.size() > lockTable(rules.shuffleShips).size()) {
        throw GenerationError("The map holds " + std::to_string(slots.size()) +
                              " fortresses to shuffle, but the game has lock numbers for only " +
                              std::to_string(lockTable(rules.shuffleShips).size()) +
                              ": this is not an unmodified Super Mario Bros. 3 image.");
    }
    if (rules.castleSet && slots.size() > kAirships.size()) {
        throw GenerationError("The map holds " + std::to_string(slots.size()) +
                              " castles to shuffle, but the game has airships for only " +
                              std::to_string(kAirships.size()) +
                              ": this is not an unmodified Super Mario Bros. 3 image.");
    }
}

}  // namespace

std::span<const std::int32_t> bonusWorldsOrStarting(const std::vector<std::int32_t>& bonusWorlds) {
    if (bonusWorlds.empty()) {
        return kStartingBonusWorlds;
    }
    return bonusWorlds;
}

LevelSetOutcome shuffleLevelSetOn(RomImage& image, std::int64_t seed, const std::vector<int>& tilesToShuffle,
                                  bool lostLevels, bool shufflePipes, bool shuffleShips,
                                  std::span<const std::int32_t> bonusWorlds, std::ostream& log) {
    if (bonusWorlds.size() != kStartingBonusWorlds.size()) {
        throw GenerationError("The bonus areas were dealt to " + std::to_string(bonusWorlds.size()) +
                              " worlds instead of 8.");
    }
    const SetRules rules = rulesFor(tilesToShuffle, lostLevels, shufflePipes, shuffleShips, bonusWorlds);
    const auto locks = lockTable(shuffleShips);

    LevelSetOutcome outcome;
    std::int64_t attemptSeed = seed;
    std::vector<Slot> slots;
    std::vector<std::int64_t> lockBytes;
    for (;;) {
        outcome.attemptSeeds.push_back(attemptSeed);
        slots = buildCatalogue(image, tilesToShuffle, rules);
        requireFittingCatalogue(slots, rules);
        lockBytes.clear();
        for (const FortressLock& lock : locks) {
            lockBytes.push_back(lock.lockByte);
        }

        RandomSource random(attemptSeed);  // no draws discarded
        const bool finished = shuffleSlots(slots, lockBytes, random, rules);
        if (finished) {
            outcome.draws += random.drawCount();
            break;
        }
        // Start again from the next draw, from the image as it stands.
        attemptSeed = static_cast<std::int64_t>(random.draw());
        outcome.draws += random.drawCount();
        if (outcome.restarts() >= kRestartLimit) {
            throw GenerationError("The " + setName(rules.firstTile) + " could not be shuffled: after " +
                                  std::to_string(kRestartLimit) +
                                  " fresh starts the bonus-area and World 1 rules still could not "
                                  "all be met. The image's level tables are not the game's.");
        }
    }

    writeBack(image, slots);
    if (rules.fortressSet) {
        writeLocks(image, lockBytes, locks);
    }
    for (const Slot& slot : slots) {
        outcome.permutation.push_back(slot.level.catalogueIndex);
    }
    outcome.decisions = decisionsOf(slots, lockBytes, locks, rules);
    outcome.decisions.restarts = outcome.restarts();
    if (rules.castleSet) {
        writeAirshipPointers(image, outcome.permutation);  // the airships follow their castles
        outcome.decisions.castleOrder = outcome.permutation;
    }
    writeSummary(log, slots);
    return outcome;
}

int restarts(const LevelShuffleDecisions& decisions) {
    int total = 0;
    for (const LevelSetDecisions& set : decisions.sets) {
        total += set.restarts;
    }
    return total;
}

LevelShuffleDecisions shuffleLevels(RomImage& image, std::int64_t seed, const LevelSets& on, LevelShuffleState& state) {
    const std::vector<int> regular(kRegularStageTiles.begin(), kRegularStageTiles.end());
    const std::vector<int> fortresses(kFortressTiles.begin(), kFortressTiles.end());
    const std::vector<int> castles(kCastleTiles.begin(), kCastleTiles.end());
    const std::vector<int> toadHouses(kToadHouseTiles.begin(), kToadHouseTiles.end());

    RandomSource random(seed);
    auto next = [&random] { return static_cast<std::int64_t>(random.draw()); };
    LevelShuffleDecisions decisions;
    auto shuffle = [&](const std::vector<int>& tiles, bool lostLevels, bool shufflePipes, bool shuffleShips) {
        decisions.sets.push_back(shuffleLevelSetOn(image, next(), tiles, lostLevels, shufflePipes, shuffleShips,
                                                   bonusWorldsOrStarting(state.bonusWorlds), state.debugLog)
                                     .decisions);
    };

    if (on.regularStages) {
        shuffleBonusWorlds(state, next());
        writeBonusWorldInfo(image, state);
        for (std::size_t w = 0; w < state.bonusWorlds.size() && state.debugLog; ++w) {
            state.debugLog << "WORLD " + std::to_string(w + 1) + " remaps to Bonus World " +
                                  std::to_string(state.bonusWorlds[w]) + "\n";
        }
        decisions.bonusWorlds.assign(state.bonusWorlds.begin(), state.bonusWorlds.end());
        shuffle(regular, on.lostLevelsJoin, false, on.shipsJoin);
    }
    if (on.fortresses) {
        shuffle(fortresses, false, on.pipeRule, on.shipsJoin);
    }
    if (on.castles) {
        shuffle(castles, false, false, false);
    }
    if (on.toadHouses) {
        shuffle(toadHouses, false, false, false);
    }
    return decisions;
}

}  // namespace brimvale::levels
