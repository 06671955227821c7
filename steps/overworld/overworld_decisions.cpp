/*
 * Renders the overworld steps' decisions as a summary line with JSON detail, and applies them to
 * the played-game record, stamping changed items with the step that changed them. Map object kinds
 * and level entries are updated in place per world. Pipe pairs and warp destinations replace the
 * stored lists, and the hammer-lock patch only sets a flag. Out-of-range worlds, slots and entries
 * are skipped rather than raised.
 */
#include "steps/overworld/overworld_decisions.h"

#include "core/map_spot.h"
#include "steps/decision_story.h"
#include "steps/played_game.h"

namespace brimvale::overworld {

using nlohmann::json;

StepStory describe(const MapBrosDecisions& d, const GameNaming& names) {
    json objects = json::array();
    for (const MapObjectChange& o : d.objects) {
        objects.push_back({{"world", o.world},
                           {"slot", o.slot},
                           {"offset", o.offset},
                           {"was", namedCode(o.was, names.mapObjectKind(o.was))},
                           {"now", namedCode(o.now, names.mapObjectKind(o.now))}});
    }
    return {countOf(static_cast<std::int64_t>(d.objects.size()), "map object", "map objects") + " given a new kind",
            {{"objects", std::move(objects)}}};
}

void applyTo(const MapBrosDecisions& d, PlayedGame& game, Step by) {
    for (const MapObjectChange& o : d.objects) {
        // World is counted from 1 and slot from 0, so World 1 slot 0 lands at mapObjects[0][0].
        // Records outside the grid are dropped silently.
        if (o.world >= 1 && o.world <= kWorlds && o.slot >= 0 && o.slot < kMapObjectSlotCount) {
            MapObjectAt& object =
                game.mapObjects[static_cast<std::size_t>(o.world - 1)][static_cast<std::size_t>(o.slot)];
            object.kind = o.now;
            object.kindBy = by;
        }
    }
}

StepStory describe(const PipeDecisions& d, const GameNaming&) {
    json worlds = json::array();
    std::size_t pairs = 0;
    for (const WorldPipePairs& w : d.worlds) {
        json list = json::array();
        for (const auto& pair : w.pairs) {
            json ends = json::array();
            for (const PipeEndSpot& end : pair) {
                const MapSpot spot{end.screen, end.row, end.column};
                ends.push_back({{"screen", shownScreen(spot.screen)},
                                {"row", spot.row},
                                {"column", spot.column},
                                {"text", mapSpotText(spot)}});
            }
            list.push_back(std::move(ends));
        }
        json moves = json::array();
        for (const PipeLevelMove& m : w.levelMoves) {
            moves.push_back({{"entry", m.entry}, {"from", m.from}});
        }
        // The headline total counts pairs across every world, not per world.
        pairs += w.pairs.size();
        worlds.push_back(
            {{"world", w.world}, {"attempts", w.attempts}, {"pairs", std::move(list)}, {"levelMoves", std::move(moves)}});
    }
    return {countOf(static_cast<std::int64_t>(pairs), "pipe pair", "pipe pairs") + " in " +
                countOf(static_cast<std::int64_t>(d.worlds.size()), "world", "worlds"),
            {{"worlds", std::move(worlds)}}};
}

void applyTo(const PipeDecisions& d, PlayedGame& game, Step by) {
    for (const WorldPipePairs& w : d.worlds) {
        if (w.world < 1 || w.world > kWorlds) {
            continue;
        }
        auto& levels = game.levels[static_cast<std::size_t>(w.world - 1)];
        game.pipes[static_cast<std::size_t>(w.world - 1)] = w.pairs;
        // Every move reads the levels as they were before the step.
        const std::vector<LevelAt> before = levels;
        for (const PipeLevelMove& m : w.levelMoves) {
            const auto to = static_cast<std::size_t>(m.entry);
            const auto from = static_cast<std::size_t>(m.from);
            // Moves naming an entry outside the world's level list are ignored.
            if (to >= levels.size() || from >= before.size()) {
                continue;
            }
            // The pointers move; the tileset stays with the spot.
            const LevelPointers holds{levels[to].holds.tileset, before[from].holds.enemyPointer,
                                      before[from].holds.layoutPointer};
            // Only an entry that actually changes is stamped with this step. A move that hands an
            // entry its own values keeps its earlier stamp.
            if (!(levels[to].origin == before[from].origin && levels[to].setUp == before[from].setUp &&
                  levels[to].holds == holds)) {
                levels[to].origin = before[from].origin;
                levels[to].setUp = before[from].setUp;
                levels[to].holds = holds;
                levels[to].by = by;
            }
        }
    }
}

StepStory describe(const WarpDecisions& d, const GameNaming&) {
    std::string worlds;
    for (const int world : d.destinations) {
        // Destinations are joined with commas in list order, so {2,5,8} gives Worlds 2, 5, 8. An
        // empty list leaves the text ending in Worlds.
        worlds += (worlds.empty() ? "" : ", ") + std::to_string(world);
    }
    return {"warp zone pipes lead to Worlds " + worlds, {{"destinations", d.destinations}}};
}

void applyTo(const WarpDecisions& d, PlayedGame& game, Step) { game.warpDestinations = d.destinations; }

StepStory describe(const HammerLockDecisions&, const GameNaming&) {
    return {"the hammer breaks fortress locks", json::object()};
}
// Sets the flag only, since the decision carries nothing else.
void applyTo(const HammerLockDecisions&, PlayedGame& game, Step) { game.hammerBreaksLocks = true; }

}  // namespace brimvale::overworld
