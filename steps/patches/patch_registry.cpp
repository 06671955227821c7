/*
 * Lists every write the steps make at a fixed place in the image, each with a name, its offset,
 * its length and a bank number, and hands the list out through fixedPatches. Lengths come from the
 * same byte arrays and constants the writers use, so a routine that grows changes its entry. The
 * five fixed texts take their 120 or 90 bytes from kFixedTexts. The last byte of the 48-byte
 * sprite table is asserted to be kHighestFixedOffset.
 */
#include "steps/patches/patch_registry.h"

#include <array>

#include "core/game_address.h"
#include "core/image_check.h"
#include "steps/enemies/koopa_kids.h"
#include "steps/items/anchor.h"
#include "steps/levels/autoscroll_patches.h"
#include "steps/levels/world_order.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/patches/fixed_texts.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/standing_fixes.h"
#include "steps/text/letters.h"

namespace brimvale::patches {

namespace {

// Turns a container's size into std::int64_t, the type that offsets and lengths use, and stays
// constexpr so the table is built at compile time.
template <class Bytes>
constexpr std::int64_t sizeOf(const Bytes& bytes) {
    return static_cast<std::int64_t>(bytes.size());
}

// Bank numbers are taken from the bank objects the writers use, so moving a bank moves its
// entries.
constexpr int kLetterBank = kTextBank.number;
constexpr int kKidBank = kKoopaKidBank.number;
// The anchor writes share the item bank with the hammer's lock routine and its call.
constexpr int kHandlerBank = kItemBank.number;
// The world-order writes and the ship code byte use the world bank; the start-world byte does not.
constexpr int kProgressBank = kWorldBank.number;
// Bank 24 has no named object here; it holds the start-world byte, both farewells and the hash
// hook, while the other three fixed texts sit in the letter bank.
constexpr int kBank24 = 24;  // texts of the map screens and the frame code's hook

// clang-format off
constexpr std::array<FixedPatch, 34> kFixedPatches{{
    // Koopa Kids.
    {"Koopa Kid index clamp call", enemies::kClampCall, sizeOf(enemies::kClampCallBytes), kKidBank},
    {"Koopa Kid index clamp", enemies::kClampRoutine, sizeOf(enemies::kClampRoutineBytes), kKidBank},
    {"Koopa Kid stomp check", enemies::kStompCheckRoutine, sizeOf(enemies::kStompCheckBytes), kKidBank},
    {"Koopa Kid stomp byte", enemies::kStompPatch, 1, kKidBank},
    {"Koopa Kid HP table", enemies::kHpTable, enemies::kKoopaKidCount, kKidBank},
    {"Koopa Kid stomp check jump", enemies::kStompCheckJump, sizeOf(enemies::kStompCheckJumpBytes), kKidBank},
    {"first earthquake", enemies::kFirstEarthquake, 1, kKidBank},
    {"second earthquake", enemies::kSecondEarthquake, 1, kKidBank},
    // Standing fixes.
    {"position clamp", kPositionClampOffset, sizeOf(kPositionClamp), kKidBank},
    {"position clamp call", kPositionClampCallOffset, sizeOf(kPositionClampCall), kKidBank},
    // Anchor and hammer locks.
    {"anchor swap routine", items::kAnchorSwapRoutine, items::kSwapRoutineSize, kHandlerBank},
    {"anchor handler", items::kAnchorHandlerWord, 2, kHandlerBank},
    {"anchor swap call", items::kAnchorCallSite, sizeOf(items::kCallSwapRoutine), kHandlerBank},
    {"lock routine", overworld::kLockRoutine, sizeOf(overworld::kLockRoutineBytes), kHandlerBank},
    {"lock routine call", overworld::kLockCall, sizeOf(overworld::kLockCallBytes), kHandlerBank},
    // World order and the airships' code byte.
    {"next-world routine", levels::kNextWorldRoutineOffset, sizeOf(levels::kNextWorldRoutine), kProgressBank},
    {"next-world table", levels::kNextWorldTable, levels::kShuffledWorlds, kProgressBank},
    {"next-world call", levels::kNextWorldCallOffset, sizeOf(levels::kNextWorldCall), kProgressBank},
    {"ship code byte", levels::kShipCodeOffset, 1, kProgressBank},
    {"start world", levels::kStartWorldOffset, 1, kBank24},
    // Letters and king speeches.
    {"letter pointers", kLetterPointerTable, 14, kLetterBank},
    {"letter and speech area", kTextArea, kTextAreaEnd - kTextArea, kLetterBank},
    {"king text routine", kKingRoutine, sizeOf(kKingTextRoutine), kLetterBank},
    {"king speech low table", kKingLowTable, 7, kLetterBank},
    {"king speech high table", kKingHighTable, 7, kLetterBank},
    {"king text routine call", kKingRoutineCall, sizeOf(kKingRoutineCallBytes), kLetterBank},
    // Fixed texts.
    {"farewell", kFixedTexts[0].offset, kFixedTexts[0].size, kBank24},
    {"dinner", kFixedTexts[1].offset, kFixedTexts[1].size, kLetterBank},
    {"wild tanooki", kFixedTexts[2].offset, kFixedTexts[2].size, kLetterBank},
    {"alarm", kFixedTexts[3].offset, kFixedTexts[3].size, kLetterBank},
    {"narrow farewell", kFixedTexts[4].offset, kFixedTexts[4].size, kBank24},
    // Hash code.
    {"hash code hook", kHashHookOffset, sizeOf(kHashHook), kBank24},
    {"hash code copy routine", kCopyRoutineOffset, sizeOf(kCopyRoutine), kFixedBank.number},
    {"hash code sprite table", kSpriteTableOffset, kSpriteTableSize, kFixedBank.number},
}};
// clang-format on

// The size check of an input image reaches past the last fixed write.
static_assert(kSpriteTableOffset + kSpriteTableSize - 1 == kHighestFixedOffset);

}  // namespace

// The span views the static table, so it stays valid for the whole run and lists the 34 entries in
// the order above.
std::span<const FixedPatch> fixedPatches() { return kFixedPatches; }

}  // namespace brimvale::patches
