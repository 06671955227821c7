#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bps_patch.h"
#include "workflow/input_checks.h"

namespace brimvale {

// A patch somebody sent, applied to the player's image. What it makes is
// trusted only once this version has made the very same bytes from the
// player's image with the settings the patch names; until then nothing the
// metadata says names the file or gives its hash.
struct ReceivedPatch {
    enum class Verdict {
        refused,    // not applied: see message
        unchecked,  // applied; the metadata does not name a game this version can make (see check)
        verified,   // applied, and the same bytes as a generation with its settings
        differs,    // applied, but not what this version makes with its settings
        sealed,     // applied: a sealed race game, whose seed stays closed until its key opens it
    };
    Verdict verdict = Verdict::refused;
    std::string message;  // what happened, one sentence; for a refusal its reason
    std::string check;    // what the check against a generation found (empty when refused)
    // Verified: named as the generation names its game; otherwise a name no
    // generation gives (notVerifiedName).
    std::string outputName;
    std::vector<std::uint8_t> bytes;
    PatchMetadata metadata;  // what the metadata says, unchecked unless verified
    // Verified or sealed only: the six symbols the output itself shows, top one first.
    std::vector<std::string> hashSymbols;
    // What is known of any applied patch: the CRC-32 of the image it was made
    // from and of the image it makes, each of the whole file.
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;

    bool applied() const { return verdict != Verdict::refused; }
    bool verified() const { return verdict == Verdict::verified; }
    bool sealed() const { return verdict == Verdict::sealed; }
    // Named as a generation names its game (or a race its game): the exact
    // name, never replaced by another game.
    bool named() const { return verified() || sealed(); }
};

// imageName and patchName are the names of the player's files (no folder).
ReceivedPatch applyReceivedPatch(std::span<const std::uint8_t> image, const std::string& imageName,
                                 std::span<const std::uint8_t> patch, const std::string& patchName);

// The name of a sealed race game's image: the player's image name cut
// before its last ".", then "_", the race's name, "_", the flags and ".nes".
std::string raceOutputName(const std::string& imageName, std::string_view commitment, std::string_view flags);

// The image a patch is applied to: named as a generation's input is, its
// ".nes" in any letter case.
PathProblem checkPatchImagePath(const std::string& path);

// Why a patch was not verified, as the check says after "Not verified: "
// (made by another generator, or by another version before patches named
// the generator; a hash this version does not give the patch's seed and
// flags).
std::string otherGeneratorReason(int generator, std::string_view version);
std::string otherVersionReason(std::string_view version);
std::string otherHashReason(std::string_view patchHash, std::string_view hash);

// Whether a flags text is exactly the code this version writes for the
// switches it stands for: what a generation's patch names, and the only
// flags text a received patch may name a game or a hash by.
bool isCanonicalFlagsText(std::string_view flags);

// The output name of a patch that is not verified: the patch's name with
// " (not verified)" (then " (not verified 2)" and on, for the attempt-th
// free name) and ".nes", which no generation gives.
std::string notVerifiedName(const std::string& patchName, int attempt = 1);

// The six symbols an image's hash table shows, top row first; nothing when
// a row holds no symbol as a generation writes it.
std::optional<std::vector<std::string>> hashSymbolsShownBy(std::span<const std::uint8_t> image);

// A text from a received patch as messages show it: in double quotes (a
// quote or backslash in it after a backslash), its invisible and
// direction-changing characters and bytes that are not UTF-8 written as
// visibleText writes them (<U+202E>, <0xFF>), so that it can neither hide
// its characters nor change the terminal or the text around it.
std::string shownText(std::string_view text);

}  // namespace brimvale
