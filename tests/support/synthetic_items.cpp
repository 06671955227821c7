/*
 * Lays item data: the Hammer Bros item bytes, the castle item bytes, and an object list after
 * every stage header. ObjectListWriter keeps a write cursor that starts right after one stage
 * header and emits three- or four-byte objects drawn from the game's random source. layObjectLists
 * walks the stages in offset order and bounds each list by the next stage's start or by the next
 * foreign write past the header. layObjectList first steers the cursor exactly onto each protected
 * block inside that bound, then adds random objects and the end mark.
 */
#include <algorithm>
#include <map>

#include "core/stage_headers.h"
#include "steps/items/item_blocks.h"
#include "steps/items/object_lists.h"
#include "support/synthetic_image.h"

namespace brimvale::test_support {

using namespace brimvale::items;

namespace {

using items::kFourByteObjectKeys;

// Bytes inside the stages' area that other steps write (the lost levels'
// patches and the stage autoscroll additions): the object lists laid here
// end before them, so those writes never change how a list is walked.
std::vector<std::int64_t> foreignStageWrites() {
    std::vector<std::int64_t> writes{0x22F05, 0x22F08, 0x22F0B, 0x22F0F, 0x1E9E5,
                                     0x1E9E6, 0x25067, 0x25068, 0x26DB8, 0x26DB9};
    // Every third byte from 0x24E6A up to 0x24EBF.
    for (std::int64_t at = 0x24E6A; at < 0x24EC0; at += 3) {
        writes.push_back(at);
    }
    // Sorted so that layObjectLists can search it with upper_bound.
    std::sort(writes.begin(), writes.end());
    return writes;
}

std::vector<int> fourByteKeysOf(int tileset) {
    std::vector<int> keys;
    for (const int key : kFourByteObjectKeys) {
        // The high byte of a key is its tileset, so key 0x0A37 belongs to tileset 10.
        if (key >> 8 == tileset) {
            keys.push_back(key);
        }
    }
    return keys;
}

bool isBlockKind(int kind) {
    for (const auto group : items::kBlockGroups) {
        if (std::find(group.begin(), group.end(), kind) != group.end()) {
            return true;
        }
    }
    return false;
}

class ObjectListWriter {
public:
    ObjectListWriter(SyntheticGame& game, const StageHeader& stage)
        : game_(game),
          tileset_(stage.tileset),
          keys_(fourByteKeysOf(stage.tileset)),
          at_(stage.offset + items::kStageHeaderSize) {}

    std::int64_t at() const { return at_; }
    bool hasFourByteKeys() const { return !keys_.empty(); }

    void block() {
        const auto group = items::kBlockGroups[static_cast<std::size_t>(game_.nextBelow(4))];
        const int kind = group[static_cast<std::size_t>(game_.nextBelow(static_cast<int>(group.size())))];
        // The kind's upper bits become the group bits and its low nibble becomes the id: kind 0x25
        // gives group bits 2 and id 5.
        put3(kind >> 4, kind & 0x0F);
    }

    void plainTypeZero() {
        int kind = 0;
        // Draws again until the kind falls in no block group, so these objects never pass for
        // blocks. Kinds stay below 128, so the group bits stay within three bits.
        do {
            kind = game_.nextBelow(128);
        } while (isBlockKind(kind));
        put3(kind >> 4, kind & 0x0F);
    }

    void threeByteTyped() {
        int groupBits = 0;
        int type = 0;
        do {
            groupBits = game_.nextBelow(8);
            type = 1 + game_.nextBelow(15);
        } while (items::isFourByteKey(tileset_ * 256 + groupBits * 16 + type));
        put(groupBits, (type << 4) | game_.nextBelow(16), 3);
    }

    void fourByte() {
        const int key = keys_[static_cast<std::size_t>(game_.nextBelow(static_cast<int>(keys_.size())))];
        // Bits 4 to 6 of the key become the group bits, and its low nibble goes into byte 2's high
        // nibble.
        put((key >> 4) & 7, ((key & 0x0F) << 4) | game_.nextBelow(16), 4);
    }

    void any() {
        // Rolls 0 to 2 give a block and 3 to 4 a four-byte object. When the tileset has no
        // four-byte keys, rolls 3 to 5 all fall through to plainTypeZero. Rolls 6 to 9 give
        // three-byte typed objects.
        const int roll = game_.nextBelow(10);
        if (roll < 3) {
            block();
        } else if (roll < 5 && hasFourByteKeys()) {
            fourByte();
        } else if (roll < 6) {
            plainTypeZero();
        } else {
            threeByteTyped();
        }
    }

