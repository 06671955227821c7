/*
 * Tests the step that picks princess letters, a Bowser letter and king speeches, and writes them
 * into the image together with their pointer tables and a small routine. expectedRound replays the
 * random draws on its own to predict a round, and expectedOutcome follows rounds until one fits.
 * expectTextsWritten then compares the image byte for byte and checks that nothing outside the
 * written areas changed. Further tests cover draw counts, retries with oversized pools, pools
 * refused before any write, the round limit and the padding of king speeches.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "core/generation_error.h"
#include "core/random_source.h"
#include "generator/brimvale_generator.h"
#include "steps/text/game_text.h"
#include "steps/text/letters.h"
#include "steps/text/text_pools.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// In this test's arithmetic, file offset 0x36010 corresponds to address 0xA000. So address 0xAFF0
// gives 0x36010 + 0xFF0 = 0x37000, as the KingStrings test asserts.
constexpr std::int64_t kBankStart = 0x36010;
constexpr std::int32_t kBankAddress = 0xA000;

std::int64_t fileOffsetOf(std::int32_t address) { return kBankStart + (address - kBankAddress); }

// A pointer is little-endian, but its two bytes need not be adjacent: letter entries use
// consecutive bytes, while king pointers use separate low and high tables.
std::int32_t pointerAt(const RomImage& rom, std::int64_t low, std::int64_t high) {
    return rom.byte(low) | (rom.byte(high) << 8);
}

// This is a letter as it is written: its stream encoding, which the checks below expect to end in
// 0x00, followed by an 0xFF terminator.
std::vector<std::uint8_t> letterBytes(std::string_view text) {
    auto bytes = stringToGameText(std::string(text), 100);
    bytes.push_back(0xFF);
    return bytes;
}

// What one round should pick, worked out from the draws alone: the letters
// step discards one draw, shuffles the 57 letters, picks Bowser's letter and
// draws the king seed; the king step discards one, shuffles the 41 speeches
// and, when they do not fit, draws the seed of the next round.
struct ExpectedRound {
    std::vector<std::string_view> letters;   // six from the princess, then Bowser's
    std::vector<std::string_view> speeches;  // Worlds 1 to 7
    std::optional<std::int64_t> nextSeed;
};

ExpectedRound expectedRound(std::int64_t seed, const TextPools& pools) {
    ExpectedRound round;
    // The seed drives its own source. After one discarded draw, a forward shuffle takes one draw
    // per index of the letter pool.
    RandomSource letters(seed);
    letters.discard(1);
    std::vector<std::size_t> order(pools.letters.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Slot i swaps with a random slot from i onward. With 57 letters, the first draw mod 57
        // chooses slot 0; the last draw, mod 1, leaves the slot where it is but is still consumed.
        std::swap(order[i], order[i + letters.draw() % (order.size() - i)]);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        round.letters.push_back(pools.letters[order[k]]);
    }
    // One more draw picks the Bowser letter; with 18 Bowser letters, a draw of 40 gives index 4.
    round.letters.push_back(pools.bowserLetters[letters.draw() % pools.bowserLetters.size()]);
    // The next draw seeds the king source, so a round's letter draws come to 1 + 57 + 1 + 1 = 60.
    RandomSource kings(static_cast<std::int64_t>(letters.draw()));
    kings.discard(1);
    order.resize(pools.kingSpeeches.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        std::swap(order[i], order[i + kings.draw() % (order.size() - i)]);
    }
    // used totals the bytes the round would write: each letter with its terminator, plus seven
    // king boxes of 120 bytes.
    std::size_t used = 0;
    for (const auto letter : round.letters) {
        used += letterBytes(letter).size();
    }
    for (std::size_t k = 0; k < 7; ++k) {
        round.speeches.push_back(pools.kingSpeeches[order[k]]);
        used += stringToGameText(fillKingSpeech(round.speeches.back()), 20).size();
    }
    // Above 1536 bytes the round fails, and one extra king draw becomes the next round's seed,
    // which makes 43 king draws instead of 42.
    if (used > 1536) {
        round.nextSeed = static_cast<std::int64_t>(kings.draw());
    }
    return round;
}

// The round that stays, following the rounds from the step seed.
ExpectedRound expectedOutcome(std::int64_t seed, const TextPools& pools, int* rounds = nullptr) {
    // Each failed round's seed chains into the next; count includes the round that finally fits.
    ExpectedRound round = expectedRound(seed, pools);
    int count = 1;
    while (round.nextSeed) {
        round = expectedRound(*round.nextSeed, pools);
        ++count;
    }
    if (rounds != nullptr) {
        *rounds = count;
    }
    return round;
}

// Checks the letters, speeches, pointers and routine that a run left in
// `after`, and that nothing else of `before` changed.
// A run with failed rounds may leave longer letters behind the last speech,
// where nothing points: `leftoversAllowed` lets that part of the text area
// differ.
void expectTextsWritten(const std::vector<std::uint8_t>& before, const RomImage& after, const ExpectedRound& expected,
                        bool leftoversAllowed = false) {
    // written marks every byte the step may change, so the final sweep can require that all other
    // bytes keep their values.
    std::vector<bool> written(before.size(), false);
    auto mark = [&](std::int64_t offset, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            written[static_cast<std::size_t>(offset) + i] = true;
        }
    };

    // Letters are laid end to end from 0x379E0, and the king boxes follow straight after the last
    // letter; position tracks this running offset.
    std::int64_t position = 0x379E0;
    for (std::size_t k = 0; k < 7; ++k) {
        SCOPED_TRACE("letter " + std::to_string(k));
        // Letter k's pointer is a two-byte little-endian entry in the table at 0x36784.
        const std::int64_t entry = 0x36784 + 2 * static_cast<std::int64_t>(k);
        const std::int32_t pointer = pointerAt(after, entry, entry + 1);
        mark(entry, 2);
        // ASSERT ends this check at the first pointer that misses, since every later offset would
        // be shifted as well.
        ASSERT_EQ(fileOffsetOf(pointer), position);
        const auto bytes = letterBytes(expected.letters[k]);
        EXPECT_EQ(after.bytes(position, static_cast<std::int64_t>(bytes.size())), bytes);
        // The byte before the 0xFF terminator must be the stream's closing 0x00.
        EXPECT_EQ(after.byte(position + static_cast<std::int64_t>(bytes.size()) - 2), 0x00);
        EXPECT_EQ(after.byte(position + static_cast<std::int64_t>(bytes.size()) - 1), 0xFF);
        mark(position, bytes.size());
        position += static_cast<std::int64_t>(bytes.size());
    }
    for (std::int64_t world = 0; world < 7; ++world) {
        SCOPED_TRACE("king of world " + std::to_string(world + 1));
        // King pointers are split into a low-byte table at 0x38000 and a high-byte table at
        // 0x38008, one byte per world.
        const std::int32_t pointer = pointerAt(after, 0x38000 + world, 0x38008 + world);
        mark(0x38000 + world, 1);
        mark(0x38008 + world, 1);
        ASSERT_EQ(fileOffsetOf(pointer), position);
        const auto box = stringToGameText(fillKingSpeech(expected.speeches[static_cast<std::size_t>(world)]), 20);
        // A filled speech encodes to six rows of 20, which is 120 bytes.
        ASSERT_EQ(box.size(), 120u);
        EXPECT_EQ(after.bytes(position, 120), box);
        mark(position, 120);
        position += 120;
    }
    // The texts must end no later than 0x37FE0, where the routine begins.
    EXPECT_LE(position, 0x37FE0);
    if (leftoversAllowed) {
        // After failed rounds, the bytes between the last box and the routine may still hold
        // letters from an earlier round, so they are exempt from the unchanged-bytes check.
        mark(position, static_cast<std::size_t>(0x37FE0 - position));
    }

    const std::vector<std::uint8_t> routine{0xA4, 0xED, 0xC0, 0x04, 0x10, 0x14, 0xAC, 0x27, 0x07, 0xB9,
                                            0xF0, 0xBF, 0x8D, 0x0D, 0x07, 0xB9, 0xF8, 0xBF, 0x8D, 0x04,
                                            0x7A, 0x68, 0x68, 0x4C, 0xA1, 0xA2, 0xB9, 0x94, 0xA4, 0x60};
    // The 30-byte routine at 0x37FE0 and the three bytes at 0x362A5 are expected verbatim after
    // every run, whatever the seed.
    EXPECT_EQ(after.bytes(0x37FE0, 30), routine);
    mark(0x37FE0, 30);
    EXPECT_EQ(after.bytes(0x362A5, 3), (std::vector<std::uint8_t>{0x20, 0xD0, 0xBF}));
    mark(0x362A5, 3);

    // Differing bytes are counted rather than stopped at, so a single failure reports how far the
    // changes spread.
    std::size_t changedElsewhere = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!written[i] && after.data()[i] != before[i]) {
            ++changedElsewhere;
        }
    }
    EXPECT_EQ(changedElsewhere, 0u) << "bytes outside the letters, speeches and tables changed";
}

TEST(PrincessLetters, WriteTheLettersAndSpeechesTheDrawsPick) {
    // The seeds include zero, a negative value and a value wider than 32 bits; with the real
    // pools, each one must fit in a single round.
    for (const std::uint32_t fixture : {1u, 2u}) {
        const auto input = test_support::buildSyntheticImage(fixture);
        for (const std::int64_t seed :
             {std::int64_t{0}, std::int64_t{42}, std::int64_t{-7}, std::int64_t{0x123456789ABC}}) {
            SCOPED_TRACE("fixture " + std::to_string(fixture) + ", seed " + std::to_string(seed));
            BrimvaleGenerator generator;
            generator.setImage(input);
            text::randomizePrincessLetters(generator.rom(), seed);
            int rounds = 0;
            const ExpectedRound expected = expectedOutcome(seed, gameTextPools(), &rounds);
            // The real pools are sized so that the first round fits (see
            // TheLongestLettersLeaveRoomForSevenSpeeches), hence exactly one round.
            EXPECT_EQ(rounds, 1);
            expectTextsWritten(input, generator.rom(), expected);
        }
    }
}

TEST(PrincessLetters, OneRoundTakesSixtyDrawsAndTheKingsFortyTwo) {
    const auto input = test_support::buildSyntheticImage(3);
    for (std::int64_t seed = 0; seed < 50; ++seed) {
        RomImage rom(input);
        // writeLettersAndSpeeches returns one record per round, holding the draws each source took
        // and whether that round fitted.
        const auto attempts = writeLettersAndSpeeches(rom, seed, gameTextPools());
        ASSERT_EQ(attempts.size(), 1u);
        // The letter draws are one discard, 57 shuffle draws, one Bowser pick and one king seed.
        EXPECT_EQ(attempts[0].letterDraws, 1u + 57 + 1 + 1);
        // The king draws are one discard and 41 shuffle draws; a round that fits draws no next
        // seed.
        EXPECT_EQ(attempts[0].kingDraws, 1u + 41);
        EXPECT_TRUE(attempts[0].fitted);
    }
}

// A letter pool in which eight letters are far too long: a round that picks
// one of them cannot fit the speeches and must start over with the seed the
// king step draws.
struct OversizedPools {
    // Every eighth real letter (indices 0, 8, …, 56, so eight of the 57) becomes a 228-character
    // letter of twelve rows; the others keep their text.
    OversizedPools() {
        const auto real = princessLetterPool();
        for (std::size_t i = 0; i < real.size(); ++i) {
            if (i % 8 == 0) {
                std::string huge;
                for (int row = 0; row < 12; ++row) {
                    // Each row is the same 20-character sentence. Twelve rows joined by eleven '#'
                    // make 251 characters, which are then cut to 228.
                    huge += (row == 0 ? "" : "#") + std::string("Dear Mario, so long.");
                }
                huge.resize(228);
                storage.push_back(huge);
            } else {
                storage.emplace_back(real[i]);
            }
        }
        // The views are taken only after storage has stopped growing, so no reallocation can leave
        // one dangling.
        for (const auto& s : storage) {
            letters.push_back(s);
        }
    }
    // The returned pools view strings owned by this object, so the object must outlive them.
    TextPools pools() const { return {letters, bowserLetterPool(), kingSpeechPool()}; }

    std::vector<std::string> storage;
    std::vector<std::string_view> letters;
};

TEST(PrincessLetters, ARoundThatDoesNotFitStartsOverUntilOneFits) {
    const OversizedPools oversized;
    const TextPools pools = oversized.pools();
    // The pool checker accepts these pools because some choices still fit; only the rounds
    // themselves can fail.
    ASSERT_EQ(findTextPoolProblem(pools), std::nullopt);
    const auto input = test_support::buildSyntheticImage(4);
    int retried = 0;
    for (std::int64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RomImage rom(input);
        const auto attempts = writeLettersAndSpeeches(rom, seed, pools);
        int rounds = 0;
        const ExpectedRound expected = expectedOutcome(seed, pools, &rounds);
        ASSERT_EQ(attempts.size(), static_cast<std::size_t>(rounds));
        // Every round except the last failed and drew an extra king seed, giving 60 letter draws
        // and 43 king draws.
        for (std::size_t i = 0; i + 1 < attempts.size(); ++i) {
            EXPECT_FALSE(attempts[i].fitted);
            EXPECT_EQ(attempts[i].letterDraws, 60u);
            EXPECT_EQ(attempts[i].kingDraws, 43u);
        }
        EXPECT_TRUE(attempts.back().fitted);
        EXPECT_EQ(attempts.back().kingDraws, 42u);
        if (attempts.size() > 1) {
            ++retried;
        }
        expectTextsWritten(input, rom, expected, attempts.size() > 1);
    }
    // At least three of the twelve seeds must need a retry, so the retry path is really exercised.
    EXPECT_GE(retried, 3) << "the oversized pool should send several seeds round again";
}

TEST(PrincessLetters, PoolsThatCannotServeAreRefusedBeforeAnythingIsWritten) {
    // Every speech here has eleven rows.
    std::vector<std::string> tall(41, "A#B#C#D#E#F#G#H#I#J#K");  // eleven rows each
    std::vector<std::string_view> tallSpeeches(tall.begin(), tall.end());
    // Each of these letters has 300 characters.
    std::vector<std::string> long300(57, std::string(300, 'a'));
    std::vector<std::string_view> longLetters(long300.begin(), long300.end());
    // Five letters are one short of the six a round picks.
    std::vector<std::string_view> fewLetters(princessLetterPool().begin(), princessLetterPool().begin() + 5);

    const std::vector<std::pair<const char*, TextPools>> cases{
        {"speeches that never fit", {princessLetterPool(), bowserLetterPool(), tallSpeeches}},
        {"letters past the text area", {longLetters, bowserLetterPool(), kingSpeechPool()}},
        {"too few letters", {fewLetters, bowserLetterPool(), kingSpeechPool()}},
        {"no Bowser letter", {princessLetterPool(), {}, kingSpeechPool()}},
    };
    const auto input = test_support::buildSyntheticImage(5);
    for (const auto& [name, pools] : cases) {
        SCOPED_TRACE(name);
        EXPECT_NE(findTextPoolProblem(pools), std::nullopt);
        RomImage rom(input);
        EXPECT_THROW(writeLettersAndSpeeches(rom, 1, pools), GenerationError);
        // Refusal comes before any write, so the image still equals the input byte for byte.
        EXPECT_EQ(rom.data(), input);
    }
}

// Pools in which some choice fits, but almost none: only the seven short
// speeches among 41 leave room for the letters. The rounds stop at their
// bound with a reason instead of running on.
TEST(PrincessLetters, RoundsThatHardlyEverFitStopAtTheirBound) {
    // tall has fifty rows. The seven "Short" speeches at indices 0, 5, …, 30 are the only ones
    // that fit.
    std::string tall = "Long";
    for (int row = 1; row < 50; ++row) {
        tall += "#Long";
    }
    std::vector<std::string_view> speeches(kKingPoolSize, tall);
    for (std::size_t k = 0; k < 7; ++k) {
        speeches[k * 5] = "Short";
    }
    const TextPools pools{princessLetterPool(), bowserLetterPool(), speeches};
    ASSERT_EQ(findTextPoolProblem(pools), std::nullopt);
    RomImage rom(test_support::buildSyntheticImage(4));
    // The step must give up after kLetterRoundLimit rounds with an internal error whose message
    // names that limit.
    try {
        writeLettersAndSpeeches(rom, 1, pools);
        FAIL() << "the rounds did not stop";
    } catch (const GenerationError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::internal);
        EXPECT_NE(std::string(e.what()).find(std::to_string(kLetterRoundLimit) + " rounds"), std::string::npos)
            << e.what();
    }
}

TEST(PrincessLetters, KingSpeechesAreFilledToSixRows) {
    // Speeches are padded with '#' until they hold six breaks, where '#' and '|' both count. For
    // example, "Hi" has none and gains six, "A|B#C" has two and gains four, and seven rows stay as
    // they are.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Hi", "Hi######"},
        {"A#B#C#D#E#F", "A#B#C#D#E#F#"},
        {"A#B#C#D#E#F#G", "A#B#C#D#E#F#G"},  // seven rows stay as they are
        {"A|B#C", "A|B#C####"},              // an exact-fill mark counts as a break
        {"", "######"},
    };
    for (const auto& [speech, filled] : cases) {
        EXPECT_EQ(fillKingSpeech(speech), filled) << speech;
    }
    // A row of exactly twenty characters still gives one box of 120 bytes.
    const auto box = stringToGameText(fillKingSpeech("Twenty characters!!#Next"), 20);
    EXPECT_EQ(box.size(), 120u);
}

TEST(KingStrings, RunOnItsOwnWritesTheSpeechesAtTheGivenPlace) {
    const auto input = test_support::buildSyntheticImage(6);
    BrimvaleGenerator generator;
    generator.setImage(input);
    // Run on its own, the king step writes at the given file offset and address rather than after
    // the letters.
    constexpr std::int64_t base = 0x37000;
    constexpr std::int32_t mbase = 0xAFF0;  // the address of 0x37000
    ASSERT_EQ(fileOffsetOf(mbase), base);
    text::randomizeKingStrings(generator.rom(), 99, base, mbase);

    RandomSource kings(99);
    // This replays a round's king draws: one discard, then a forward shuffle of 41 indices.
    kings.discard(1);
    std::vector<std::size_t> order(41);
    std::iota(order.begin(), order.end(), 0);
    kings.forwardShuffle(order, 0, 41);
    for (std::int64_t world = 0; world < 7; ++world) {
        const std::int32_t pointer = pointerAt(generator.rom(), 0x38000 + world, 0x38008 + world);
        // Boxes are 120 bytes apart, so world index 3 points to 0xAFF0 + 360 = 0xB158.
        EXPECT_EQ(pointer, mbase + 120 * world);
        const auto box = stringToGameText(fillKingSpeech(kingSpeechPool()[order[static_cast<std::size_t>(world)]]), 20);
        EXPECT_EQ(generator.rom().bytes(base + 120 * world, 120), box);
    }
}

}  // namespace
}  // namespace brimvale
