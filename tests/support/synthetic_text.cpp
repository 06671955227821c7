#include "support/synthetic_image.h"

#include "core/stage_headers.h"
#include "steps/looks/stage_music.h"

namespace brimvale::test_support {

// The music byte of every stage header, with a high nibble of its own that
// the music step must keep. Headers listed twice get their byte twice; the
// last one stays, as in the game every header has one byte.
void addTextData(SyntheticGame& game) {
    for (const StageHeader& header : kStageHeaders) {
        game.image[static_cast<std::size_t>(header.offset + looks::kMusicByteInHeader)] = game.nextByte();
    }
}

}  // namespace brimvale::test_support
