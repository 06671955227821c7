/*
 * Applies a received BPS patch to the player's image and sorts the result into one of the
 * ReceivedPatch verdicts. applyReceivedPatch checks the image's name, applies the patch, records
 * both CRC-32 values and reads the metadata. A race patch whose output shows six hash symbols is
 * accepted as sealed. Metadata that whyNotRepeatable rejects leaves the game unchecked. Otherwise
 * the game is generated again from the same image and settings and compared byte for byte. Only
 * verified and sealed games take a name from their settings, and every text taken from the patch
 * reaches a message through shownText.
 */
#include "workflow/received_patch.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/crc32.h"
#include "core/image_identity.h"
#include "core/output_names.h"
#include "core/race_seal.h"
#include "core/visible_text.h"
#include "generator/brimvale_generator.h"
#include "core/version.h"
#include "steps/patches/hash_code.h"
#include "steps/patches/hash_symbols.h"
#include "steps/patches/hash_symbol_names.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"

namespace brimvale {

namespace {

// Both whyNotRepeatable and isRacePatch require the metadata's program to equal this text exactly.
constexpr std::string_view kProgram = "Brimvale Randomizer";
// Used as the output suffix, and compared without regard to case in checkPatchImagePath, whose
// `path.end() - 4` matches its four characters.
constexpr std::string_view kImageEnding = ".nes";

std::string seedAndFlags(const GameSettings& settings) {
    return "seed " + settings.seed + " with flags " + settings.flags;
}

// Why the metadata does not name a game this version can make again from
// its settings, or nothing when it does.
std::optional<std::string> whyNotRepeatable(const PatchMetadata& m) {
    const GameSettings& s = m.settings;
    // The checks run in this order and the first one that fails gives the reason, so a patch from
    // another program is reported as such before anything about versions.
    if (m.program != kProgram) {
        return std::string("the patch does not name the settings of a game of this program");
    }
    // A named generator version decides on its own: a patch from another program version with the
    // same generator still counts as repeatable.
    if (m.generator && *m.generator != kGeneratorVersion) {
        return otherGeneratorReason(*m.generator, m.version);
    }
    // Only metadata that names no generator falls back to comparing the whole program version.
    if (!m.generator && m.version != BRIMVALE_VERSION) {
        return otherVersionReason(m.version);
    }
    if (!m.named.seed) {
        return std::string("the patch names no seed of digits alone, at most 9223372036854775807");
    }
    if (!m.named.flags) {
        return std::string("the patch names no flags");
    }
    if (!isCanonicalFlagsText(s.flags)) {
        return "the patch's flags " + shownText(s.flags) + " are not a flags code as this version writes it (read as " +
               typedFlags(s.flags).shown + ")";
    }
    // The colour must index kColourNames, because it is later passed to typedFlags for the
    // generation again.
    if (!m.named.music || !m.named.colour || s.colour < 0 || s.colour >= static_cast<int>(kColourNames.size())) {
        return std::string("the patch does not name the music switch and a colour of this version");
    }
    // A patch that names no hash passes this step. This runs only after the seed check has passed,
    // so the seed parsed here is one the metadata named.
    if (m.hash) {
        if (const std::string hash = patches::hashSymbolLine(*parseSeed(s.seed).value, s.flags); *m.hash != hash) {
            return otherHashReason(*m.hash, hash);
        }
    }
    return std::nullopt;
}

// Sets the first not-verified name (attempt 1); the file layer may replace it with a later free
// name. Only the CRCs can be reported, because nothing in the metadata was confirmed.
void notVerified(ReceivedPatch& received, const std::string& patchName, const std::string& reason) {
    received.outputName = notVerifiedName(patchName);
    received.message = "The patch was applied, not verified: " + received.outputName + ".";
    received.check = "Not verified: " + reason + ". The patch makes the image with CRC-32 " +
                     crcText(received.targetCrc) + " from the one with CRC-32 " + crcText(received.sourceCrc) +
                     "; the game's seed, flags and hash are not known.";
}

// A sealed race game's patch of this program and generator, with flags and
// settings this version writes: a race whose hash the output shows.
bool isRacePatch(const PatchMetadata& m) {
    const GameSettings& s = m.settings;
    // A race names no seed, and the generator must be named and equal this one's: an empty
    // optional never compares equal to kGeneratorVersion.
    return m.program == kProgram && m.commitment && isCommitmentText(*m.commitment) && !m.named.seed &&
           m.generator == kGeneratorVersion && m.named.flags && isCanonicalFlagsText(s.flags) && m.named.music &&
           m.named.colour && s.colour >= 0 && s.colour < static_cast<int>(kColourNames.size());
}

}  // namespace

// For example, "game.nes" with flags "F1" gives "game_R_F1.nes", where R is raceName(commitment).
std::string raceOutputName(const std::string& imageName, std::string_view commitment, std::string_view flags) {
    // Built piece by piece: GCC 12's optimizer warns (wrongly) of an overlap
    // in the same name made by chained concatenation.
    std::string name = "_";
    name += raceName(commitment);
    name += '_';
    name += flags;
    name += kImageEnding;
    return withSuffixForEnding(imageName, name);
}

std::string otherGeneratorReason(int generator, std::string_view version) {
    return "the patch was made by version " + shownText(version) + " of the program, whose generator (version " +
           std::to_string(generator) + ") is not this one's (version " + std::to_string(kGeneratorVersion) +
           "): the patch itself makes the game it was made to give; to check it, use version " + shownText(version);
}

std::string otherVersionReason(std::string_view version) {
    // BRIMVALE_VERSION is joined to the surrounding literals at compile time, so only the patch's
    // version passes through shownText.
    return "the patch was made by version " + shownText(version) +
           ", not by this version (" BRIMVALE_VERSION
           "), before patches named the generator's version: the patch itself makes the game it was made to "
           "give; to check it, use version " +
           shownText(version);
}

std::string otherHashReason(std::string_view patchHash, std::string_view hash) {
    // The second hash is computed by this version, so it is shown as it is; only the patch's hash
    // is quoted through shownText.
    return "the patch names the hash " + shownText(patchHash) +
           ", which this version does not give its seed and flags (" + std::string(hash) + ")";
}

PathProblem checkPatchImagePath(const std::string& path) {
    // Accepts whatever checkInputPath accepts. Only a notNesFile verdict is looked at again, so
    // "Game.NES" passes here.
    const PathProblem problem = checkInputPath(path);
    if (problem != PathProblem::notNesFile) {
        return problem;
    }
    // Lowers each of the last four characters and compares them with the lower-case kImageEnding.
    const bool nesInAnyCase = std::equal(kImageEnding.begin(), kImageEnding.end(), path.end() - 4, [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
    return nesInAnyCase ? PathProblem::none : problem;
}

std::optional<std::vector<std::string>> hashSymbolsShownBy(std::span<const std::uint8_t> image) {
    using namespace patches;
    // An image too short to hold the whole sprite table shows no symbols at all.
    if (image.size() < static_cast<std::size_t>(kSpriteTableOffset + kSpriteTableSize)) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    // Each of the six rows is one 8-byte entry. Bytes 1 and 5 hold the left and right tiles, and
    // bytes 2 and 6 hold their attributes.
    for (std::size_t row = 0; row < 6; ++row) {
        const auto sprite = image.subspan(static_cast<std::size_t>(kSpriteTableOffset) + 8 * row, 8);
        const auto shows = [&sprite](const HashSymbolTiles& tiles) {
            // A tiles entry whose right value is 0 stands for a symbol whose right half repeats
            // the left tile with attribute 0x40. Any other entry has its own right tile with
            // attribute 0x00.
            return sprite[1] == tiles.left && sprite[2] == 0x00 &&
                   (tiles.right == 0 ? sprite[5] == tiles.left && sprite[6] == 0x40
                                     : sprite[5] == tiles.right && sprite[6] == 0x00);
        };
        const auto found = std::find_if(kHashSymbolTiles.begin(), kHashSymbolTiles.end(), shows);
        if (found == kHashSymbolTiles.end()) {
            // A single row that matches no known symbol makes the whole result nothing, so a
            // partial list is never returned.
            return std::nullopt;
        }
        // Takes the name at the same position in kHashSymbolNames as the matched tiles in
        // kHashSymbolTiles.
        names.emplace_back(kHashSymbolNames[static_cast<std::size_t>(found - kHashSymbolTiles.begin())]);
    }
    return names;
}

bool isCanonicalFlagsText(std::string_view flags) { return readFlagsText(flags).canonical; }

// For example, "gift.bps" gives "gift (not verified).nes" at attempt 1 and "gift (not verified
// 3).nes" at attempt 3.
std::string notVerifiedName(const std::string& patchName, int attempt) {
    std::string stem = withSuffixForEnding(patchName, "");
    if (stem.empty()) {
        stem = patchName;  // a name that is all ending (".bps") stays whole
    }
    stem += attempt > 1 ? " (not verified " + std::to_string(attempt) + ")" : std::string(" (not verified)");
    stem += kImageEnding;
    return stem;
}

std::string shownText(std::string_view text) {
    std::string out = "\"";
    // Quotes and backslashes are escaped after visibleText has rewritten the text, so its markers
    // are kept as they are.
    for (const char c : visibleText(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

ReceivedPatch applyReceivedPatch(std::span<const std::uint8_t> image, const std::string& imageName,
                                 std::span<const std::uint8_t> patch, const std::string& patchName) {
    ReceivedPatch received;
    // A refusal leaves the verdict refused and the check empty, and the CRCs stay 0.
    if (const PathProblem problem = checkPatchImagePath(imageName); problem != PathProblem::none) {
        received.message = std::string(pathMessage(problem));
        return received;
    }
    BpsApplied applied = applyBpsPatch(image, patch);
    if (!applied.target) {
        received.message = applied.error;
        return received;
    }
    received.sourceCrc = applied.sourceCrc;
    // The CRC is taken before the bytes are moved out of applied.target; swapping these two lines
    // would checksum an emptied vector.
    received.targetCrc = crc32(*applied.target);
    received.bytes = std::move(*applied.target);
    received.metadata = readBpsPatchMetadata(applied.metadata);
    const GameSettings& settings = received.metadata.settings;

    // Tried before whyNotRepeatable. A race patch whose output shows no symbols falls through to
    // it and, since it names no seed, ends unchecked.
    if (isRacePatch(received.metadata)) {
        if (const auto shown = hashSymbolsShownBy(received.bytes)) {
            received.verdict = ReceivedPatch::Verdict::sealed;
            received.outputName = raceOutputName(imageName, *received.metadata.commitment, settings.flags);
            received.message = "The patch was applied: " + received.outputName + ".";
            received.check = "A sealed race game with flags " + settings.flags +
                             " and these hash symbols, made by version " + shownText(received.metadata.version) +
                             " (generator " + std::to_string(kGeneratorVersion) +
                             "); the seed and spoiler stay closed until the organizer opens them.";
            received.hashSymbols = *shown;
            return received;
        }
    }
    if (const auto why = whyNotRepeatable(received.metadata)) {
        received.verdict = ReceivedPatch::Verdict::unchecked;
        notVerified(received, patchName, *why);
        return received;
    }
    // The generation again starts from the player's own image, with music and colour folded into
    // the options by typedFlags.
    BrimvaleGenerator generator;
    std::vector<std::uint8_t> again;
    const bool made = generator.randomizeImageInto(generator.prepareInput({image.begin(), image.end()}), again,
                                                   *parseSeed(settings.seed).value, settings.flags,
                                                   typedFlags(settings.flags, settings.music, settings.colour).options);
    // An output that matches byte for byte but shows no hash symbols is still counted as
    // differing.
    const auto shown = hashSymbolsShownBy(received.bytes);
    if (!made || again != received.bytes || !shown) {
        received.verdict = ReceivedPatch::Verdict::differs;
        notVerified(received, patchName,
                    "the patch is not an unmodified output of this version (" BRIMVALE_VERSION "): " +
                        seedAndFlags(settings) + " makes another game from this image");
        return received;
    }
    received.verdict = ReceivedPatch::Verdict::verified;
    // Named exactly as a generation with this seed and these flags would name its output.
    received.outputName = outputPathFor(imageName, *parseSeed(settings.seed).value, settings.flags);
    received.message = "The patch was applied: " + received.outputName + ".";
    received.check = "verified: this is " + seedAndFlags(settings);
    received.hashSymbols = *shown;
    return received;
}

}  // namespace brimvale
