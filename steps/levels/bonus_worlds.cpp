/*
 * Deals the eight starting bonus areas out to the worlds with a seeded Fisher-Yates shuffle, then
 * writes each world's layout and enemy pointers into the game's two tables. shuffleBonusWorlds
 * must run before writeBonusWorldInfo, which reads the dealt lists from the same
 * LevelShuffleState.
 */
#include "steps/levels/bonus_worlds.h"

#include <algorithm>

#include "core/random_source.h"

namespace brimvale::levels {

// The three lists are exchanged together, so element w of each always names
// the same area.
void shuffleBonusWorlds(LevelShuffleState& state, std::int64_t seed) {
    auto& layouts = state.bonusAreaLayouts;
    auto& enemies = state.bonusAreaEnemies;
    auto& worlds = state.bonusWorlds;
    // The lists are reset to the starting deal first, so a second call with the same seed gives
    // the same deal instead of reshuffling the last one.
    layouts.assign(kStartingBonusLayouts.begin(), kStartingBonusLayouts.end());
    enemies.assign(kStartingBonusEnemies.begin(), kStartingBonusEnemies.end());
    worlds.assign(kStartingBonusWorlds.begin(), kStartingBonusWorlds.end());

    RandomSource random(seed);
    random.discard(kBonusDiscards);
    const std::size_t count = worlds.size();
    for (std::size_t i = 0; i < count; ++i) {
        // j runs from i to count - 1 inclusive, so an area may stay put. With eight areas, i = 6
        // picks 6 or 7, and i = 7 always picks 7.
        const std::size_t j = i + static_cast<std::size_t>(random.below(count - i));
        std::swap(layouts[i], layouts[j]);
        std::swap(enemies[i], enemies[j]);
        std::swap(worlds[i], worlds[j]);
    }
}

void writeBonusWorldInfo(RomImage& image, const LevelShuffleState& state) {
    // Only as many worlds as every list covers are written, at most eight; shorter lists leave the
    // later table words unchanged.
    const std::size_t worlds =
        std::min({state.bonusAreaLayouts.size(), state.bonusAreaEnemies.size(), kStartingBonusWorlds.size()});
    for (std::size_t w = 0; w < worlds; ++w) {
        const auto at = static_cast<std::int64_t>(2 * w);
        image.setByte(kBonusLayoutTable + at, state.bonusAreaLayouts[w].first);
        image.setByte(kBonusLayoutTable + at + 1, state.bonusAreaLayouts[w].second);
        image.setByte(kBonusEnemyTable + at, state.bonusAreaEnemies[w].first);
        image.setByte(kBonusEnemyTable + at + 1, state.bonusAreaEnemies[w].second);
    }
}

}  // namespace brimvale::levels
