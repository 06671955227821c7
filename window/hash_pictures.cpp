/*
 * Lays the six symbol pictures left to right on one transparent RGBA image, each scaled up
 * kHashPictureScale times, with kHashPictureGap pixels between neighbours.
 */
#include "window/hash_pictures.h"

#include <QPainter>

namespace brimvale {

QImage hashPictureRow(const std::array<patches::SymbolPicture, 6>& pictures) {
    constexpr int kSide = patches::SymbolPicture::kSide * kHashPictureScale;
    const int count = static_cast<int>(pictures.size());
    // Six pictures need 6 × kSide + 5 × kHashPictureGap pixels of width, and the height is one
    // scaled side.
    QImage row(count * kSide + (count - 1) * kHashPictureGap, kSide, QImage::Format_RGBA8888);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    for (int i = 0; i < count; ++i) {
        const patches::SymbolPicture& picture = pictures[static_cast<std::size_t>(i)];
        const QImage symbol(picture.rgba.data(), patches::SymbolPicture::kSide, patches::SymbolPicture::kSide,
                            patches::SymbolPicture::kSide * 4, QImage::Format_RGBA8888);
        // Whole pixels, no smoothing: the game's pictures are pixel art.
        painter.drawImage(QRect(i * (kSide + kHashPictureGap), 0, kSide, kSide), symbol);
    }
    return row;
}

}  // namespace brimvale
