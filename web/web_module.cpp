// The browser's way into the generator: the same core, flags code and input
// checks as the window and the command line, compiled to WebAssembly, with a
// small JavaScript interface (see web/page.js for its use):
//
//   texts()                      the window's captions, tool tips and pages
//   new FlagsBox()               the flags box and the check boxes, kept in
//                                step exactly as the window keeps them
//   box.generate(image, fileName, seedText, colour)
//                                one generation with the box's switches
//   generate(image, fileName, seedText, flagsText, music, colour)
//                                one generation as a freshly opened page
//                                with that code typed into its flags box
//                                and the spoiler log box ticked
//   box.refuseFile(fileName, seedText, reason)
//                                the refusal of a file the page cannot read
//   largeFileReason(fileName, size)
//                                why a file is too large to be read, if it is
//   proposeSeed(secondsSince1970) the window's seed proposal
//
// A generation result is a plain object: ok, pathAccepted (the page keeps
// its settings from then on, as the window does), caption, message and
// reason (the window's message box); on success outputName and bytes, the
// six hashSymbols ({name, picture, side}), notes on the image, and the BPS
// patch with its patchName, and the spoiler log as text when its box is
// ticked (null otherwise).
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bps_patch.h"
#include "core/brimvale_generator.h"
#include "core/generation_error.h"
#include "core/image_file.h"
#include "core/image_identity.h"
#include "record/generation_record.h"
#include "record/spoiler_log.h"
#include "steps/patches/hash_symbols.h"
#include "ui/colour_list.h"
#include "ui/flags_code.h"
#include "ui/input_checks.h"
#include "ui/messages.h"
#include "ui/qt/seed_proposal.h"
#include "ui/window_texts.h"

