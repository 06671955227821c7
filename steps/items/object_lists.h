#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/generation_error.h"
#include "core/hex_text.h"
#include "core/rom_image.h"
#include "core/stage_headers.h"

namespace brimvale::items {

// A stage's layout is a 9-byte header followed by its object list: level
// objects of three or four bytes each, closed by a byte 0xFF.
inline constexpr std::int64_t kStageHeaderSize = 9;
inline constexpr std::uint8_t kObjectListEnd = 0xFF;

// Object keys (tileset * 256 + group bits * 16 + type nibble) of the level
// objects that take four bytes; every other object takes three. No key has
// tileset 5 or 7.
// clang-format off
inline constexpr std::array<std::uint16_t, 62> kFourByteObjectKeys{{
    0x10C, 0x10D, 0x128, 0x12B, 0x20E, 0x20F, 0x228, 0x22A, 0x232, 0x233,
    0x234, 0x23D, 0x32D, 0x343, 0x345, 0x346, 0x348, 0x349, 0x34B, 0x34C,
    0x401, 0x428, 0x42B, 0x43A, 0x635, 0x63D, 0x826, 0x828, 0x829, 0x928,
    0x92B, 0xA02, 0xA03, 0xA28, 0xA34, 0xA37, 0xB26, 0xB28, 0xB2B, 0xB37,
    0xC01, 0xC28, 0xC3A, 0xD0E, 0xD26, 0xD31, 0xD32, 0xD34, 0xE26, 0xE28,
    0xE2B, 0xE2D, 0xE41, 0xE42, 0xE43, 0xE44, 0xE45, 0xE46, 0xE47, 0xE48,
    0xE49, 0xE4B,
}};
// clang-format on

// Two stages whose object lists the item blocks leave unwalked.
inline constexpr std::array<std::int64_t, 2> kSkippedStages{0x23D3F, 0x2B29E};

// The same keys as bits, one per possible key (a tileset number is a nibble):
// every object of every walk asks for its length.
inline constexpr int kObjectKeyCount = 16 * 256;
inline constexpr std::array<std::uint64_t, kObjectKeyCount / 64> kFourByteKeyBits = [] {
    std::array<std::uint64_t, kObjectKeyCount / 64> bits{};
    for (const std::uint16_t key : kFourByteObjectKeys) {
        bits[key / 64] |= std::uint64_t{1} << (key % 64);
    }
    return bits;
}();

inline bool isFourByteKey(int key) {
    return key >= 0 && key < kObjectKeyCount &&
           ((kFourByteKeyBits[static_cast<std::size_t>(key / 64)] >> (key % 64)) & 1U) != 0;
}

inline bool isSkippedStage(std::int64_t offset) {
    return std::find(kSkippedStages.begin(), kSkippedStages.end(), offset) != kSkippedStages.end();
}

// One level object as the walk meets it.
struct LevelObject {
    std::int64_t at;  // offset of its first byte
    std::uint8_t b0;
    std::uint8_t b2;
    int length;  // 3 or 4

    int groupBits() const { return b0 >> 5; }
    int typeNibble() const { return b2 >> 4; }
    int idNibble() const { return b2 & 0x0F; }
    // What a three-byte object of type 0 is: group bits * 16 + id nibble.
    int kind() const { return groupBits() * 16 + idNibble(); }
};

inline int objectKey(int tileset, std::uint8_t b0, std::uint8_t b2) {
    return tileset * 256 + (b0 >> 5) * 16 + (b2 >> 4);
}

// Walks the object list of one stage, calling visit(LevelObject) for every
// level object in list order, and returns the offset of its end mark. Returns
// nothing when the list runs past the end of the image before an end mark.
// Only the low nibble of byte 2 of an object may change under visit, which
// never changes the length of any object.
template <class Visit>
std::optional<std::int64_t> walkObjectList(const RomImage& image, const StageHeader& stage, Visit&& visit) {
    std::int64_t a = stage.offset + kStageHeaderSize;
    while (true) {
        if (!image.contains(a)) {
            return std::nullopt;
        }
        const std::uint8_t b0 = image.byte(a);
        if (b0 == kObjectListEnd) {
            return a;
        }
        if (!image.contains(a + 2)) {
            return std::nullopt;
        }
        const std::uint8_t b2 = image.byte(a + 2);
        const int length = isFourByteKey(objectKey(stage.tileset, b0, b2)) ? 4 : 3;
        visit(LevelObject{a, b0, b2, length});
        a += length;
    }
}

inline std::string objectListEndProblem(const StageHeader& stage) {
    return "The object list of the stage at " + hexText(static_cast<std::uint64_t>(stage.offset)) +
           " has no end mark before the end of the image: this is not an unmodified "
           "Super Mario Bros. 3 image.";
}

}  // namespace brimvale::items
