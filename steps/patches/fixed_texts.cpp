/*
 * Encodes each entry of kFixedTexts as game text at its own row length and writes those bytes at
 * its offset.
 */
#include "steps/patches/fixed_texts.h"

#include <string>

#include "steps/text/game_text.h"

namespace brimvale::patches {

void writeFixedTexts(RomImage& image) {
    for (const auto& fixed : kFixedTexts) {
        image.writeBytes(fixed.offset, stringToGameText(std::string(fixed.text), fixed.rowLength));
    }
}

}  // namespace brimvale::patches
