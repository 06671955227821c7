// The determinism contract: the same image, seed, switches and colour give
// the same output bytes on every machine, with every compiler and build type.
// The table holds the SHA-256 of whole generated images; a change of any
// digest is a change of the games players race on.
//
// When a deliberate change of the output makes a digest move, print the new
// table with scripts/update-golden.sh (or --write to put it in this file).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "core/brimvale_generator.h"
#include "support/sha256.h"
#include "support/synthetic_image.h"
#include "ui/flags_code.h"

namespace brimvale {
namespace {

struct GoldenCase {
    std::uint32_t fixtureSeed;
    std::int64_t seed;
    const char* flags;  // as typed into the flags box of a fresh window
    bool music;
    std::int32_t colour;
    const char* digest;
};

// clang-format off
// golden table begin
constexpr std::array<GoldenCase, 8> kGoldenCases{{
    {1, 42, "JYHGV", false, 0, "5a1e8e5266ff801629a825d2a9c19ceba7c1c1bf02272e5311ff8f5ec814b26e"},
    {1, 42, "0", false, 0, "c90675957eb66b7322adff12d699e6841b2cd37fce6491e4dcb76d90b1413b4b"},
    {2, 0, "JYHHB", true, 10, "11d3a8cd5c66d915f0a9f7751178d5f0cedf180a8a72446aff4a08d2a898f576"},
    {3, 9223372036854775807, "JYHHB", true, 5, "8827109a0fc55b5d168b05e9177daaebb7af8bf478221b02c7a0b5f46e937b36"},
    {7, 4294967338, "JYHGV", true, 10, "3ae4dc7918315752a165c12139eeb3ff91105f61235527969c2ad2bbb96a9c4e"},
    {2, 123456789012, "G", false, 3, "40cfeea2c4b725bbe321937d42e233c8f0a4fedd5f067c1b9c4aa770ef4817c8"},
    {1, 4294967338, "9ZLDS", false, 7, "9682c89568e6cf392d5d7cee7982eb18ccf867e4d41a0520a378008b72721236"},
    {3, 7, "CX0UN", true, 2, "8af3d1f765f66d97538f631b0b3beb15415f63f6cb77818fb865ddd25437c6a8"},
}};
// golden table end
// clang-format on

struct Generated {
    std::string flagsText;
    std::string digest;
    std::string error;
};

Generated generate(const GoldenCase& c) {
    FlagsCode code;
    code.setMusic(c.music);
    code.setFlagsBoxFocused(true);
    code.setFlagsText(c.flags);
    code.setFlagsBoxFocused(false);
    BrimvaleGenerator generator;
    const auto output = generator.randomizeImage(testing::buildSyntheticImage(c.fixtureSeed), c.seed,
                                                 code.flagsText(), code.options(c.colour));
    if (!output) {
        return {code.flagsText(), {}, generator.lastError()};
    }
    return {code.flagsText(), testing::sha256Hex(*output), {}};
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
            std::cout << "GOLDEN     {" << c.fixtureSeed << ", " << c.seed << ", \"" << c.flags
                      << "\", " << (c.music ? "true" : "false") << ", " << c.colour << ", \""
                      << g.digest << "\"},\n";
            continue;
        }
        SCOPED_TRACE("fixture " + std::to_string(c.fixtureSeed) + ", seed " + std::to_string(c.seed) +
                     ", flags " + c.flags);
        ASSERT_TRUE(g.error.empty()) << g.error;
        EXPECT_EQ(g.digest, c.digest);
    }
    if (printing()) {
        GTEST_SKIP() << "printed the table instead of checking it";
    }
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
        return testing::sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    };
    EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace brimvale
