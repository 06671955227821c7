#pragma once

#include <string>
#include <vector>

#include "core/image_identity.h"
#include "core/rom_image.h"
#include "maps/map_marks.h"
#include "maps/spoiler_html.h"
#include "generator/generation_record.h"
#include "steps/overworld/map_hammer_bros.h"

namespace brimvale::maps {

// The marks of one generation on its maps: what the record says the steps
// decided, placed where the output image's own tables put it. Both are only
// read.

// Where the map objects of a world start (steps/overworld).
inline constexpr std::int64_t kMapObjectY = overworld::kMapObjectY;
inline constexpr std::int64_t kMapObjectScreen = overworld::kMapObjectScreen;
inline constexpr std::int64_t kMapObjectX = overworld::kMapObjectX;

// Marks for Worlds 1 to 8 (index 0 is World 1), from the played game alone
// (playedGame): every level spot labelled with the level it holds now
// (paths, pipes and the start only where a level moved onto them), the pipe
// pairs, the map objects at their start spots with their kinds and items,
// the world's notes, and the way through as the record holds it (read from
// the output when the game was made: its line and levels to win, or a note
// of why none was found). No byte of the output image is read for them; an
// input whose level tables could not be read leaves a note saying so.
std::vector<MapMarks> marksFromRecord(const GenerationRecord& record, const RomImage& outputImage);
std::vector<MapMarks> marksFromGame(const GenerationRecord& record, const PlayedGame& game);

// The hash, the seed, the flags and the image, for the top of the page.
SpoilerHeader spoilerHeaderFor(const GenerationRecord& record);

// The whole HTML spoiler of a generation: the eight maps drawn from the
// output image with the record's marks, the hash and settings, and the text
// spoiler. input is the identity of the image the output was made from.
std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage, const ImageIdentity& input);

// The same, the input named by the record (its CRC-32 and known name).
std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage);

}  // namespace brimvale::maps
