// The determinism contract: the same image, seed, switches and colour give
// the same output bytes on every machine, with every compiler and build type.
// The table holds the SHA-256 of whole generated images; a change of any
// digest is a change of the games players race on.
//
// The table itself is in support/golden_cases.h, shared with the browser
// module's tests. When a deliberate change of the output makes a digest move,
// print the new table with scripts/update-golden.sh (or --write to put it
// in that file).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/version.h"
#include "generator/brimvale_generator.h"
#include "support/golden_cases.h"
#include "support/sha256.h"
#include "support/synthetic_image.h"
#include "support/in_memory.h"
#include "workflow/flags_code.h"

namespace brimvale {
namespace {

using test_support::GoldenCase;
using test_support::kGoldenCases;

struct Generated {
    std::string flagsText;
    std::string digest;
    std::string error;
};

// One case's output, made through the generator's one in-memory entry (the
// one the front ends' door calls) from the flags as the window's box reads
// them. The digests it is compared with are recorded in golden_cases.h.
Generated generate(const GoldenCase& c, GenerationRecord* record = nullptr) {
    FlagsCode code;
    code.setMusic(c.music);
    code.setFlagsBoxFocused(true);
    code.setFlagsText(c.flags);
    code.setFlagsBoxFocused(false);
    BrimvaleGenerator generator;
    generator.setRecord(record);
    const auto output = test_support::randomize(generator, test_support::buildSyntheticImage(c.fixtureSeed), c.seed,
                                                 code.flagsText(), code.options(c.colour));
    if (!output) {
        return {code.flagsText(), {}, generator.lastError()};
    }
    return {code.flagsText(), test_support::sha256Hex(*output), {}};
}

bool printing() {
    const char* print = std::getenv("BRIMVALE_PRINT_GOLDEN");
    return print != nullptr && *print != '\0' && std::string(print) != "0";
}

TEST(GoldenOutputs, EveryCaseGivesItsRecordedDigest) {
    for (const GoldenCase& c : kGoldenCases) {
        const Generated g = generate(c);
        if (printing()) {
            // The line of the table as it stands in this file.
            std::cout << "GOLDEN     {" << c.fixtureSeed << ", " << c.seed << ", \"" << c.flags << "\", "
                      << (c.music ? "true" : "false") << ", " << c.colour << ", \"" << g.digest << "\"},\n";
            continue;
        }
        SCOPED_TRACE("fixture " + std::to_string(c.fixtureSeed) + ", seed " + std::to_string(c.seed) + ", flags " +
                     c.flags);
        ASSERT_TRUE(g.error.empty()) << g.error;
        EXPECT_EQ(g.digest, c.digest);
    }
    if (printing()) {
        GTEST_SKIP() << "printed the table instead of checking it";
    }
}

// Every generation gathers its record as the steps run; keeping it in the
// caller's record leaves every digest as it is.
TEST(GoldenOutputs, GatheringTheRecordChangesNoByte) {
    if (printing()) {
        GTEST_SKIP() << "the table is being printed";
    }
    for (const GoldenCase& c : kGoldenCases) {
        GenerationRecord record;
        const Generated g = generate(c, &record);
        SCOPED_TRACE("fixture " + std::to_string(c.fixtureSeed) + ", seed " + std::to_string(c.seed));
        ASSERT_TRUE(g.error.empty()) << g.error;
        EXPECT_EQ(g.digest, c.digest);
        EXPECT_EQ(record.seed, c.seed);
        EXPECT_FALSE(record.steps.empty());
    }
}

// A moved digest is another game for the same settings: links and patches
// made before it must be told from those made after. The table's
// fingerprint is recorded beside the generator's version, so that changing
// a digest without raising the version fails here.
TEST(GoldenOutputs, TableMatchesTheGeneratorVersion) {
    std::string digests;
    for (const GoldenCase& c : kGoldenCases) digests += std::string(c.digest) + "\n";
    const std::string fingerprint =
        test_support::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(digests.data()), digests.size()))
            .substr(0, 16);
    EXPECT_EQ(fingerprint, kGoldenFingerprint)
        << "The golden digests changed: raise kGeneratorVersion (now " << kGeneratorVersion
        << ") in core/version.h and record kGoldenFingerprint = \"" << fingerprint << "\" beside it.";
}

// The codes of the table are the window's own, so the flags text that goes
// into the hash code is the typed one.
TEST(GoldenOutputs, CodesOfTheTableAreCanonical) {
    for (const GoldenCase& c : kGoldenCases) {
        EXPECT_EQ(generate(c).flagsText, c.flags);
    }
}

TEST(Sha256, KnownDigests) {
    const auto hex = [](const std::string& s) {
        return test_support::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace brimvale
