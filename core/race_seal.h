#pragma once

// The sealed race game: what the organizer keeps (the key), what everyone
// sees (the commitment), and how the game's seed follows from the key, so
// that nobody chooses it and the organizer cannot change it once the
// commitment is out. Today's game follows from the date the same way.
//
//   key          22 characters of Crockford's base 32 drawn at random, then
//                two check characters: the first ten bits of the SHA-256 of
//                those 22; written in six groups of four joined by "-"
//                ("7K3Q-9VXM-...", the key's text below)
//   commitment   the SHA-256 of the key's text, in lower-case hex
//   seed         the first eight bytes of the SHA-256 of the key's text and
//                " seed", big-endian, with the top bit cleared
//   today's seed the same of "Brimvale Randomizer today YYYY-MM-DD" (the UTC
//                date), with the Tournament preset's flags

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256: libcrypto's natively, portableSha256 in the browser build.
Sha256Digest sha256(std::span<const std::uint8_t> bytes);
Sha256Digest sha256(std::string_view text);
// The same digest computed here, for a build without libcrypto; the tests
// check it against libcrypto's.
Sha256Digest portableSha256(std::span<const std::uint8_t> bytes);
std::string hexText(std::span<const std::uint8_t> bytes);

// How many random bytes a key is drawn from: one character of each.
inline constexpr std::size_t kRaceKeyRandomBytes = 22;

// A key's text from random bytes (each byte's low five bits make one
// character), check characters and groups included.
std::string raceKeyFromRandom(std::span<const std::uint8_t, kRaceKeyRandomBytes> random);
// A key drawn from the system's random source; nothing when it gives none.
std::optional<std::string> drawRaceKey();

// A typed or pasted key read: blanks, line ends and "-" anywhere, either
// letter case, O for 0 and I or L for 1 are taken; the text is the key's
// canonical text when it is a key.
struct ReadRaceKey {
    std::string text;
    std::string problem;  // why it is no key (not its form, or a mistyped character); empty: a key
};
ReadRaceKey readRaceKey(std::string_view typed);

// The commitment of a key's canonical text, and the seed it makes.
std::string raceCommitment(std::string_view keyText);
std::int64_t raceSeed(std::string_view keyText);
// Whether a text is a commitment as written: 64 lower-case hex digits.
bool isCommitmentText(std::string_view text);

// A race's name, for its files and its output image: "race-" and the
// commitment's first eight digits.
std::string raceName(std::string_view commitment);

// Today's game: the seed of a UTC date given as year, month and day.
std::int64_t todaysSeed(int year, unsigned month, unsigned day);
// The UTC date now, as "YYYY-MM-DD".
std::string todaysDate();
// A "YYYY-MM-DD" text read as a date; nothing when it is not one.
struct CalendarDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};
std::optional<CalendarDate> readDate(std::string_view text);

}  // namespace brimvale