namespace brimvale::web {

namespace {

using emscripten::val;

val text(std::string_view s) { return val(std::string(s)); }

val result(bool ok, std::string_view message, const std::string& reason = {}) {
    val r = val::object();
    r.set("ok", ok);
    r.set("pathAccepted", false);
    r.set("caption", text(messages::kCaption));
    r.set("message", text(message));
    r.set("reason", reason);
    r.set("outputName", std::string());
    r.set("bytes", val::null());
    r.set("hashSymbols", val::array());
    r.set("notes", val::array());
    r.set("patch", val::null());
    r.set("patchName", std::string());
    r.set("spoiler", val::null());
    return r;
}

val bytesOf(const std::vector<std::uint8_t>& bytes) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// The six hash symbols, top row first: each with its name and, for an image
// the known table names, its picture as 16 x 16 RGBA pixels drawn from the
// player's own image (null otherwise).
val hashSymbolsOf(const std::vector<std::uint8_t>& input, std::int64_t seed, const std::string& flags) {
    std::optional<std::array<patches::SymbolPicture, 6>> pictures;
    try {
        std::vector<std::uint8_t> image = input;
        completeHeader(image);
        pictures = patches::hashSymbolPictures(RomImage(std::move(image)), seed, flags);
    } catch (const GenerationError&) {
        pictures.reset();  // the names are enough
    }
    const auto names = patches::hashSymbolNames(seed, flags);
    val symbols = val::array();
    for (std::size_t i = 0; i < names.size(); ++i) {
        val symbol = val::object();
        symbol.set("name", text(names[i]));
        symbol.set("picture", pictures ? val::global("Uint8Array")
                                             .new_(emscripten::typed_memory_view((*pictures)[i].rgba.size(),
                                                                                 (*pictures)[i].rgba.data()))
                                       : val::null());
        symbol.set("side", patches::SymbolPicture::kSide);
        symbols.call<void>("push", symbol);
    }
    return symbols;
}

// What the player should know about the image: a header put in front, or an
// image that is not the known cartridge.
val notesOn(const ImageIdentity& identity) {
    val notes = val::array();
    if (identity.headerAdded) {
        notes.call<void>("push", headerAddedLine());
    }
    if (!identity.known()) {
        std::string line = unknownImageLine(identity.crc);
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        notes.call<void>("push", line + ".");
    }
    return notes;
}

// The checks before the image is read, in the window's order: the file name
// (fileName is the name of the player's file; the output is named after it),
// the flags text that goes into the output's name, then the seed. A refusal,
// or nothing with the seed's value.
std::optional<val> refuseNameOrSeed(const std::string& fileName, const std::string& flagsText,
                                    const std::string& seedText, std::int64_t& seed) {
    if (const PathProblem problem = checkInputPath(fileName); problem != PathProblem::none) {
        return result(false, pathMessage(problem));
    }
    if (!isUsableFlagsText(flagsText)) {
        return result(false, messages::kBadFlags);
    }
    const ParsedSeed parsed = parseSeed(seedText);
    if (!parsed.value) {
        val r = result(false, messages::kBadSeed,
                       parsed.problem == SeedProblem::tooLarge ? "The seed must not be larger than 9223372036854775807."
                                                               : std::string());
        r.set("pathAccepted", true);
        return r;
    }
    seed = *parsed.value;
    return std::nullopt;
}

// The generate command on an image in memory.
val runGeneration(const val& image, const std::string& fileName, const std::string& seedText, const FlagsCode& code,
                  int colour, bool writeSpoiler) {
    std::int64_t seed = 0;
    const std::string& flags = code.flagsText();
    if (auto refused = refuseNameOrSeed(fileName, flags, seedText, seed)) {
        return *refused;
    }
    const std::vector<std::uint8_t> input = emscripten::convertJSArrayToNumberVector<std::uint8_t>(image);
    BrimvaleGenerator generator;
    // Every generation gathers its record as the steps run, at no cost worth
    // a slower path; the spoiler is made from it only when it is wanted.
    GenerationRecord record;
    generator.setRecord(&record);
    auto output = generator.randomizeImage(input, seed, flags, code.options(colour));
    if (!output) {
        val r = result(false, messages::kUnexpectedError, generator.lastError());
        r.set("pathAccepted", true);
        return r;
    }
    const std::string outputName = outputPathFor(fileName, seed, flags);
    val r = result(true, messages::success(outputName));
    r.set("pathAccepted", true);
    r.set("outputName", outputName);
    r.set("bytes", bytesOf(*output));
    r.set("hashSymbols", hashSymbolsOf(input, seed, flags));
    r.set("notes", notesOn(generator.inputIdentity()));
    // The patch turns the player's file, as it was chosen, into the output.
    r.set("patch", bytesOf(makeBpsPatch(input, *output, bpsPatchMetadata(seed, flags))));
    r.set("patchName", outputName.substr(0, outputName.size() - 4) + ".bps");
    if (writeSpoiler) {
        r.set("spoiler", spoilerText(record));
    }
    return r;
}

// A file that the page could not read (or will not: see largeFileReason) is
// refused as the generation refuses an unreadable file, after the same
// checks of the name and the seed.
val refuseFile(const std::string& fileName, const std::string& flagsText, const std::string& seedText,
               const std::string& reason) {
    std::int64_t seed = 0;
    if (auto refused = refuseNameOrSeed(fileName, flagsText, seedText, seed)) {
        return *refused;
    }
    val r = result(false, messages::kUnexpectedError, reason);
    r.set("pathAccepted", true);
    return r;
}

// The check boxes by the names the window gives them; the music switch is
// the one outside the code.
class FlagsBox {
public:
    void setTicked(const std::string& name, bool ticked) {
        if (name == window::kMusicBox) {
            code_.setMusic(ticked);
            return;
        }
        if (name == window::kSpoilerBox) {
            spoiler_ = ticked;
            return;
        }
        for (const auto& info : kSwitches) {
            if (info.name == name) {
                code_.setTicked(info.id, ticked);
                return;
            }
        }
    }
    void setFlagsText(const std::string& t) { code_.setFlagsText(t); }
    void setFocused(bool focused) { code_.setFlagsBoxFocused(focused); }
    void tournament() { code_.useTournamentFlags(); }

    val state() const {
        val boxes = val::object();
        for (const auto& info : kSwitches) {
            val b = val::object();
            b.set("ticked", code_.ticked(info.id));
            b.set("enabled", code_.enabled(info.id));
            boxes.set(std::string(info.name), b);
        }
        val music = val::object();
        music.set("ticked", code_.music());
        music.set("enabled", true);
        boxes.set(std::string(window::kMusicBox), music);
        val spoiler = val::object();
        spoiler.set("ticked", spoiler_);
        spoiler.set("enabled", true);
        boxes.set(std::string(window::kSpoilerBox), spoiler);
        val s = val::object();
        s.set("flags", code_.flagsText());
        s.set("music", code_.music());
        s.set("spoiler", spoiler_);
        s.set("boxes", boxes);
        return s;
    }

