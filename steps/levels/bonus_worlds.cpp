#include "steps/levels/bonus_worlds.h"

#include <algorithm>
#include <utility>

#include "core/brimvale_generator.h"
#include "core/random_source.h"

namespace brimvale {

// Deals the eight bonus areas out to the eight worlds. The three lists are
// exchanged together, so element w of each always names the same area.
void BrimvaleGenerator::shuffleBonusWorlds(std::int64_t seed) {
    bonusAreaLayouts.assign(kStartingBonusLayouts.begin(), kStartingBonusLayouts.end());
    bonusAreaEnemies.assign(kStartingBonusEnemies.begin(), kStartingBonusEnemies.end());
    bonusWorlds.assign(kStartingBonusWorlds.begin(), kStartingBonusWorlds.end());

    RandomSource random(seed);
    random.discard(kBonusDiscards);
    const std::size_t count = bonusWorlds.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = i + static_cast<std::size_t>(random.below(count - i));
        std::swap(bonusAreaLayouts[i], bonusAreaLayouts[j]);
        std::swap(bonusAreaEnemies[i], bonusAreaEnemies[j]);
        std::swap(bonusWorlds[i], bonusWorlds[j]);
    }
}

// Writes the dealt areas' pointers into the game's two bonus-area tables.
void BrimvaleGenerator::writeBonusWorldInfo() {
    const std::size_t worlds = std::min({bonusAreaLayouts.size(), bonusAreaEnemies.size(), kStartingBonusWorlds.size()});
    for (std::size_t w = 0; w < worlds; ++w) {
        const auto at = static_cast<std::int64_t>(2 * w);
        romImage.setByte(kBonusLayoutTable + at, bonusAreaLayouts[w].first);
        romImage.setByte(kBonusLayoutTable + at + 1, bonusAreaLayouts[w].second);
        romImage.setByte(kBonusEnemyTable + at, bonusAreaEnemies[w].first);
        romImage.setByte(kBonusEnemyTable + at + 1, bonusAreaEnemies[w].second);
    }
}

}  // namespace brimvale
