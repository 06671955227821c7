/*
 * Tells and applies three kinds of enemy-step decisions: changed enemy-list records, the Koopa
 * Kids' stomp counts and the two earthquake worlds. Each decision type has a describe, which uses
 * the GameNaming it is handed to build a StepStory (a brief line, a JSON object pairing codes with
 * names, and detail lines). Each also has an applyTo, which writes the decisions into the
 * PlayedGame and stamps them with the step that made them.
 */
#include "steps/enemies/enemy_decisions.h"

#include "steps/decision_story.h"
#include "steps/played_game.h"

namespace brimvale::enemies {

using nlohmann::json;

// Each record change gives one detail line and one JSON record. The brief counts records across
// all lists, so 3 records in 2 lists gives "3 enemies changed in 2 enemy lists"; position changes
// are neither counted nor told.
StepStory describe(const EnemyDecisions& d, const GameNaming& names) {
    json lists = json::array();
    std::int64_t changed = 0;
    std::vector<std::string> details;
    for (const EnemyListChanges& list : d.lists) {
        json records = json::array();
        // The list's name is looked up once and shared by its detail lines and its JSON object.
        const std::string stage = names.enemyList(list.enemyPointer, list.listStart);
        for (const RecordChange& r : list.records) {
            details.push_back(stage + ": " + names.enemy(r.was) + " > " + names.enemy(r.now));
            records.push_back({{"offset", r.at},
                               {"was", namedCode(r.was, names.enemy(r.was))},
                               {"now", namedCode(r.now, names.enemy(r.now))}});
        }
        changed += static_cast<std::int64_t>(list.records.size());
        lists.push_back({{"offset", list.listStart},
                         {"enemyPointer", list.enemyPointer},
                         {"stage", stage},
                         {"records", std::move(records)}});
    }
    return {countOf(changed, "enemy", "enemies") + " changed in " +
                countOf(static_cast<std::int64_t>(d.lists.size()), "enemy list", "enemy lists"),
            {{"lists", std::move(lists)}},
            std::move(details)};
}

// The played game keeps no enemy lists (the step's own story tells them),
// but some item places lie inside them: a byte written there is the item.
void applyTo(const EnemyDecisions& d, PlayedGame& game, Step by) {
    for (const EnemyListChanges& list : d.lists) {
        for (const RecordChange& r : list.records) {
            byteWritten(game, r.at, r.now, by);
        }
        // Position bytes are written as well as records, since an item place may lie on either.
        for (const RecordChange& r : list.positions) {
            byteWritten(game, r.at, r.now, by);
        }
    }
}

StepStory describe(const KoopaKidHpDecisions& d, const GameNaming&) {
    return {"the Koopa Kids' stomps drawn", {{"stomps", d.stomps}}};
}

void applyTo(const KoopaKidHpDecisions& d, PlayedGame& game, Step by) {
    // Stops at the shorter of the two sizes, so extra stomp values or extra Koopa Kids are left
    // untouched.
    for (std::size_t k = 0; k < d.stomps.size() && k < game.koopaKids.size(); ++k) {
        game.koopaKids[k].stomps = d.stomps[k];
        game.koopaKids[k].stompsBy = by;
    }
}

StepStory describe(const EarthquakeDecisions& d, const GameNaming&) {
    return {"earthquakes in Worlds " + std::to_string(d.worlds[0]) + " and " + std::to_string(d.worlds[1]),
            {{"worlds", d.worlds}}};
}

void applyTo(const EarthquakeDecisions& d, PlayedGame& game, Step by) {
    // Kid k stands for World k+1, and every kid's flag is overwritten. With worlds {3, 6}, only
    // indexes 2 and 5 become true.
    for (std::size_t k = 0; k < game.koopaKids.size(); ++k) {
        const int world = static_cast<int>(k + 1);
        game.koopaKids[k].earthquake = world == d.worlds[0] || world == d.worlds[1];
        game.koopaKids[k].earthquakeBy = by;
    }
}

}  // namespace brimvale::enemies
