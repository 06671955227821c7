/*
 * Turns the decisions of the level steps into a story with JSON detail (describe) and into changes
 * to the PlayedGame model (applyTo), one pair per decision type. The level shuffle's sets are
 * replayed in order. Each set's moves are worked out from the game as it stood when the set began
 * and then written. describe keeps a map of spot origins, updated set by set, for the same reason.
 * Spots are found through levelAt, which gives null for a world or entry out of range, so those
 * spots are skipped.
 */
#include "steps/levels/level_decisions.h"

#include <map>
#include <utility>

#include "core/hex_text.h"
#include "steps/decision_story.h"
#include "steps/levels/level_shuffle.h"
#include "steps/played_game.h"

namespace brimvale::levels {

namespace {

using nlohmann::json;

// A number not in kLostLevels gives default-constructed pointers.
LevelPointers lostLevelPointers(int number) {
    for (const LostLevel& lost : kLostLevels) {
        if (lost.number == number) {
            return {lost.tileset, static_cast<std::uint16_t>(lost.enemyLow | (lost.enemyHigh << 8)),
                    static_cast<std::uint16_t>(lost.layoutLow | (lost.layoutHigh << 8))};
        }
    }
    return {};
}

LevelAt* levelAt(PlayedGame& game, const SpotRef& spot) {
    // Worlds count from 1 and entries from 0; game.levels holds world w at w - 1.
    if (spot.world < 1 || spot.world > kWorlds) {
        return nullptr;
    }
    auto& world = game.levels[static_cast<std::size_t>(spot.world - 1)];
    if (spot.entry < 0 || static_cast<std::size_t>(spot.entry) >= world.size()) {
        return nullptr;
    }
    return &world[static_cast<std::size_t>(spot.entry)];
}

// Moves the levels of one set: every spot takes the level its `from` spot
// held when the set began.
void moveSet(const LevelSetDecisions& set, PlayedGame& game, Step by) {
    // All moves are gathered before any is written, so a spot read as a `from` still yields its
    // level from before the set. Two spots that swap each take the other's old level.
    std::vector<std::pair<LevelAt*, LevelAt>> moves;
    for (const LevelPlacement& placement : set.placements) {
        LevelAt* to = levelAt(game, placement.spot);
        if (to == nullptr) {
            continue;
        }
        // A lost level arrives with no setUp; its origin carries only the lost level's number, and
        // its pointers come from kLostLevels.
        if (placement.lostLevel != 0) {
            moves.emplace_back(to, LevelAt{to->spot, {{}, placement.lostLevel, 0}, std::nullopt, by,
                                           lostLevelPointers(placement.lostLevel)});
        } else if (const LevelAt* from = levelAt(game, placement.from)) {
            moves.emplace_back(to, LevelAt{to->spot, from->origin, from->setUp, by, from->holds});
        }
    }
    for (auto& [to, level] : moves) {
        // A spot that gets back exactly the level it had, and was never marked by a step, stays
        // unmarked, so it is not credited to this step.
        if (to->origin == level.origin && to->setUp == level.setUp && to->holds == level.holds && !to->by) {
            continue;  // its own level, untouched so far
        }
        *to = level;
    }
}

// Names a set by its first tile; any other tile gives the general name.
std::string_view setName(int firstTile) {
    switch (firstTile) {
        case 0x03: return "regular stages";
        case 0x67: return "fortresses";
        case 0xC9: return "castles";
        case 0x50: return "Toad Houses";
        default: return "levels";
    }
}

json spotJson(const SpotRef& spot) { return {{"world", spot.world}, {"entry", spot.entry}}; }

}  // namespace

StepStory describe(const LevelShuffleDecisions& d, const GameNaming& names) {
    // The origins of the spots as the sets run, to name each lock's fortress
    // by the level that owned it when its set began.
    std::map<std::pair<int, int>, LevelOrigin> origins;
    // A spot no earlier set has touched falls back to the naming of the game as it stood at the
    // level-shuffle step.
    auto originOf = [&origins, &names](const SpotRef& spot) {
        const auto found = origins.find({spot.world, spot.entry});
        return found != origins.end() ? found->second : names.originWhen(Step::shuffleLevels, spot);
    };
    StepStory story;
    json sets = json::array();
    int moved = 0;
    for (const LevelSetDecisions& set : d.sets) {
        json placements = json::array();
        std::vector<std::pair<SpotRef, LevelOrigin>> after;
        for (const LevelPlacement& p : set.placements) {
            // A placement counts as moved when the origin it receives differs from the one the
            // spot held before this set.
            const LevelOrigin origin = p.lostLevel != 0 ? LevelOrigin{{}, p.lostLevel} : originOf(p.from);
            after.emplace_back(p.spot, origin);
            moved += origin == originOf(p.spot) ? 0 : 1;
            placements.push_back({{"spot", spotJson(p.spot)},
                                  {"from", p.lostLevel != 0 ? json{{"lostLevel", p.lostLevel}} : spotJson(p.from)},
                                  {"level", names.origin(origin)}});
        }
        json locks = json::array();
        for (const LockWrite& lock : set.locks) {
            json fortress = nullptr;
            // Without a known owner, the lock is named by the file offset of its byte.
            std::string owner =
                "the lock byte at file offset " + hexText(static_cast<std::uint64_t>(lock.lockByte), HexStyle::offset, 5);
            if (lock.ownerKnown) {
                owner = names.origin(originOf(lock.owner));
                fortress = {{"spot", spotJson(lock.owner)}, {"name", owner}};
            }
            story.details.push_back(owner + " opens lock " + std::to_string(lock.lockNumber));
            locks.push_back({{"offset", lock.lockByte}, {"lockNumber", lock.lockNumber}, {"fortress", fortress}});
        }
        json castles = json::array();
        for (const int castle : set.castleOrder) {
            // Castles are stored from 0 and reported from 1, so castle 0 shows as 1.
            castles.push_back(castle + 1);
        }
        sets.push_back({{"set", setName(set.firstTile)},
                        {"firstTile", set.firstTile},
                        {"placements", std::move(placements)},
                        {"locks", std::move(locks)},
                        {"castleAirships", std::move(castles)},
                        {"restarts", set.restarts}});
        // The origins are updated only after the whole set is described, matching moveSet, where
        // every `from` means the spot at the set's start.
        for (const auto& [spot, origin] : after) {
            origins[{spot.world, spot.entry}] = origin;
        }
    }
    story.decisions = {{"bonusAreas", d.bonusWorlds}, {"sets", std::move(sets)}};
    // The bonus-area note is added only when a deal is recorded.
    story.brief = countOf(static_cast<std::int64_t>(d.sets.size()), "level set", "level sets") + " shuffled, " +
                  countOf(moved, "level", "levels") + " moved" +
                  (d.bonusWorlds.empty() ? "" : ", bonus areas dealt out");
    return story;
}

void applyTo(const LevelShuffleDecisions& d, PlayedGame& game, Step by) {
    // Copies as many bonus worlds as both lists hold; extra entries on either side are ignored.
    for (std::size_t w = 0; w < d.bonusWorlds.size() && w < game.bonusAreas.size(); ++w) {
        game.bonusAreas[w] = d.bonusWorlds[w];
    }
    for (const LevelSetDecisions& set : d.sets) {
        moveSet(set, game, by);
        // Each set with a castle order overwrites castleAirships, so for each world the last set
        // that names it wins; a set with an empty order writes nothing.
        for (std::size_t w = 0; w < set.castleOrder.size() && w < game.castleAirships.size(); ++w) {
            game.castleAirships[w] = set.castleOrder[w] + 1;
        }
    }
}

StepStory describe(const HammerSpotDecisions& d, const GameNaming& names) {
    json battles = json::array();
    for (const BattleSetupChoice& b : d.battles) {
        // bros is empty when the naming knows nothing for that enemy pointer, and is then written
        // as JSON null.
        const auto bros = names.brosInBattle(b.enemyPointer);
        battles.push_back({{"world", b.spot.world},
                           {"entry", b.spot.entry},
                           {"tileset", namedCode(b.tileset, names.tileset(b.tileset))},
                           {"enemyPointer", b.enemyPointer},
                           {"layoutPointer", b.layoutPointer},
                           {"bros", bros ? json(*bros) : json(nullptr)}});
    }
    return {countOf(static_cast<std::int64_t>(d.battles.size()), "Hammer Bros battle", "Hammer Bros battles") +
                " given new terrain",
            {{"battles", std::move(battles)}}};
}

void applyTo(const HammerSpotDecisions& d, PlayedGame& game, Step by) {
    // The whole battle list is replaced, not merged with an earlier one.
    game.hammerBattles = d.battles;
    for (const BattleSetupChoice& b : d.battles) {
        if (LevelAt* at = levelAt(game, b.spot)) {
            // The spot keeps its origin: the battle is still its own level, now with the drawn
            // setup in both setUp and holds.
            at->setUp = LevelPointers{b.tileset, b.enemyPointer, b.layoutPointer};
            at->holds = *at->setUp;
            at->by = by;
        }
    }
}

StepStory describe(const WorldOrderDecisions& d, const GameNaming&) {
    std::string order;
    for (const int world : d.order) {
        // Joins the worlds with " > ", so the order 1, 3, 2 gives "1 > 3 > 2".
        order += (order.empty() ? "" : " > ") + std::to_string(world);
    }
    return {"worlds played in the order " + order, {{"order", d.order}}};
}

void applyTo(const WorldOrderDecisions& d, PlayedGame& game, Step) { game.worldOrder = d.order; }

StepStory describe(const ShipAutoscrollDecisions& d, const GameNaming&) {
    json spots = json::array();
    for (const ShipSpotWrite& ship : d.castleSpots) {
        spots.push_back({{"spot", spotJson(ship.spot)},
                         {"airship", ship.spot.world},
                         {"row", ship.row},
                         {"tileset", ship.tileset},
                         {"enemyPointer", ship.enemyPointer},
                         {"layoutPointer", ship.layoutPointer}});
    }
    return {"autoscrolling removed from the Koopa ships; each world's castle spot holds its airship",
            {{"castleSpots", std::move(spots)}}};
}

// Each castle spot holds its world's airship from here on; the castle
// shuffle moves it like any level.
void applyTo(const ShipAutoscrollDecisions& d, PlayedGame& game, Step by) {
    game.shipAutoscrollRemoved = true;
    for (const ShipSpotWrite& ship : d.castleSpots) {
        if (LevelAt* at = levelAt(game, ship.spot)) {
            at->spot.row = ship.row;
            // The origin now names the world's airship rather than the castle that stood there;
            // setUp is cleared, and holds takes the pointers written to the image.
            at->origin = LevelOrigin{{}, 0, ship.spot.world};
            at->setUp.reset();
            at->holds = {ship.tileset, ship.enemyPointer, ship.layoutPointer};
            at->by = by;
        }
    }
}

StepStory describe(const AutoscrollDecisions&, const GameNaming&) {
    return {"autoscrolling removed from the stages", json::object()};
}
// The stage patch leaves no per-spot record; only the flag is set.
void applyTo(const AutoscrollDecisions&, PlayedGame& game, Step) { game.autoscrollRemoved = true; }

}  // namespace brimvale::levels
