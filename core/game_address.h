#pragma once

#include <array>
#include <cstdint>

namespace brimvale {

// The game's program and data are 8 KB banks following the 16-byte header;
// the game maps a bank into one 8 KB window of the CPU's address space, and
// an address inside the window names a byte of the bank.
inline constexpr std::int64_t kBankSize = 0x2000;
inline constexpr std::int64_t kFirstBankOffset = 0x10;

struct GameBank {
    int number;            // bank k starts at file offset 0x10 + k * 0x2000
    std::uint16_t window;  // the CPU address the game maps its first byte at

    constexpr std::int64_t start() const { return kFirstBankOffset + number * kBankSize; }
    constexpr std::int64_t end() const { return start() + kBankSize; }
    constexpr bool holdsAddress(std::uint16_t address) const {
        return address >= window && address - window < kBankSize;
    }
    constexpr bool holdsOffset(std::int64_t offset, std::int64_t count = 1) const {
        return offset >= start() && count >= 0 && offset + count <= end();
    }
    // The file offset of the byte the game sees at address.
    constexpr std::int64_t offsetOf(std::uint16_t address) const {
        return holdsAddress(address) ? start() + (address - window) : throw "address outside the bank's window";
    }
    // The address the game sees the byte at offset under.
    constexpr std::uint16_t addressOf(std::int64_t offset) const {
        return holdsOffset(offset) ? static_cast<std::uint16_t>(window + (offset - start()))
                                   : throw "offset outside the bank";
    }
};

// The banks the fixed patches and the text steps write code or pointers into.
inline constexpr GameBank kKoopaKidBank{1, 0xA000};  // Koopa Kids and the standing fixes
inline constexpr GameBank kItemBank{26, 0xA000};     // inventory handlers, anchor, hammer
inline constexpr GameBank kTextBank{27, 0xA000};     // letters and king speeches
inline constexpr GameBank kWorldBank{30, 0x8000};    // world progress
inline constexpr GameBank kFixedBank{31, 0xE000};    // the bank the game never maps out

// 6502 instructions that patches write: the opcode and the target address,
// low byte first.
inline constexpr std::uint8_t kJsrOpcode = 0x20;
inline constexpr std::uint8_t kJmpOpcode = 0x4C;
inline constexpr std::uint8_t kNopOpcode = 0xEA;

constexpr std::array<std::uint8_t, 3> jsr(std::uint16_t address) {
    return {kJsrOpcode, static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)};
}
constexpr std::array<std::uint8_t, 3> jmp(std::uint16_t address) {
    return {kJmpOpcode, static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8)};
}

// The target address of a JSR or JMP as written.
constexpr std::uint16_t callTarget(const std::array<std::uint8_t, 3>& instruction) {
    return static_cast<std::uint16_t>(instruction[1] | (instruction[2] << 8));
}

static_assert(kItemBank.start() == 0x34010 && kItemBank.offsetOf(0xB540) == 0x35550);
static_assert(kFixedBank.offsetOf(0xE914) == 0x3E924);
static_assert(jsr(0xB540) == std::array<std::uint8_t, 3>{0x20, 0x40, 0xB5});

}  // namespace brimvale
