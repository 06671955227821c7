/*
 * Turns the looks steps' decisions into a readable headline with JSON detail, and folds them into
 * the played-game record. The palette choice replaces the game's colour outright. Music choices
 * merge into the game's per-header list, so a later step overrides an earlier one for the same
 * header.
 */
#include "steps/looks/looks_decisions.h"

#include <algorithm>

#include "core/hex_text.h"
#include "steps/decision_story.h"
#include "steps/looks/player_palette.h"
#include "steps/played_game.h"

namespace brimvale::looks {

using nlohmann::json;

StepStory describe(const PaletteDecisions& d, const GameNaming&) {
    // A choice inside the named list shows its name. The Random entry (10), or any value outside
    // the list, shows the colour number as hex text instead.
    const std::string name = d.choice >= 0 && d.choice < kRandomColour
                                 ? std::string(kColourNames[static_cast<std::size_t>(d.choice)])
                                 : "colour " + hexText(d.colour, HexStyle::offset, 2);
    return {"Mario is " + name, {{"choice", d.choice}, {"name", name}, {"colour", d.colour}}};
}

void applyTo(const PaletteDecisions& d, PlayedGame& game, Step) { game.colour = d; }

StepStory describe(const MusicDecisions& d, const GameNaming& names) {
    json stages = json::array();
    for (const StageMusicChoice& s : d.stages) {
        stages.push_back({{"header", s.header},
                          {"stage", names.stage(s.header)},
                          {"music", s.music},
                          {"name", names.music(s.music)}});
    }
    // A header listed twice is told once: the music it got last is the one
    // the game plays.
    std::vector<std::int64_t> headers;
    headers.reserve(d.stages.size());
    for (const StageMusicChoice& s : d.stages) {
        headers.push_back(s.header);
    }
    std::sort(headers.begin(), headers.end());
    // After sorting, unique gathers one copy of each header at the front, so headers {5,3,5} count
    // as 2.
    const auto distinct = std::unique(headers.begin(), headers.end()) - headers.begin();
    return {"new music for " + countOf(static_cast<std::int64_t>(distinct), "stage header", "stage headers"),
            {{"stages", std::move(stages)}, {"draws", d.draws}}};
}

// A header listed twice keeps the music it got last.
void applyTo(const MusicDecisions& d, PlayedGame& game, Step by) {
    // Old entries go first and new ones after them. The stable sort therefore keeps each header's
    // entries in arrival order, and the merge below keeps the newest, stamped with this step.
    std::vector<StageMusicAt> music = std::move(game.music);
    for (const StageMusicChoice& s : d.stages) {
        music.push_back({s.header, s.music, by});
    }
    std::stable_sort(music.begin(), music.end(),
                     [](const StageMusicAt& a, const StageMusicAt& b) { return a.header < b.header; });
    game.music.clear();
    for (const StageMusicAt& m : music) {
        if (!game.music.empty() && game.music.back().header == m.header) {
            game.music.back() = m;
        } else {
            game.music.push_back(m);
        }
    }
}

}  // namespace brimvale::looks
