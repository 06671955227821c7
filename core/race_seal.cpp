#include "core/race_seal.h"

#include <chrono>
#include <cstdio>

#if BRIMVALE_HAVE_LIBCRYPTO
#include <openssl/evp.h>
#include <openssl/rand.h>
#else
#include <random>
#endif

namespace brimvale {

namespace {

constexpr std::string_view kKeyAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kKeyCharacters = kRaceKeyRandomBytes + 2;
constexpr std::size_t kKeyGroup = 4;
constexpr std::string_view kSeedSuffix = " seed";
constexpr std::string_view kTodayPrefix = "Brimvale Randomizer today ";

constexpr std::array<std::uint32_t, 64> kRounds{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void compress(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
               std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    }
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<std::uint32_t, 8> v = state;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
        const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint32_t t1 = v[7] + s1 + choice + kRounds[i] + w[i];
        const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
        const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const std::uint32_t t2 = s0 + majority;
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (std::size_t i = 0; i < 8; ++i) state[i] += v[i];
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The first eight bytes of a digest, big-endian, top bit cleared: a seed.
std::int64_t seedOf(const Sha256Digest& digest) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value = value << 8 | digest[i];
    return static_cast<std::int64_t>(value & 0x7FFFFFFFFFFFFFFFULL);
}

// The two check characters of a key's 22 drawn characters.
std::string checkCharacters(std::string_view drawn) {
    const Sha256Digest digest = sha256(drawn);
    const unsigned bits = static_cast<unsigned>(digest[0]) << 8 | digest[1];
    return {kKeyAlphabet[(bits >> 11) & 31], kKeyAlphabet[(bits >> 6) & 31]};
}

std::string grouped(std::string_view characters) {
    std::string text;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0 && i % kKeyGroup == 0) text += '-';
        text += characters[i];
    }
    return text;
}

}  // namespace

Sha256Digest portableSha256(std::span<const std::uint8_t> bytes) {
    std::array<std::uint32_t, 8> state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::size_t whole = bytes.size() / 64;
    for (std::size_t i = 0; i < whole; ++i) compress(state, bytes.data() + 64 * i);
    // The last bytes, the 0x80 marker, zeros and the length in bits: one or
    // two blocks.
    std::array<std::uint8_t, 128> tail{};
    const std::size_t rest = bytes.size() - 64 * whole;
    for (std::size_t i = 0; i < rest; ++i) tail[i] = bytes[64 * whole + i];
    tail[rest] = 0x80;
    const std::size_t blocks = rest + 9 > 64 ? 2 : 1;
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (std::size_t i = 0; i < 8; ++i) tail[64 * blocks - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    for (std::size_t i = 0; i < blocks; ++i) compress(state, tail.data() + 64 * i);
    Sha256Digest digest{};
    for (std::size_t i = 0; i < 32; ++i) digest[i] = static_cast<std::uint8_t>(state[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
#if BRIMVALE_HAVE_LIBCRYPTO
    Sha256Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) == 1 &&
        size == digest.size()) {
        return digest;
    }
#endif
    return portableSha256(bytes);
}

Sha256Digest sha256(std::string_view text) { return sha256(bytesOf(text)); }

std::string hexText(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string raceKeyFromRandom(std::span<const std::uint8_t, kRaceKeyRandomBytes> random) {
    std::string drawn;
    for (const std::uint8_t b : random) drawn += kKeyAlphabet[b & 31];
    return grouped(drawn + checkCharacters(drawn));
}

std::optional<std::string> drawRaceKey() {
    std::array<std::uint8_t, kRaceKeyRandomBytes> random{};
#if BRIMVALE_HAVE_LIBCRYPTO
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return std::nullopt;
#else
    std::random_device device;
    for (std::uint8_t& b : random) b = static_cast<std::uint8_t>(device());
#endif
    return raceKeyFromRandom(random);
}

ReadRaceKey readRaceKey(std::string_view typed) {
    std::string characters;
    for (const char c : typed) {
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
    const std::string_view drawn = std::string_view(characters).substr(0, kRaceKeyRandomBytes);
    if (characters.substr(kRaceKeyRandomBytes) != checkCharacters(drawn)) {
        return {{}, "its check characters do not match: a character is mistyped"};
    }
    return {grouped(characters), {}};
}

std::string raceCommitment(std::string_view keyText) { return hexText(sha256(keyText)); }

std::int64_t raceSeed(std::string_view keyText) { return seedOf(sha256(std::string(keyText) + std::string(kSeedSuffix))); }

bool isCommitmentText(std::string_view text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string raceName(std::string_view commitment) { return "race-" + std::string(commitment.substr(0, 8)); }

std::int64_t todaysSeed(int year, unsigned month, unsigned day) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", year, month, day);
    return seedOf(sha256(std::string(kTodayPrefix) + date));
}

std::string todaysDate() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{today};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return date;
}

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
    if (!ymd.ok()) return std::nullopt;
    return date;
}

}  // namespace brimvale
