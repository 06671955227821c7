// Sealed race games and today's game through the door, as every front end
// asks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/race_seal.h"
#include "core/version.h"
#include "steps/patches/hash_symbols.h"
#include "support/bps_apply.h"
#include "support/synthetic_image.h"
#include "support/temp_folder.h"
#include "workflow/door.h"

namespace brimvale {
namespace {

using test_support::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// Gives the patched target, or an empty vector when applying fails, so a failed application
// compares unequal to any real output instead of throwing.
Bytes applied(const Bytes& image, const Bytes& patch) {
    return test_support::applyBpsPatch(image, patch).target.value_or(Bytes{});
}

// Two well-formed keys; both make races in the tests below, and kOtherKey stands for the key of
// another race.
constexpr std::string_view kKey = "0123-4567-89AB-CDEF-GHJK-MNE5";
constexpr std::string_view kOtherKey = "ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZZ-ZZZF";

// A key's commitment and seed, its digests from libcrypto.
std::string commitmentOf(std::string_view key) { return raceCommitment(*raceKeyDigests(key)); }
// Both helpers dereference raceKeyDigests' result, so they expect a well-formed key.
std::int64_t seedOf(std::string_view key) { return raceSeed(*raceKeyDigests(key)); }

// The race of image with a key, made in memory as the page makes it.
workflow::MakeRaceOutcome raceInMemory(const Bytes& image, std::string_view key) {
    // The seed box is empty because a race's seed comes from the key; the flags are JYHGV, music
    // is on and the colour is 3, which the card shows as "colour 3 (Pink)".
    workflow::MakeRaceRequest request{workflow::ImageBytes{"game.nes", image, {}}, {{}, "JYHGV", true, 3}};
    request.key = std::string(key);
    return workflow::makeRace(request);
}

// The race bytes always go in under the name race.bps; they may be the race patch or an already
// raced image, and settings are only needed for the second.
workflow::OpenRaceOutcome open(const Bytes& image, std::string_view key, const Bytes& race,
                               GameSettings settings = {}) {
    return workflow::openRace({workflow::ImageBytes{"game.nes", image, {}}, std::string(key), {},
                               workflow::PatchBytes{"race.bps", race}, std::move(settings)});
}

TEST(Race, MakesTheSealedGameFromTheKeyAndWritesPatchCardAndKey) {
    TempFolder folder;
    const Bytes image = test_support::buildSyntheticImage(1);
    const std::string rom = folder.write("game.nes", image).string();
    // No key is given here, so makeRace draws one. The seed "999" in the boxes is not used.
    workflow::MakeRaceRequest request{workflow::ImagePath{rom}, {"999", "JYHGV", true, 3}};
    const auto drawn = workflow::makeRace(request);
    ASSERT_TRUE(drawn.ok) << drawn.refusal->reason;
    EXPECT_EQ(readRaceKey(drawn.key, *raceKeyDigests(drawn.key)).text, drawn.key);
    EXPECT_EQ(drawn.commitment, commitmentOf(drawn.key));
    // Each written file is named from the image's stem, the race name and the flags, in the order
    // key, card, patch.
    const std::string base = (folder.path() / ("game_" + drawn.name + "_JYHGV")).string();
    EXPECT_EQ(drawn.written, (std::vector<std::string>{base + ".key.txt", base + ".race.txt", base + ".bps"}));
    const Bytes keyFile = test_support::readFile(base + ".key.txt");
    EXPECT_EQ(std::string(keyFile.begin(), keyFile.end()), drawn.key + "\n");
    const Bytes card = test_support::readFile(base + ".race.txt");
    EXPECT_EQ(std::string(card.begin(), card.end()), drawn.card);
    // The seed is the key's (not the one in the boxes); no spoiler, no image.
    const std::int64_t seed = seedOf(drawn.key);
    EXPECT_EQ(drawn.hashLine, patches::hashSymbolLine(seed, "JYHGV"));
    EXPECT_EQ(drawn.card, "Brimvale Randomizer sealed race: " + drawn.name +
                              "\nFlags: JYHGV, music on, colour 3 (Pink)\nHash: " + drawn.hashLine + "\nCommitment: " + drawn.commitment +
                              "\nGenerator version: " + std::to_string(kGeneratorVersion) +
                              " (program version " BRIMVALE_VERSION ")\n");
    // Four files: the image plus the three that were written.
    EXPECT_EQ(folder.fileNames().size(), 4u);

    // The patch names the commitment and no seed, and gives the key's game.
    const Bytes patch = test_support::readFile(base + ".bps");
    // The patch metadata names the commitment and generator but no seed; applying it must give
    // exactly an ordinary generation with the key's seed and the card's settings.
    const PatchMetadata metadata = readBpsPatchMetadata(test_support::applyBpsPatch(image, patch).metadata);
    EXPECT_EQ(metadata.commitment, drawn.commitment);
    EXPECT_FALSE(metadata.named.seed);
    EXPECT_EQ(metadata.generator, kGeneratorVersion);
    workflow::GenerateRequest game{workflow::ImageBytes{"game.nes", image, {}}, {std::to_string(seed), "JYHGV", true, 3}};
    EXPECT_EQ(applied(image, patch), workflow::generate(game).output);

    // The page's key gives the same bytes in memory as a file run with it.
    const auto memory = raceInMemory(image, kKey);
    // A blank before the key and a newline after it are stripped, so the file run and the
    // in-memory run make the same patch.
    request.key = " " + std::string(kKey) + "\n";
    const auto file = workflow::makeRace(request);
    ASSERT_TRUE(memory.ok && file.ok);
    EXPECT_EQ(memory.patch, test_support::readFile(file.written[2]));
    EXPECT_EQ(memory.card, file.card);
    EXPECT_EQ(memory.patchName, "game_race-2bb25fe0_JYHGV.bps");
    // The page hands in the key's digests from the browser's crypto; the
    // door uses them as they are, and computes them when they are missing.
    workflow::MakeRaceRequest digested{workflow::ImageBytes{"game.nes", image, {}}, {{}, "JYHGV", true, 3}};
    digested.key = std::string(kKey);
    digested.digests = raceKeyDigests(kKey);
    EXPECT_EQ(workflow::makeRace(digested).patch, memory.patch);
    // The digests are used as given: with kOtherKey's digests, the text of kKey fails its
    // check-character test. The refusal quotes the key text, not the key the digests came from.
    digested.digests = raceKeyDigests(kOtherKey);
    EXPECT_EQ(workflow::makeRace(digested).refusal->reason,
              "The key \"" + std::string(kKey) + "\" is no key: its check characters do not match: a character is mistyped.");
    request.key = "not a key";
    // Blanks are not counted, so "not a key" has 7 letters and digits against the 24 a key needs.
    EXPECT_EQ(workflow::makeRace(request).refusal->reason,
              "The key \"not a key\" is no key: a key has 24 letters and digits, this text 7.");
}

TEST(Race, ASealedPatchIsItsOwnKindAndNamedAfterTheRace) {
    TempFolder folder;
    const Bytes image = test_support::buildSyntheticImage(2);
    const auto race = raceInMemory(image, kKey);
    ASSERT_TRUE(race.ok);
    const std::string rom = folder.write("mine.nes", image).string();
    const std::string patch = folder.write("race.bps", race.patch).string();
    // The second pass writes the same output file again and must still succeed.
    for (int twice = 0; twice < 2; ++twice) {  // the same game there already is fine
        const auto applied = workflow::applyPatch({workflow::ImagePath{rom}, workflow::PatchPath{patch}});
        ASSERT_TRUE(applied.ok) << applied.lines.front();
        EXPECT_TRUE(applied.received.sealed());
        EXPECT_FALSE(applied.received.verified());
        // The output name is the image stem "mine" followed by the race name and flags, not the
        // patch file's name.
        EXPECT_EQ(applied.outputPath, (folder.path() / "mine_race-2bb25fe0_JYHGV.nes").string());
        // The patch names no seed, yet the lines show the hash symbols of the key's seed.
        const auto symbols = patches::hashSymbolNames(seedOf(kKey), "JYHGV");
        std::string shown;
        for (const auto& s : symbols) shown += (shown.empty() ? "" : ", ") + std::string(s);
        EXPECT_EQ(applied.lines,
                  (std::vector<std::string>{
                      applied.received.message,
                      "A sealed race game with flags JYHGV and these hash symbols, made by version \"" BRIMVALE_VERSION
                      "\" (generator " + std::to_string(kGeneratorVersion) +
                          "); the seed and spoiler stay closed until the organizer opens them.",
                      "Hash: " + shown, "Commitment: " + race.commitment}));
    }
    // On another image it is refused as any patch is.
    const auto other = workflow::applyPatch({workflow::ImageBytes{"x.nes", test_support::buildSyntheticImage(1), {}},
                                             workflow::PatchBytes{"race.bps", race.patch}});
    // A sealed patch is checked against its source image like any other patch.
    EXPECT_FALSE(other.ok);
}

TEST(Race, OpensWithItsKeyAndRefusesEachWrongInputWithItsReason) {
    const Bytes image = test_support::buildSyntheticImage(1);
    const auto race = raceInMemory(image, kKey);
    const auto another = raceInMemory(image, kOtherKey);
    ASSERT_TRUE(race.ok && another.ok) << race.refusal->reason;
    const Bytes raced = applied(image, race.patch);

    const auto opened = open(image, kKey, race.patch);
    ASSERT_TRUE(opened.ok) << opened.refusal->reason;
    // The opened game must equal the bytes the race patch produces, with the full set of spoiler
    // files and eight maps; its second line gives the seed.
    EXPECT_EQ(opened.game.seed, seedOf(kKey));
    EXPECT_EQ(opened.game.output, raced);
    EXPECT_EQ(opened.game.spoiler.size(), workflow::kSpoilerFiles.size());
    EXPECT_EQ(opened.game.maps.size(), 8u);
    EXPECT_EQ(opened.lines[1], "Seed: " + std::to_string(seedOf(kKey)));
    // The raced image opens with the card's settings.
    EXPECT_TRUE(open(image, kKey, raced, {{}, "JYHGV", true, 3}).ok);

    Bytes changed = raced;
    // XOR with 1 flips one bit of a single byte, so the refusal counts 1 differing byte at offset
    // 0x10 + 0x1234 = 4676.
    changed[0x10 + 0x1234] ^= 1;
    struct Case {
        std::string what;
        workflow::OpenRaceOutcome outcome;
        std::string reason;
    };
    // A changed character fails the check characters before any commitment is compared. A valid
    // key of another race fails the comparison, and the refusal names both commitments. An empty
    // reason means only the refusal itself is checked.
    const std::vector<Case> cases{
        {"a key with one character changed", open(image, "0123-4567-89AB-CDEF-GHJK-MNE6", race.patch),
         "This is not the race's key: its check characters do not match: a character is mistyped."},
        {"the key of another race", open(image, kOtherKey, race.patch),
         "The key does not open this race: the race patch names the commitment " + race.commitment +
             ", and the key's SHA-256 is " + another.commitment + ". It is the key of another race."},
        {"another race's patch (commitment)", open(image, kKey, another.patch),
         "The key does not open this race: the race patch names the commitment " + another.commitment +
             ", and the key's SHA-256 is " + race.commitment + ". It is the key of another race."},
        {"a raced image with one byte changed", open(image, kKey, changed, {{}, "JYHGV", true, 3}),
         "The raced image race.bps is not the game this key makes with flags JYHGV, music on and colour 3 (Pink): "
         "1 byte differs from the game the key makes, the first at offset " +
             std::to_string(0x10 + 0x1234) + "."},
        {"the raced image under other flags", open(image, kKey, raced, {{}, "JYHHB", true, 3}), ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.outcome.ok) << c.what;
        ASSERT_TRUE(c.outcome.refusal) << c.what;
        if (!c.reason.empty()) {
            EXPECT_EQ(c.outcome.refusal->reason, c.reason) << c.what;
        }
        // A refused open never carries output bytes.
        EXPECT_TRUE(c.outcome.game.output.empty()) << c.what;
    }
}

TEST(Race, TodaysGameIsTheDatesSeedWithTheTournamentFlags) {
    // Passing the SHA-256 of the day's text gives the same game as letting todaysGame compute it.
    // An impossible day gives nothing, and the call with no argument uses todaysDate().
    const auto today = workflow::todaysGame("2026-12-13");
    ASSERT_TRUE(today);
    EXPECT_EQ(*today, (GameSettings{"4388527226903022384", "JYHGV", false, 0}));
    EXPECT_EQ(workflow::todaysGame("2026-12-13", sha256(todaysText({2026, 12, 13}))), today);
    EXPECT_FALSE(workflow::todaysGame("2026-12-32"));
    EXPECT_EQ(workflow::todaysGame()->seed, workflow::todaysGame(todaysDate())->seed);
}

}  // namespace
}  // namespace brimvale
