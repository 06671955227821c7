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
//
// The derivations take the SHA-256 digests they need as values: natively
// libcrypto computes them (sha256 and raceKeyDigests below), in the page the
// browser's crypto does.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimvale {

using Sha256Digest = std::array<std::uint8_t, 32>;

std::string hexText(std::span<const std::uint8_t> bytes);

// How many random bytes a key is drawn from: one character of each.
inline constexpr std::size_t kRaceKeyRandomBytes = 22;

// The digests a key's reading and derivations need, each the SHA-256 of one
// of the texts raceKeyDigestTexts names, in its order.
struct RaceKeyDigests {
    Sha256Digest drawn{};  // of its 22 drawn characters: the check characters
    Sha256Digest text{};   // of its text: the commitment
    Sha256Digest seed{};   // of its text and " seed": the seed
};

// The texts whose digests a typed or pasted key needs: its drawn characters,
// its text with the check characters as typed, and that text with " seed".
// None when the text does not have a key's form (readRaceKey says why).
std::vector<std::string> raceKeyDigestTexts(std::string_view typed);

// A new key's 22 drawn characters from random bytes (each byte's low five
// bits make one character), and the key's text from them and their digest,
// check characters and groups included.
std::string raceKeyDrawn(std::span<const std::uint8_t, kRaceKeyRandomBytes> random);
std::string raceKeyText(std::string_view drawn, const Sha256Digest& drawnDigest);

// A typed or pasted key read: blanks, line ends and "-" anywhere, either
// letter case, O for 0 and I or L for 1 are taken; the text is the key's
// canonical text when it is a key. The digests are those of the texts
// raceKeyDigestTexts names (unused when the text has no key's form).
struct ReadRaceKey {
    std::string text;
    std::string problem;  // why it is no key (not its form, or a mistyped character); empty: a key
};
ReadRaceKey readRaceKey(std::string_view typed, const RaceKeyDigests& digests);

// The commitment of a key, and the seed it makes, from its digests.
std::string raceCommitment(const RaceKeyDigests& digests);
std::int64_t raceSeed(const RaceKeyDigests& digests);
// Whether a text is a commitment as written: 64 lower-case hex digits.
bool isCommitmentText(std::string_view text);

// A race's name, for its files and its output image: "race-" and the
// commitment's first eight digits.
std::string raceName(std::string_view commitment);

// A "YYYY-MM-DD" text read as a date; nothing when it is not one.
struct CalendarDate {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
};
std::optional<CalendarDate> readDate(std::string_view text);
// The UTC date now, as "YYYY-MM-DD".
std::string todaysDate();
// Today's game: the text a date's seed is the digest of, and the seed of
// that digest.
std::string todaysText(const CalendarDate& date);
std::int64_t todaysSeed(const Sha256Digest& digest);

// SHA-256 from libcrypto, and the digests of raceKeyDigestTexts; nothing in a
// build without it (the page, whose digests the browser's crypto computes).
std::optional<Sha256Digest> sha256(std::string_view text);
std::optional<RaceKeyDigests> raceKeyDigests(std::string_view typed);
// A key drawn from the system's random source; nothing when it gives none.
std::optional<std::string> drawRaceKey();

}  // namespace brimvale
