#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "core/rom_image.h"
#include "core/world_tables.h"

namespace brimvale::test_support {

using namespace brimvale::levels;

// A zero-filled image with small hand-built world level tables: each added
// entry gets its own spot (row 2 + i / 16, column i % 16) and pointers that
// name it, so a test can tell after a shuffle which level stands where.
// World 8 is padded to its 41 entries with plain spots.
class SmallMaps {
public:
    static constexpr std::uint8_t kPlain = 0x45;

    // Adds an entry to a world and returns its index in that world's table.
    int add(int world, std::uint8_t tile, int tileset = 1) {
        auto& list = worlds_[static_cast<std::size_t>(world - 1)];
        const int index = static_cast<int>(list.size());
        list.push_back({tile, tileset, static_cast<std::uint16_t>(0xC000 + world * 0x100 + index),
                        static_cast<std::uint16_t>(0xA000 + world * 0x100 + index)});
        return index;
    }
    // Sets the pointers of an entry added before.
    void setPointers(int world, int index, std::uint16_t enemy, std::uint16_t layout) {
        auto& e = worlds_[static_cast<std::size_t>(world - 1)][static_cast<std::size_t>(index)];
        e.enemy = enemy;
        e.layout = layout;
    }

    RomImage build() const {
        RomImage image(std::vector<std::uint8_t>(kImageSize, 0));
        for (int world = 1; world <= 8; ++world) {
            auto list = worlds_[static_cast<std::size_t>(world - 1)];
            while (world == 8 && list.size() < static_cast<std::size_t>(kWorld8EntryCount)) {
                list.push_back({kPlain, 1, 0xBEEF, 0xBEEF});
            }
            const int n = static_cast<int>(list.size());
            const WorldTable table{world, kWorldTableBases[static_cast<std::size_t>(world - 1)], n};
            image.setByte(table.base + 3, static_cast<std::uint8_t>(n));
            for (int i = 0; i < n; ++i) {
                const auto& e = list[static_cast<std::size_t>(i)];
                const int row = 2 + i / 16;
                image.setByte(table.rowTilesetAt(i), static_cast<std::uint8_t>((row << 4) | e.tileset));
                image.setByte(table.screenColumnAt(i), static_cast<std::uint8_t>(i % 16));
                image.setWord(table.enemyPointerAt(i), e.enemy);
                image.setWord(table.layoutPointerAt(i), e.layout);
                image.setByte(spotTileOffset(world, row, 0, i % 16), e.tile);
            }
        }
        return image;
    }

    static constexpr std::size_t kImageSize = 0x40010;

private:
    struct Entry {
        std::uint8_t tile;
        int tileset;
        std::uint16_t enemy;
        std::uint16_t layout;
    };
    std::array<std::vector<Entry>, 8> worlds_;
};

// The level standing in an entry: tileset, enemy pointer, layout pointer.
inline std::tuple<int, std::uint16_t, std::uint16_t> levelAt(const RomImage& image, int world, int index) {
    const WorldTable table = worldTable(image, world);
    return {image.lowNibble(table.rowTilesetAt(index)), image.word(table.enemyPointerAt(index)),
            image.word(table.layoutPointerAt(index))};
}

// The world an entry added by SmallMaps came from, read from its enemy pointer.
inline int homeWorldAt(const RomImage& image, int world, int index) {
    return (std::get<1>(levelAt(image, world, index)) - 0xC000) >> 8;
}

// The raw draws of a step generator seeded with seed, for checking draw order
// without the project's own random source.
inline std::vector<std::uint64_t> rawDraws(std::int64_t seed, std::size_t count) {
    std::mt19937_64 engine(static_cast<std::uint64_t>(seed) & 0xFFFFFFFFULL);
    std::vector<std::uint64_t> draws(count);
    for (auto& d : draws) d = engine();
    return draws;
}

}  // namespace brimvale::test_support
