#pragma once

#include <string_view>

namespace brimvale {

// Three version texts that look alike but answer to different readers; none
// of them follows the program's own version (BRIMVALE_VERSION, which comes
// from the build and is what --version prints).

// Shown in the window's title bar: "Brimvale Randomizer v1.1.1".
inline constexpr std::string_view kTitleVersion = "v1.1.1";

// The version the update check compares with the feed's items; raising it
// tells the feed this build is newer.
inline constexpr std::string_view kUpdateCheckVersion = "1.10.1";

// Mixed into the hash code's text. Changing it changes every hash code and so
// the output bytes of every seed: racers on different texts would see
// different symbols for the same game.
inline constexpr std::string_view kHashVersionText = "V1.1";

// The generator's version: raised by one exactly when the output bytes of
// some seed change, and so whenever a digest of the golden table
// (tests/support/golden_cases.h) moves. Links and patches carry it, so that
// settings made for another generator are said to be so, not silently made
// into another game.
inline constexpr int kGeneratorVersion = 1;

// The golden table's fingerprint at kGeneratorVersion: the first 16 hex
// digits of the SHA-256 of its digests, each followed by a line end. The
// golden test fails when the table no longer gives it: a moved digest
// raises kGeneratorVersion and records the new fingerprint here with it.
inline constexpr std::string_view kGoldenFingerprint = "98303908f5e7dc09";

}  // namespace brimvale
