#include "steps/text/letters.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/generation_error.h"
#include "core/random_source.h"
#include "steps/text/game_text.h"
#include "steps/text/king_speech_pool.h"
#include "steps/text/letter_pool.h"

namespace brimvale {

namespace {

constexpr std::int64_t kBowserPointer = kLetterPointerTable + 12;
constexpr std::size_t kPrincessLetterCount = 6;
constexpr std::size_t kWorldsWithKings = 7;

static_assert(kKingRoutine + static_cast<std::int64_t>(kKingTextRoutine.size()) <= kKingLowTable);

// The row breaks that fill a king speech up to six rows.
constexpr std::size_t kingSpeechFill(std::string_view speech) {
    std::int64_t rows = 1;
    for (const char c : speech) {
        if (c == '#' || c == '|') {
            ++rows;
        }
    }
    return rows <= kKingSpeechRows ? static_cast<std::size_t>(kKingSpeechRows + 1 - rows) : 0;
}

// A letter as it is stored: stream-layout text, then the end code.
std::vector<std::uint8_t> encodeLetter(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() + 2);
    appendGameText(bytes, text, kStreamLayoutWidth);
    bytes.push_back(kLetterEnd);
    return bytes;
}

constexpr std::int64_t letterSize(std::string_view text) {
    return static_cast<std::int64_t>(gameTextSize(text, kStreamLayoutWidth)) + 1;
}

// A king speech as it is stored: six rows of the king's row length.
std::vector<std::uint8_t> encodeKingSpeech(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(kKingSpeechRows * kKingRowLength));
    appendGameText(bytes, text, kKingRowLength, kingSpeechFill(text));
    return bytes;
}

constexpr std::int64_t kingSpeechSize(std::string_view text) {
    return static_cast<std::int64_t>(gameTextSize(text, kKingRowLength, kingSpeechFill(text)));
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

// The sum of the n largest (or smallest) of sizes, n at most their number:
// picked one at a time, each the next in the order of size, then place, so
// that nothing is allocated (the game's own pools are judged when the
// program is built).
constexpr std::int64_t extremeSum(std::span<const std::int64_t> sizes, std::size_t n, bool largest) {
    const auto before = [&](std::size_t i, std::size_t j) {
        if (sizes[i] != sizes[j]) {
            return largest ? sizes[i] > sizes[j] : sizes[i] < sizes[j];
        }
        return i < j;
    };
    std::int64_t sum = 0;
    std::size_t last = sizes.size();  // none picked yet
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pick = sizes.size();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if ((last == sizes.size() || before(last, i)) && (pick == sizes.size() || before(i, pick))) {
                pick = i;
            }
        }
        sum += sizes[pick];
        last = pick;
    }
    return sum;
}

enum class TextPoolProblem { none, incomplete, lettersTooLong, noRoundFits };

// What findTextPoolProblem says, from the encoded sizes of the pools'
// entries.
constexpr TextPoolProblem textPoolProblem(std::span<const std::int64_t> letters,
                                          std::span<const std::int64_t> bowserLetters,
                                          std::span<const std::int64_t> kingSpeeches) {
    if (letters.size() < kPrincessLetterCount || bowserLetters.empty() || kingSpeeches.size() < kWorldsWithKings) {
        return TextPoolProblem::incomplete;
    }
    const std::int64_t area = kTextAreaEnd - kTextArea;
    if (extremeSum(letters, kPrincessLetterCount, true) + extremeSum(bowserLetters, 1, true) > area) {
        return TextPoolProblem::lettersTooLong;
    }
    if (extremeSum(letters, kPrincessLetterCount, false) + extremeSum(bowserLetters, 1, false) +
            extremeSum(kingSpeeches, kWorldsWithKings, false) >
        area) {
        return TextPoolProblem::noRoundFits;
    }
    return TextPoolProblem::none;
}

// The encoded size of each entry of a pool, in sizes (as long as the pool).
constexpr void measure(std::span<const std::string_view> pool, std::int64_t (*size)(std::string_view),
                       std::span<std::int64_t> sizes) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        sizes[i] = size(pool[i]);
    }
}

template <std::size_t N>
constexpr std::array<std::int64_t, N> sizesOf(const std::array<std::string_view, N>& pool,
                                              std::int64_t (*size)(std::string_view)) {
    std::array<std::int64_t, N> sizes{};
    measure(pool, size, sizes);
    return sizes;
}

// The game's own pools always serve: any six letters and Bowser's stay in
// the text area, and some choice of letters and speeches fits in it, so a
// generation never has to check them.
constexpr auto kLetterSizes = sizesOf(kPrincessLetters, letterSize);
constexpr auto kBowserLetterSizes = sizesOf(kBowserLetters, letterSize);
constexpr auto kKingSpeechSizes = sizesOf(kKingSpeeches, kingSpeechSize);
static_assert(textPoolProblem(kLetterSizes, kBowserLetterSizes, kKingSpeechSizes) == TextPoolProblem::none,
              "the game's letters and king speeches must fit the text area");

std::vector<std::int64_t> sizesOf(std::span<const std::string_view> pool, std::int64_t (*size)(std::string_view)) {
    std::vector<std::int64_t> sizes(pool.size());
    measure(pool, size, sizes);
    return sizes;
}

}  // namespace

std::string fillKingSpeech(std::string_view speech) {
    std::string text(speech);
    text.append(kingSpeechFill(speech), '#');
    return text;
}

std::optional<std::string> findTextPoolProblem(const TextPools& pools) {
    switch (textPoolProblem(sizesOf(pools.letters, letterSize), sizesOf(pools.bowserLetters, letterSize),
                            sizesOf(pools.kingSpeeches, kingSpeechSize))) {
        case TextPoolProblem::none: return std::nullopt;
        case TextPoolProblem::incomplete:
            return "The letter texts are incomplete: at least six princess letters, one Bowser "
                   "letter and seven king speeches are needed.";
        case TextPoolProblem::lettersTooLong:
            return "The letter texts are too long: seven of them could run past the text area "
                   "into the game's program.";
        case TextPoolProblem::noRoundFits:
            return "The letter and king texts are too long: no choice of them fits in the text area.";
    }
    return std::nullopt;
}

std::vector<TextAttempt> writeLettersAndSpeeches(RomImage& rom, std::int64_t seed, const TextPools& pools,
                                                 text::LetterDecisions* decisions) {
    requireUsablePools(pools);
    return runLetterRounds(rom, seed, pools, decisions);
}

}  // namespace brimvale

namespace brimvale::text {

LetterDecisions randomizePrincessLetters(RomImage& image, std::int64_t seed) {
    LetterDecisions decisions;
    runLetterRounds(image, seed, gameTextPools(), &decisions);
    return decisions;
}

void randomizeKingStrings(RomImage& image, std::int64_t seed, std::int32_t base, std::int32_t mbase) {
    const TextPools pools = gameTextPools();
    const KingRound kings = writeKingSpeeches(image, seed, TextCursor{base, mbase}, pools);
    if (kings.retrySeed) {
        runLetterRounds(image, *kings.retrySeed, pools, nullptr);
    }
}

}  // namespace brimvale::text