    val generate(const val& image, const std::string& fileName, const std::string& seedText, int colour) const {
        return runGeneration(image, fileName, seedText, code_, colour, spoiler_);
    }
    val refuseFile(const std::string& fileName, const std::string& seedText, const std::string& reason) const {
        return web::refuseFile(fileName, code_.flagsText(), seedText, reason);
    }

private:
    FlagsCode code_;
    bool spoiler_ = false;  // the spoiler log box, outside the code as in the window
};

val generate(const val& image, const std::string& fileName, const std::string& seedText, const std::string& flagsText,
             bool music, int colour) {
    FlagsBox box;
    box.setTicked(std::string(window::kMusicBox), music);
    box.setTicked(std::string(window::kSpoilerBox), true);
    box.setFocused(true);
    box.setFlagsText(flagsText);
    box.setFocused(false);
    return box.generate(image, fileName, seedText, colour);
}

// Why a file of this size is refused before the page reads it; empty when
// it is not too large.
std::string largeFileReason(const std::string& fileName, double size) {
    return size > static_cast<double>(kLargestImageFile) ? tooLargeReason(fileName) : std::string();
}

std::string proposeSeedText(double secondsSince1970) {
    const double seconds = std::isfinite(secondsSince1970) ? std::floor(secondsSince1970) : 0.0;
    // Only the low 32 bits count; keep the value inside the 64-bit range.
    return std::to_string(proposeSeed(static_cast<std::int64_t>(std::fmod(seconds, 4294967296.0))));
}

val texts() {
    val t = val::object();
    t.set("title", text(window::kTitle));
    t.set("fileLabel", text(window::kFileLabel));
    t.set("seedLabel", text(window::kSeedLabel));
    t.set("colourLabel", text(window::kColourLabel));
    t.set("flagsLabel", text(window::kFlagsLabel));
    t.set("selectRomButton", text(window::kSelectRomButton));
    t.set("newSeedButton", text(window::kNewSeedButton));
    t.set("generateButton", text(window::kGenerateButton));
    t.set("tournamentButton", text(window::kTournamentButton));
    t.set("colourToolTip", text(window::kColourToolTip));
    t.set("tournamentToolTip", text(window::kTournamentToolTip));
    t.set("caption", text(messages::kCaption));
    t.set("unexpectedError", text(messages::kUnexpectedError));
    val colours = val::array();
    for (const auto name : kColourNames) {
        colours.call<void>("push", text(name));
    }
    t.set("colours", colours);
    val pages = val::array();
    for (std::size_t p = 0; p < window::kPages.size(); ++p) {
        val page = val::object();
        page.set("name", text(window::kPages[p].name));
        page.set("title", text(window::kPages[p].title));
        // The boxes of the page in reading order: the left column top to
        // bottom, then the right one.
        std::vector<const window::BoxPlace*> places;
        for (const auto& box : window::kBoxPlaces) {
            if (box.page == static_cast<int>(p)) {
                places.push_back(&box);
            }
        }
        std::sort(places.begin(), places.end(), [](const window::BoxPlace* a, const window::BoxPlace* b) {
            return a->x != b->x ? a->x < b->x : a->y < b->y;
        });
        val boxes = val::array();
        for (const window::BoxPlace* place : places) {
            val b = val::object();
            b.set("name", text(window::boxName(*place)));
            b.set("caption", text(window::boxCaption(*place)));
            b.set("toolTip", text(place->toolTip));
            b.set("column", place->x >= window::kSecondColumnX ? 1 : 0);
            boxes.call<void>("push", b);
        }
        if (p == static_cast<std::size_t>(window::kSpoilerPage)) {
            // Outside the flags code, below the music box, as in the window.
            val b = val::object();
            b.set("name", text(window::kSpoilerBox));
            b.set("caption", text(window::kSpoilerCaption));
            b.set("toolTip", text(window::kSpoilerToolTip));
            b.set("column", 0);
            boxes.call<void>("push", b);
        }
        page.set("boxes", boxes);
        pages.call<void>("push", page);
    }
    t.set("pages", pages);
    t.set("largestImageFile", static_cast<double>(kLargestImageFile));
    t.set("badFlags", text(messages::kBadFlags));
    t.set("version", text(BRIMVALE_VERSION));
    return t;
}

}  // namespace

EMSCRIPTEN_BINDINGS(brimvale) {
    emscripten::class_<FlagsBox>("FlagsBox")
        .constructor<>()
        .function("setTicked", &FlagsBox::setTicked)
        .function("setFlagsText", &FlagsBox::setFlagsText)
        .function("setFocused", &FlagsBox::setFocused)
        .function("tournament", &FlagsBox::tournament)
        .function("state", &FlagsBox::state)
        .function("generate", &FlagsBox::generate)
        .function("refuseFile", &FlagsBox::refuseFile);
    emscripten::function("generate", &generate);
    emscripten::function("largeFileReason", &largeFileReason);
    emscripten::function("proposeSeed", &proposeSeedText);
    emscripten::function("texts", &texts);
}

}  // namespace brimvale::web
