#pragma once

#include <QImage>

#include <array>

#include "steps/patches/hash_symbols.h"

namespace brimvale {

// The six hash symbols side by side, top row first, each scaled up by
// kHashPictureScale with a gap between them, on a transparent ground: the
// row the success message shows.
inline constexpr int kHashPictureScale = 3;
inline constexpr int kHashPictureGap = 4;
QImage hashPictureRow(const std::array<patches::SymbolPicture, 6>& pictures);

}  // namespace brimvale
