#include <array>
#include <cstddef>
#include <vector>

#include "support/synthetic_image.h"

namespace brimvale::test_support {

namespace {

// The pipe table entries of the worlds with pipes (world number, first
// entry, entry count), as the game lists them.
struct WorldPipes {
    int world;
    std::int64_t firstEntry;
    int entries;
};
constexpr std::array<WorldPipes, 5> kWorldPipes{
    {{3, 0x46BC, 3}, {4, 0x46BF, 2}, {6, 0x46AC, 2}, {7, 0x46AE, 8}, {8, 0x46B6, 6}}};

std::uint8_t& at(SyntheticGame& game, std::int64_t offset) { return game.image[static_cast<std::size_t>(offset)]; }

// Every pipe end stands on the spot of a level entry of its world, a
// different one for every end; its fourth value is any nibble.
void addPipeTable(SyntheticGame& game) {
    for (const WorldPipes& w : kWorldPipes) {
        const auto& entries = game.worlds[static_cast<std::size_t>(w.world - 1)];
        std::vector<std::size_t> order(entries.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        game.random.forwardShuffle(order, 0, order.size());
        for (int p = 0; p < w.entries; ++p) {
            const std::int64_t entry = w.firstEntry + p;
            const SyntheticEntry& a = entries[order[static_cast<std::size_t>(2 * p)]];
            const SyntheticEntry& b = entries[order[static_cast<std::size_t>(2 * p + 1)]];
            const auto join = [](int high, int low) {
                return static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
            };
            at(game, entry) = join(b.screen, a.screen);
            at(game, entry + 24) = join(b.column, a.column);
            at(game, entry + 48) = join(b.row, a.row);
            at(game, entry + 72) = game.nextByte();
        }
    }
}

// The kinds of the enemies on the world maps: the ones the Hammer Bros step
// replaces (2 to 7) among ones it keeps (0, 1, 8 and above).
void addMapEnemyKinds(SyntheticGame& game) {
    constexpr std::array<std::uint8_t, 12> kKinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 0x0B, 0x2A, 0xFF};
    for (std::int64_t offset = 0x16148; offset <= 0x1617F; ++offset) {
        at(game, offset) = kKinds[static_cast<std::size_t>(game.nextBelow(static_cast<int>(kKinds.size())))];
    }
    at(game, 0x16148) = 2;
    at(game, 0x16149) = 7;
    at(game, 0x1614A) = 0x08;
}

// The warp-zone destination bytes: a world index in the low nibble under any
// high nibble; the bytes between them are left as filler.
void addWarpDestinations(SyntheticGame& game) {
    for (const std::int64_t offset : {0x19C51, 0x19C52, 0x19C53, 0x19C55, 0x19C56, 0x19C57, 0x19C59}) {
        at(game, offset) = static_cast<std::uint8_t>((game.nextBelow(16) << 4) | game.nextBelow(8));
    }
}

// An item code from 1 to 13, a Warp Whistle (12) one time in four.
std::uint8_t itemCode(SyntheticGame& game) {
    if (game.nextBelow(4) == 0) {
        return 12;
    }
    return static_cast<std::uint8_t>(1 + game.nextBelow(13));
}

// The item bytes the warpless step reads: the Hammer Bros items (a few empty
// places among them), the castle items, the two whistle spots and the four
// stage chests, with whistles in every table.
void addItemTables(SyntheticGame& game) {
    for (std::int64_t offset = 0x16190; offset <= 0x161CF; ++offset) {
        at(game, offset) = game.nextBelow(8) == 0 ? 0 : itemCode(game);
    }
    at(game, 0x16190) = 12;
    for (std::int64_t offset = 0x360DE; offset <= 0x360E4; ++offset) {
        at(game, offset) = itemCode(game);
    }
    at(game, 0x360E4) = 12;
    at(game, 0xD36A) = 12;
    at(game, 0x3B14B) = 12;
    for (const std::int64_t offset : {0xCE9F, 0xDA3F, 0xD0E2, 0xC427}) {
        at(game, offset) = itemCode(game);
    }
    at(game, 0xDA3F) = 12;
}

}  // namespace

void addOverworldData(SyntheticGame& game) {
    addPipeTable(game);
    addMapEnemyKinds(game);
    addWarpDestinations(game);
    addItemTables(game);
}

}  // namespace brimvale::test_support
