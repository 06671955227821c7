/*
 * Applies a received BPS patch to a game image and checks whether the result is an unmodified
 * output of this version. Once the image name and the patch itself pass, the patch metadata names
 * the output file and the hash symbols. When the metadata names seed, flags, music and colour, the
 * game is generated again from the image and compared byte for byte, giving verified or differs;
 * otherwise the verdict is unchecked.
 */
#include "ui/received_patch.h"

#include "generator/brimvale_generator.h"
#include "steps/patches/hash_symbols.h"
#include "ui/colour_list.h"
#include "ui/flags_code.h"
#include "ui/input_checks.h"

namespace brimvale {

namespace {

// The settings' flags text decoded as the flags box decodes a typed code.
FlagsCode codeFor(const BpsPatchSettings& settings) {
    FlagsCode code;
    code.setMusic(*settings.music);
    code.setFlagsBoxFocused(true);
    code.setFlagsText(*settings.flags);
    // The focus is given before the text and taken away after it, so the text is decoded once, on
    // losing focus, as for a code the player typed.
    code.setFlagsBoxFocused(false);
    return code;
}

std::string seedAndFlags(const BpsPatchSettings& settings) {
    return "seed " + std::to_string(*settings.seed) + " with flags " + *settings.flags;
}

}  // namespace

ReceivedPatch applyReceivedPatch(std::span<const std::uint8_t> image, const std::string& imageName,
                                 std::span<const std::uint8_t> patch, const std::string& patchName) {
    ReceivedPatch received;
    if (const PathProblem problem = checkInputPath(imageName); problem != PathProblem::none) {
        received.message = std::string(pathMessage(problem));
        return received;
    }
    BpsApplied applied = applyBpsPatch(image, patch);
    if (!applied.target) {
        received.message = applied.error;
        return received;
    }
    received.settings = readBpsPatchMetadata(applied.metadata);
    const BpsPatchSettings& settings = received.settings;
    const bool named = settings.seed && settings.flags && isUsableFlagsText(*settings.flags);
    if (named) {
        received.outputName = outputPathFor(imageName, *settings.seed, *settings.flags);
        for (const auto name : patches::hashSymbolNames(*settings.seed, *settings.flags)) {
            received.hashSymbols.emplace_back(name);
        }
    } else {
        // A patch named by its ending alone (".bps") keeps that name whole.
        received.outputName = patchName.rfind('.') == 0 ? patchName + ".nes" : withSuffixForEnding(patchName, ".nes");
    }
    received.bytes = std::move(*applied.target);
    received.message = "The patch was applied: " + received.outputName + ".";

    // Positions 0 to 10 count as known, so the Random entry, 10, passes. A negative value or 11
    // leaves the patch unchecked.
    const bool colourKnown =
        settings.colour && *settings.colour >= 0 && *settings.colour < static_cast<int>(kColourNames.size());
    if (!named || !settings.repeatable() || !colourKnown) {
        received.verdict = ReceivedPatch::Verdict::unchecked;
        received.check = "The patch does not name the seed, flags, music and colour of this version (" BRIMVALE_VERSION
                         "), so it cannot be checked.";
        return received;
    }
    const FlagsCode code = codeFor(settings);
    BrimvaleGenerator generator;
    // The flags passed are the box's text after decoding. That is the code of the switches it
    // ticked, or the typed text itself when decoding changed no switch, as with "00".
    const auto again = generator.randomizeImage(std::vector<std::uint8_t>(image.begin(), image.end()), *settings.seed,
                                                code.flagsText(), code.options(*settings.colour));
    // A regeneration that fails counts as differs, just like one that gives other bytes.
    if (again && *again == received.bytes) {
        received.verdict = ReceivedPatch::Verdict::verified;
        received.check = "verified: this is " + seedAndFlags(settings);
    } else {
        received.verdict = ReceivedPatch::Verdict::differs;
        received.check =
            "This patch is not an unmodified output of this version (" BRIMVALE_VERSION "): " + seedAndFlags(settings) +
            " makes another game from this image.";
    }
    return received;
}

}  // namespace brimvale
