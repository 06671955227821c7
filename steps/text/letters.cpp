#include "steps/text/letters.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "core/generation_error.h"
#include "core/random_source.h"
#include "steps/text/game_text.h"

namespace brimvale {

namespace {

constexpr std::int64_t kBowserPointer = kLetterPointerTable + 12;
constexpr std::size_t kPrincessLetterCount = 6;
constexpr std::size_t kWorldsWithKings = 7;

static_assert(kKingRoutine + static_cast<std::int64_t>(kKingTextRoutine.size()) <= kKingLowTable);

// A letter as it is stored: stream-layout text, then the end code.
std::vector<std::uint8_t> encodeLetter(std::string_view text) {
    std::vector<std::uint8_t> bytes = stringToGameText(std::string(text), kStreamLayoutWidth);
    bytes.push_back(kLetterEnd);
    return bytes;
}

// A king speech as it is stored: six rows of the king's row length.
std::vector<std::uint8_t> encodeKingSpeech(std::string_view text) {
    return stringToGameText(fillKingSpeech(text), kKingRowLength);
}

// The write position in the text area and the game address of the same
// byte; both move on together with every byte written.
struct TextCursor {
    std::int64_t offset;
    std::int32_t address;

    void write(RomImage& rom, const std::vector<std::uint8_t>& bytes) {
        rom.writeBytes(offset, bytes);
        offset += static_cast<std::int64_t>(bytes.size());
        address += static_cast<std::int32_t>(bytes.size());
    }
};

void writePointer(RomImage& rom, std::int64_t lowAt, std::int64_t highAt, std::int32_t address) {
    rom.setByte(lowAt, static_cast<std::uint8_t>(address & 0xFF));
    rom.setByte(highAt, static_cast<std::uint8_t>((address >> 8) & 0xFF));
}

// The numbers 0 to n - 1: a pool is shuffled as the numbers of its entries.
std::vector<std::size_t> poolNumbers(std::size_t n) {
    std::vector<std::size_t> numbers(n);
    for (std::size_t i = 0; i < n; ++i) {
        numbers[i] = i;
    }
    return numbers;
}

text::PooledText pooled(std::span<const std::string_view> pool, std::size_t number) {
    return {static_cast<int>(number), pool[number]};
}

struct LettersRound {
    std::int64_t kingSeed;
    TextCursor cursor;
    std::uint64_t draws;
    std::array<text::PooledText, kPrincessLetterCount> letters{};
    text::PooledText bowser;
};

// Shuffles the whole letter pool (only its first six entries are used),
// picks Bowser's letter and writes all seven with their pointers from the
// start of the text area.
LettersRound writeLetters(RomImage& rom, std::int64_t seed, const TextPools& pools) {
    RandomSource random(seed);
    random.discard(1);
    std::vector<std::size_t> letters = poolNumbers(pools.letters.size());
    random.forwardShuffle(letters, 0, letters.size());

    LettersRound round{};
    TextCursor cursor{kTextArea, kTextAreaAddress};
    for (std::size_t k = 0; k < kPrincessLetterCount; ++k) {
        round.letters[k] = pooled(pools.letters, letters[k]);
        const auto bytes = encodeLetter(pools.letters[letters[k]]);
        const auto entry = kLetterPointerTable + 2 * static_cast<std::int64_t>(k);
        writePointer(rom, entry, entry + 1, cursor.address);
        cursor.write(rom, bytes);
    }
    const auto bowser = static_cast<std::size_t>(random.below(pools.bowserLetters.size()));
    const auto bytes = encodeLetter(pools.bowserLetters[bowser]);
    writePointer(rom, kBowserPointer, kBowserPointer + 1, cursor.address);
    cursor.write(rom, bytes);

    round.bowser = pooled(pools.bowserLetters, bowser);
    round.kingSeed = static_cast<std::int64_t>(random.draw());
    round.cursor = cursor;
    round.draws = random.drawCount();
    return round;
}

struct KingRound {
    std::optional<std::int64_t> retrySeed;  // set when the speeches did not fit
    std::uint64_t draws;
    std::array<text::PooledText, kWorldsWithKings> speeches{};
};

// Installs the king text routine, picks seven speeches and writes them with
// their pointer tables at the cursor, unless they would run into the routine:
// then it writes neither and draws the seed of a fresh letters step.
KingRound writeKingSpeeches(RomImage& rom, std::int64_t seed, TextCursor cursor, const TextPools& pools) {
    RandomSource random(seed);
    random.discard(1);
    rom.writeBytes(kKingRoutine, kKingTextRoutine);
    rom.writeBytes(kKingRoutineCall, kKingRoutineCallBytes);

    std::vector<std::size_t> speeches = poolNumbers(pools.kingSpeeches.size());
    random.forwardShuffle(speeches, 0, speeches.size());

    KingRound round{};
    std::vector<std::vector<std::uint8_t>> encoded;
    std::int64_t total = 0;
    for (std::size_t k = 0; k < kWorldsWithKings; ++k) {
        round.speeches[k] = pooled(pools.kingSpeeches, speeches[k]);
        encoded.push_back(encodeKingSpeech(pools.kingSpeeches[speeches[k]]));
        total += static_cast<std::int64_t>(encoded.back().size());
    }
    if (cursor.offset + total > kTextAreaEnd) {
        round.retrySeed = static_cast<std::int64_t>(random.draw());
        round.draws = random.drawCount();
        return round;
    }
    for (std::size_t k = 0; k < kWorldsWithKings; ++k) {
        const auto world = static_cast<std::int64_t>(k);
        writePointer(rom, kKingLowTable + world, kKingHighTable + world, cursor.address);
        cursor.write(rom, encoded[k]);
    }
    round.draws = random.drawCount();
    return round;
}

void requireUsablePools(const TextPools& pools) {
    if (const auto problem = findTextPoolProblem(pools)) {
        throw GenerationError(*problem);
    }
}

// Rounds of letters and speeches until the speeches fit behind the letters.
std::vector<TextAttempt> runLetterRounds(RomImage& rom, std::int64_t seed, const TextPools& pools,
                                         text::LetterDecisions* decisions) {
    std::vector<TextAttempt> attempts;
    std::int64_t letterSeed = seed;
    for (;;) {
        if (attempts.size() == kLetterRoundLimit) {
            throw GenerationError("The letters and king speeches did not fit in the text area together in " +
                                      std::to_string(kLetterRoundLimit) +
                                      " rounds: the letter and king texts are too long.",
                                  ErrorKind::internal);
        }
        const LettersRound letters = writeLetters(rom, letterSeed, pools);
        const KingRound kings = writeKingSpeeches(rom, letters.kingSeed, letters.cursor, pools);
        attempts.push_back({letters.draws, kings.draws, !kings.retrySeed});
        if (!kings.retrySeed) {
            if (decisions != nullptr) {
                static_assert(kPrincessLetterCount == std::tuple_size_v<decltype(decisions->letters)>);
                static_assert(kWorldsWithKings == std::tuple_size_v<decltype(decisions->kingSpeeches)>);
                std::copy(letters.letters.begin(), letters.letters.end(), decisions->letters.begin());
                decisions->bowserLetter = letters.bowser;
                std::copy(kings.speeches.begin(), kings.speeches.end(), decisions->kingSpeeches.begin());
                decisions->rounds = static_cast<int>(attempts.size());
            }
            return attempts;
        }
        letterSeed = *kings.retrySeed;
    }
}

// The encoded lengths of a pool's entries, shortest first.
template <class Encode>
std::vector<std::int64_t> sortedLengths(std::span<const std::string_view> pool, Encode encode) {
    std::vector<std::int64_t> lengths;
    lengths.reserve(pool.size());
    for (const std::string_view entry : pool) {
        lengths.push_back(static_cast<std::int64_t>(encode(entry).size()));
    }
    std::sort(lengths.begin(), lengths.end());
    return lengths;
}

// The sum of the n smallest (or largest) of sorted lengths.
std::int64_t extremeLengths(const std::vector<std::int64_t>& sorted, std::size_t n, bool largest) {
    const auto count = static_cast<std::ptrdiff_t>(n);
    return largest ? std::accumulate(sorted.end() - count, sorted.end(), std::int64_t{0})
                   : std::accumulate(sorted.begin(), sorted.begin() + count, std::int64_t{0});
}

}  // namespace

std::string fillKingSpeech(std::string_view speech) {
    std::string text(speech);
    const auto rows = 1 + std::count_if(text.begin(), text.end(), [](char c) { return c == '#' || c == '|'; });
    if (rows <= kKingSpeechRows) {
        text.append(static_cast<std::size_t>(kKingSpeechRows + 1 - rows), '#');
    }
    return text;
}

std::optional<std::string> findTextPoolProblem(const TextPools& pools) {
    if (pools.letters.size() < kPrincessLetterCount || pools.bowserLetters.empty() ||
        pools.kingSpeeches.size() < kWorldsWithKings) {
        return "The letter texts are incomplete: at least six princess letters, one Bowser "
               "letter and seven king speeches are needed.";
    }
    const std::int64_t area = kTextAreaEnd - kTextArea;
    // Each entry is encoded once, for both ends of its pool.
    const std::vector<std::int64_t> letters = sortedLengths(pools.letters, encodeLetter);
    const std::vector<std::int64_t> bowserLetters = sortedLengths(pools.bowserLetters, encodeLetter);
    const std::int64_t longestLetters =
        extremeLengths(letters, kPrincessLetterCount, true) + extremeLengths(bowserLetters, 1, true);
    if (longestLetters > area) {
        return "The letter texts are too long: seven of them could run past the text area "
               "into the game's program.";
    }
    const std::int64_t shortestRound =
        extremeLengths(letters, kPrincessLetterCount, false) + extremeLengths(bowserLetters, 1, false) +
        extremeLengths(sortedLengths(pools.kingSpeeches, encodeKingSpeech), kWorldsWithKings, false);
    if (shortestRound > area) {
        return "The letter and king texts are too long: no choice of them fits in the text area.";
    }
    return std::nullopt;
}

std::vector<TextAttempt> writeLettersAndSpeeches(RomImage& rom, std::int64_t seed, const TextPools& pools,
                                                 text::LetterDecisions* decisions) {
    requireUsablePools(pools);
    return runLetterRounds(rom, seed, pools, decisions);
}

namespace {

// The game's own pools never change, so they are checked once per program.
void requireUsableGamePools() {
    static const std::optional<std::string> problem = findTextPoolProblem(gameTextPools());
    if (problem) {
        throw GenerationError(*problem);
    }
}

}  // namespace

}  // namespace brimvale

namespace brimvale::text {

LetterDecisions randomizePrincessLetters(RomImage& image, std::int64_t seed) {
    requireUsableGamePools();
    LetterDecisions decisions;
    runLetterRounds(image, seed, gameTextPools(), &decisions);
    return decisions;
}

void randomizeKingStrings(RomImage& image, std::int64_t seed, std::int32_t base, std::int32_t mbase) {
    requireUsableGamePools();
    const TextPools pools = gameTextPools();
    const KingRound kings = writeKingSpeeches(image, seed, TextCursor{base, mbase}, pools);
    if (kings.retrySeed) {
        runLetterRounds(image, *kings.retrySeed, pools, nullptr);
    }
}

}  // namespace brimvale::text