    // Writes the end mark at the cursor without advancing it.
    void end() { game_.image[static_cast<std::size_t>(at_)] = items::kObjectListEnd; }

private:
    void put3(int groupBits, int idNibble) { put(groupBits, idNibble, 3); }

    void put(int groupBits, int b2, int length) {
        // The group bits fill the top three bits of byte 0, and the low five bits are random.
        auto b0 = static_cast<std::uint8_t>((groupBits << 5) | game_.nextBelow(32));
        // A random byte 0 equal to the end mark would cut the list short, so it is replaced with
        // 0xFE.
        if (b0 == items::kObjectListEnd) {
            b0 = 0xFE;
        }
        auto& image = game_.image;
        const auto a = static_cast<std::size_t>(at_);
        image[a] = b0;
        image[a + 1] = game_.nextByte();
        image[a + 2] = static_cast<std::uint8_t>(b2);
        if (length == 4) {
            image[a + 3] = game_.nextByte();
        }
        at_ += length;
    }

    SyntheticGame& game_;
    int tileset_;
    std::vector<int> keys_;
    std::int64_t at_;
};

// Lays the object list of one stage: a handful of level objects of every
// length and kind, a protected block landed exactly where the game has it,
// and the end mark before `limit`.
void layObjectList(SyntheticGame& game, const StageHeader& stage, std::int64_t limit) {
    ObjectListWriter writer(game, stage);
    for (const std::int64_t guarded : items::kProtectedBlocks) {
        // Skips protected blocks behind the cursor or at or past this stage's limit.
        if (guarded < writer.at() || guarded >= limit) {
            continue;
        }
        // Reach the protected block with objects of three and four bytes.
        std::int64_t distance = guarded - writer.at();
        // Mixes object sizes to land exactly on the block. A distance of 10 takes 10 % 3 = 1
        // four-byte object, leaving 6 for two three-byte objects.
        int fourByteObjects = static_cast<int>(distance % 3);
        for (int i = 0; i < fourByteObjects; ++i) {
            writer.fourByte();
        }
        distance -= 4 * fourByteObjects;
        for (; distance > 0; distance -= 3) {
            writer.threeByteTyped();
        }
        writer.block();
    }
    // Adds up to 11 more objects. Each one starts only while cursor + 4 < limit, so even a
    // four-byte object leaves room for the end mark before the limit.
    const int wanted = game.nextBelow(12);
    for (int i = 0; i < wanted && writer.at() + 4 < limit; ++i) {
        writer.any();
    }
    writer.end();
}

void layObjectLists(SyntheticGame& game) {
    // The map orders stages by offset; emplace keeps only the first header at a repeated offset.
    std::map<std::int64_t, StageHeader> stages;
    for (const StageHeader& stage : kStageHeaders) {
        stages.emplace(stage.offset, stage);
    }
    const auto writes = foreignStageWrites();
    for (auto it = stages.begin(); it != stages.end(); ++it) {
        const StageHeader& stage = it->second;
        const auto next = std::next(it);
        // The last stage has no successor, so it gets 0x100 bytes.
        std::int64_t limit = next == stages.end() ? stage.offset + 0x100 : next->first;
        // The first foreign write strictly beyond offset + 8 caps the limit, so no list runs into
        // a byte another step rewrites.
        const auto write = std::upper_bound(writes.begin(), writes.end(), stage.offset + 8);
        if (write != writes.end()) {
            limit = std::min(limit, *write);
        }
        layObjectList(game, stage, limit);
    }
}

// Item codes 1 to 13, or 0 for an empty place.
void layHammerBrosItems(SyntheticGame& game) {
    for (std::int64_t at = 0x16190; at <= 0x161CF; ++at) {
        // One place in four is empty (0); the rest get item codes 1 to 13.
        game.image[static_cast<std::size_t>(at)] =
            game.nextBelow(4) == 0 ? std::uint8_t{0} : static_cast<std::uint8_t>(1 + game.nextBelow(13));
    }
}

void layCastleItems(SyntheticGame& game) {
    for (std::int64_t at = 0x360DE; at <= 0x360E4; ++at) {
        game.image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(1 + game.nextBelow(13));
    }
}

}  // namespace

// The order fixes which random draws each table receives.
void addItemData(SyntheticGame& game) {
    layHammerBrosItems(game);
    layCastleItems(game);
    layObjectLists(game);
}

}  // namespace brimvale::test_support
