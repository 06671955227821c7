/*
 * Points each world's castle spot at the airship of the castle the castle shuffle put there, by
 * rewriting the game's airship layout and enemy tables. The whole order is checked before the
 * first byte is written, so a refused order leaves the image as it was.
 */
#include "steps/levels/airship_spots.h"

#include <string>

#include "core/generation_error.h"

namespace brimvale::levels {

void writeAirshipPointers(RomImage& image, const std::vector<int>& castleOrder) {
    if (castleOrder.size() > kAirships.size()) {
        throw GenerationError("The castle shuffle found " + std::to_string(castleOrder.size()) +
                              " castles, but the game has airships for only " + std::to_string(kAirships.size()) + ".");
    }
    for (const int r : castleOrder) {
        if (r < 0 || r >= static_cast<int>(kAirships.size())) {
            throw GenerationError("The castle shuffle named castle " + std::to_string(r) + ", which has no airship.");
        }
    }
    for (std::size_t k = 0; k < castleOrder.size(); ++k) {
        const AirshipPointers& ship = kAirships[static_cast<std::size_t>(castleOrder[k])];
        // Each table entry is a low/high byte pair, so k = 2 gives offset 4 in both tables, the
        // word of World 3's castle spot.
        const auto at = static_cast<std::int64_t>(2 * k);
        image.setByte(kAirshipLayoutTable + at, ship.layoutLow);
        image.setByte(kAirshipLayoutTable + at + 1, ship.layoutHigh);
        image.setByte(kAirshipEnemyTable + at, ship.enemyLow);
        image.setByte(kAirshipEnemyTable + at + 1, ship.enemyHigh);
    }
}

}  // namespace brimvale::levels
