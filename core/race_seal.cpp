/*
 * Makes and reads race keys and derives a race's shared values from them. A key is randomly drawn
 * characters plus two check characters computed from the drawn part's SHA-256, shown in
 * dash-separated groups of four. A typed key is normalised, hashed as three texts by
 * raceKeyDigests, then checked by readRaceKey; the other two digests give the hex commitment and
 * the seed. Without libcrypto, hashing and drawing return nothing.
 */
#include "core/race_seal.h"

#include <chrono>
#include <cstdio>

#if BRIMVALE_HAVE_LIBCRYPTO
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

namespace brimvale {

namespace {

// Thirty-two symbols, so five bits pick one; I, L and O are absent because keyCharacters reads
// them as 1 and 0, and U is absent too.
constexpr std::string_view kKeyAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kKeyCharacters = kRaceKeyRandomBytes + 2;
constexpr std::size_t kKeyGroup = 4;
constexpr std::string_view kSeedSuffix = " seed";
constexpr std::string_view kTodayPrefix = "Brimvale Randomizer today ";

// The first eight bytes of a digest, big-endian, top bit cleared: a seed.
std::int64_t seedOf(const Sha256Digest& digest) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value = value << 8 | digest[i];
    // Clearing the top bit keeps the seed non-negative as an int64_t.
    return static_cast<std::int64_t>(value & 0x7FFFFFFFFFFFFFFFULL);
}

// The two check characters of a key's 22 drawn characters, from their digest.
std::string checkCharacters(const Sha256Digest& drawnDigest) {
    // Uses the top ten bits of the first two bytes, five per character, as alphabet indices: bytes
    // FF 00 give indices 31 and 28, so "ZW".
    const unsigned bits = static_cast<unsigned>(drawnDigest[0]) << 8 | drawnDigest[1];
    return {kKeyAlphabet[(bits >> 11) & 31], kKeyAlphabet[(bits >> 6) & 31]};
}

std::string grouped(std::string_view characters) {
    std::string text;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // A dash goes before every fourth character after the first: "ABCDEFGHJ" becomes
        // "ABCD-EFGH-J".
        if (i > 0 && i % kKeyGroup == 0) text += '-';
        text += characters[i];
    }
    return text;
}

// A typed key's characters, read as the key's alphabet writes them; or why
// the text has no key's form.
struct KeyCharacters {
    std::string characters;
    std::string problem;
};

KeyCharacters keyCharacters(std::string_view typed) {
    std::string characters;
    for (const char c : typed) {
        // Spaces, line breaks and dashes are skipped, so a key typed with or without its grouping
        // reads the same.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '-') continue;
        char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper == 'O') upper = '0';
        if (upper == 'I' || upper == 'L') upper = '1';
        if (kKeyAlphabet.find(upper) == std::string_view::npos) {
            return {{}, "it holds a character no key has"};
        }
        characters += upper;
    }
    if (characters.size() != kKeyCharacters) {
        return {{}, "a key has " + std::to_string(kKeyCharacters) + " letters and digits, this text " +
                        std::to_string(characters.size())};
    }
    return {characters, {}};
}

}  // namespace

std::string hexText(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::vector<std::string> raceKeyDigestTexts(std::string_view typed) {
    const KeyCharacters read = keyCharacters(typed);
    if (!read.problem.empty()) return {};
    const std::string text = grouped(read.characters);
    // The drawn part alone (for the check characters), the grouped key (for the commitment) and
    // the grouped key with " seed" (for the seed), so the published commitment is not the seed's
    // digest.
    return {read.characters.substr(0, kRaceKeyRandomBytes), text, text + std::string(kSeedSuffix)};
}

std::string raceKeyDrawn(std::span<const std::uint8_t, kRaceKeyRandomBytes> random) {
    std::string drawn;
    // 256 is a multiple of 32, so masking to five bits keeps each character equally likely.
    for (const std::uint8_t b : random) drawn += kKeyAlphabet[b & 31];
    return drawn;
}

std::string raceKeyText(std::string_view drawn, const Sha256Digest& drawnDigest) {
    return grouped(std::string(drawn) + checkCharacters(drawnDigest));
}

ReadRaceKey readRaceKey(std::string_view typed, const RaceKeyDigests& digests) {
    const KeyCharacters read = keyCharacters(typed);
    if (!read.problem.empty()) return {{}, read.problem};
    // digests must come from raceKeyDigests on the same typed text.
    if (read.characters.substr(kRaceKeyRandomBytes) != checkCharacters(digests.drawn)) {
        return {{}, "its check characters do not match: a character is mistyped"};
    }
    return {grouped(read.characters), {}};
}

std::string raceCommitment(const RaceKeyDigests& digests) { return hexText(digests.text); }

std::int64_t raceSeed(const RaceKeyDigests& digests) { return seedOf(digests.seed); }

bool isCommitmentText(std::string_view text) {
    // Sixty-four lower-case hex digits, the form hexText gives a 32-byte SHA-256 digest; upper
    // case is refused.
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string raceName(std::string_view commitment) { return "race-" + std::string(commitment.substr(0, 8)); }

std::optional<CalendarDate> readDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t size) {
        int n = 0;
        for (std::size_t i = from; i < from + size; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const CalendarDate date{number(0, 4), static_cast<unsigned>(number(5, 2)), static_cast<unsigned>(number(8, 2))};
    const std::chrono::year_month_day ymd{std::chrono::year{date.year}, std::chrono::month{date.month},
                                          std::chrono::day{date.day}};
    // Rejects well-formed dates the calendar lacks: "2023-02-29" fails, "2024-02-29" passes, and
    // month 00 fails.
    if (!ymd.ok()) return std::nullopt;
    return date;
}

std::string todaysDate() {
    // system_clock counts from the Unix epoch, so flooring to days gives the UTC date, in the form
    // readDate accepts.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{today};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return date;
}

std::string todaysText(const CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", date.year, date.month, date.day);
    return std::string(kTodayPrefix) + text;
}

std::int64_t todaysSeed(const Sha256Digest& digest) { return seedOf(digest); }

std::optional<Sha256Digest> sha256([[maybe_unused]] std::string_view text) {
#if BRIMVALE_HAVE_LIBCRYPTO
    Sha256Digest digest{};
    unsigned int size = 0;
    // EVP_Digest returns 1 on success; the size check makes sure all 32 bytes were filled.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) == 1 &&
        size == digest.size()) {
        return digest;
    }
#endif
    return std::nullopt;
}

std::optional<RaceKeyDigests> raceKeyDigests(std::string_view typed) {
    const std::vector<std::string> texts = raceKeyDigestTexts(typed);
    if (texts.empty()) return RaceKeyDigests{};  // no key's form: readRaceKey says why, digests unused
    const auto drawn = sha256(texts[0]);
    const auto text = sha256(texts[1]);
    const auto seed = sha256(texts[2]);
    if (!drawn || !text || !seed) return std::nullopt;
    return RaceKeyDigests{*drawn, *text, *seed};
}

std::optional<std::string> drawRaceKey() {
#if BRIMVALE_HAVE_LIBCRYPTO
    std::array<std::uint8_t, kRaceKeyRandomBytes> random{};
    // RAND_bytes returns 1 only when it produced the bytes; on any failure no key is drawn.
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return std::nullopt;
    const std::string drawn = raceKeyDrawn(random);
    // The check characters come from the digest of the drawn part, the same text
    // raceKeyDigestTexts puts first, so readRaceKey accepts the key.
    if (const auto digest = sha256(drawn)) return raceKeyText(drawn, *digest);
#endif
    return std::nullopt;
}

}  // namespace brimvale
