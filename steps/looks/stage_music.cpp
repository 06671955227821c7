#include "steps/looks/stage_music.h"

#include "core/random_source.h"
#include "core/stage_headers.h"

namespace brimvale::looks {

namespace {

// A first 9 is drawn again once, and the second value is kept as it comes, so
// 9 turns up far less often than the other numbers; an excluded number starts
// over with a fresh draw.
std::uint8_t drawMusicNumber(RandomSource& random) {
    for (;;) {
        auto number = static_cast<int>(random.draw() & 15);
        if (number == 9) {
            number = static_cast<int>(random.draw() & 15);
        }
        if (isStageMusic(number)) {
            return static_cast<std::uint8_t>(number);
        }
    }
}

}  // namespace

MusicDecisions writeStageMusic(RomImage& rom, std::int64_t playersSeed) {
    RandomSource random(playersSeed);
    random.discard(2);
    // A header listed more than once is given a number every time; the last
    // one stays.
    MusicDecisions decisions;
    decisions.stages.reserve(kStageHeaders.size());
    for (const StageHeader& header : kStageHeaders) {
        const std::uint8_t number = drawMusicNumber(random);
        rom.setLowNibble(header.offset + kMusicByteInHeader, number);
        decisions.stages.push_back({header.offset, number});
    }
    decisions.draws = random.drawCount();
    return decisions;
}

}  // namespace brimvale::looks
