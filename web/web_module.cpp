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
//   proposeSeed(secondsSince1970, shownSeedText)
//                                the window's seed proposal, never the seed shown
//   shareLink(pageAddress, seedText, flagsText, music, colour)
//                                {link, problem}: the link that opens the page
//                                with these settings, or why there is none
//   readShareQuery(query)        what a link asks for: {seed, flags, music,
//                                colour} (each null when not given or not
//                                usable; flags the code they read as), the
//                                generator version it names (or null),
//                                seedNote, flagsNote with intendedFlags, and
//                                notes on the other values left out, on keys
//                                given twice or in another case, and on the
//                                link's version and hash
//   flagsAdvice(typed, shown)    {note, intended}: the note on a typed code
//                                read as another, and the code most likely
//                                meant when it is not the one shown
//   storedSettings(text)         what the page's storage kept: {flags, music,
//                                spoiler, colour (-1: none)}, or null
//   settingsToStore(flags, music, spoiler, colour)
//                                the text the page's storage keeps
//   readFlagsText(text)          {code, canonical, intended}: the code a text
//                                reads as, whether it is exactly that code,
//                                and the code most likely meant
//   mapDrawingMs(image)          how long the spoiler takes to draw the image's
//                                eight maps, as if it were the known cartridge
//   applyPatch(image, imageName, patch, patchName)
//                                a received BPS patch applied to the player's
//                                image and checked against a generation
//   raceKeyDrawn(randomBytes)    a new key's 22 characters from the 22 random
//                                bytes the page drew
//   raceKeyText(drawn, digest)   the key's text from them and their SHA-256
//   raceDigestTexts(keyText)     the texts whose SHA-256 digests a key needs,
//                                in order ([] when the text is no key)
//   box.makeRace(image, fileName, colour, keyText, digests)
//                                a sealed race game with the box's switches
//   box.openRace(image, fileName, keyText, digests, race, raceName, colour)
//                                a race patch or raced image opened with its key
//   todaysText(date)             the text whose SHA-256 gives the seed of a
//                                "YYYY-MM-DD" UTC date, or null
//   todaysGame(date, digest)     today's game of that date with that digest:
//                                {seed, flags, music, colour}, or null
//
// The page computes every SHA-256 with the browser's crypto (digests: an
// array of Uint8Array, in the order raceDigestTexts names their texts); the
// module computes none.
//
// A generation result is a plain object: ok, pathAccepted (the page keeps
// its settings from then on, as the window does), caption, message and
// reason (the window's message box); on success outputName, seed and flags
// (as the output's name gives them) and bytes, the
// six hashSymbols ({name, picture, side}), fewestLevels (Worlds 1 to 8:
// the fewest levels each needs, null where no way was found) with
// fewestLevelsLine (the line beside the hash), notes on the image, and the BPS
// patch with its patchName, and the spoiler log as text when its box is
// ticked (null otherwise), as text and as JSON (spoilerJson), with the world
// maps (spoilerMaps: per world its number, screens, whyPlain when drawn as a
// plain grid, frameLabel, svg and the lists beside it, each {heading, kind,
// lines}, as the HTML spoiler lays them out) and the HTML spoiler to
// download (spoilerHtml). Each is composed beside the door
// (workflow/page_views.h); the module adds the bytes.
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workflow/door.h"
#include "workflow/flags_code.h"
#include "workflow/input_checks.h"
#include "workflow/page_views.h"
#include "workflow/seed_proposal.h"
#include "workflow/settings_file.h"
#include "workflow/window_texts.h"

namespace brimvale::web {

namespace {

using emscripten::val;

// A view the door composed, as the object page.js reads.
val parsed(const std::string& json) { return val::global("JSON").call<val>("parse", json); }

// A copy in JavaScript's memory: the view into the module's memory would
// change under the page with the next allocation.
val bytesOf(std::span<const std::uint8_t> bytes) {
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), bytes.data()));
}

// The bytes of a Uint8Array (or any array of bytes), copied in one go: the
// element by element conversion costs more than the whole generation.
std::vector<std::uint8_t> bytesFrom(const val& array) {
    std::vector<std::uint8_t> bytes(array["length"].as<std::size_t>());
    if (array.instanceof (val::global("Uint8Array"))) {
        val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<void>("set", array);
        return bytes;
    }
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

// A SHA-256 digest the page computed; nothing when it is not one.
std::optional<Sha256Digest> digestFrom(const val& bytes) {
    if (bytes.isNull() || bytes.isUndefined()) return std::nullopt;
    const std::vector<std::uint8_t> read = bytesFrom(bytes);
    Sha256Digest digest{};
    if (read.size() != digest.size()) return std::nullopt;
    std::copy(read.begin(), read.end(), digest.begin());
    return digest;
}

// The digests of a key's texts, in raceDigestTexts's order; nothing when one
// is missing (the door then refuses the key).
std::optional<RaceKeyDigests> keyDigestsFrom(const val& digests) {
    if (!digests.isArray() || digests["length"].as<std::size_t>() != 3) return std::nullopt;
    const auto drawn = digestFrom(digests[0]), text = digestFrom(digests[1]), seed = digestFrom(digests[2]);
    if (!drawn || !text || !seed) return std::nullopt;
    return RaceKeyDigests{*drawn, *text, *seed};
}

// The door's outcome with its bytes: the output, the patch and, for an image
// the known table names, each hash symbol's picture as 16 x 16 RGBA pixels
// drawn from the player's own image (null otherwise).
val resultOf(const workflow::GenerateOutcome& outcome) {
    val r = parsed(workflow::generationView(outcome));
    r.set("bytes", outcome.ok ? bytesOf(outcome.output) : val::null());
    r.set("patch", outcome.ok ? bytesOf(outcome.patch) : val::null());
    const val symbols = r["hashSymbols"];
    for (std::size_t i = 0; i < symbols["length"].as<std::size_t>(); ++i) {
        symbols[i].set("picture", outcome.hashPictures ? bytesOf((*outcome.hashPictures)[i].rgba) : val::null());
    }
    return r;
}

// A generation of an image the page read (or could not read: unreadable
// says why).
workflow::GenerateRequest requestOf(const val& image, const std::string& fileName, GameSettings settings,
                                    std::string unreadable = {}) {
    workflow::GenerateRequest request;
    request.image = workflow::ImageBytes{fileName, image.isNull() ? std::vector<std::uint8_t>() : bytesFrom(image),
                                         std::move(unreadable)};
    request.settings = std::move(settings);
    request.patch = true;
    return request;
}

// The check boxes by the names the window gives them; the music switch is
// the one outside the code.
class FlagsBox {
public:
    void setTicked(const std::string& name, bool ticked) {
        if (name == window::kSpoilerBox) {
            spoiler_ = ticked;
            return;
        }
        for (const OptionSwitch& row : kOptionSwitches) {
            if (row.box == name) code_.setTicked(row.id, ticked);
        }
    }
    void setFlagsText(const std::string& t) { code_.setFlagsText(t); }
    void setFocused(bool focused) { code_.setFlagsBoxFocused(focused); }
    void tournament() { code_.useTournamentFlags(); }
    val state() const { return parsed(workflow::flagsBoxView(code_, spoiler_)); }

    val generate(const val& image, const std::string& fileName, const std::string& seedText, int colour) const {
        workflow::GenerateRequest request =
            requestOf(image, fileName, {seedText, code_.flagsText(), code_.music(), colour});
        request.switches = code_.switches();
        request.spoiler = spoiler_;
        return resultOf(workflow::generate(request));
    }
    val refuseFile(const std::string& fileName, const std::string& seedText, const std::string& reason) const {
        return resultOf(workflow::generate(requestOf(val::null(), fileName, {seedText, code_.flagsText()}, reason)));
    }

    val makeRace(const val& image, const std::string& fileName, int colour, const std::string& key,
                 const val& digests) const {
        workflow::MakeRaceRequest request{workflow::ImageBytes{fileName, bytesFrom(image), {}},
                                          {{}, code_.flagsText(), code_.music(), colour}};
        request.switches = code_.switches();
        request.key = key;
        request.digests = keyDigestsFrom(digests);
        const workflow::MakeRaceOutcome made = workflow::makeRace(request);
        val r = parsed(workflow::madeRaceView(made));
        r.set("patch", made.ok ? bytesOf(made.patch) : val::null());
        return r;
    }
    val openRace(const val& image, const std::string& fileName, const std::string& key, const val& digests,
                 const val& race, const std::string& raceName, int colour) const {
        workflow::OpenRaceRequest request{workflow::ImageBytes{fileName, bytesFrom(image), {}}, key, {},
                                          workflow::PatchBytes{raceName, bytesFrom(race)},
                                          {{}, code_.flagsText(), code_.music(), colour}};
        request.switches = code_.switches();
        request.digests = keyDigestsFrom(digests);
        const workflow::OpenRaceOutcome opened = workflow::openRace(request);
        if (opened.refusal) return parsed(workflow::openedRaceView(opened));
        val r = resultOf(opened.game);
        val view = parsed(workflow::openedRaceView(opened));
        for (const char* part : {"lines", "music", "colour"}) r.set(part, view[part]);
        return r;
    }

private:
    FlagsCode code_;
    bool spoiler_ = false;  // the spoiler log box, outside the code as in the window
};

val generate(const val& image, const std::string& fileName, const std::string& seedText, const std::string& flagsText,
             bool music, int colour) {
    workflow::GenerateRequest request = requestOf(image, fileName, {seedText, flagsText, music, colour});
    request.spoiler = true;
    return resultOf(workflow::generate(request));
}

std::string proposeSeedText(double secondsSince1970, const std::string& shownSeed) {
    const double seconds = std::isfinite(secondsSince1970) ? std::floor(secondsSince1970) : 0.0;
    // Only the low 32 bits count; keep the value inside the 64-bit range.
    return std::to_string(
        proposeSeed(static_cast<std::int64_t>(std::fmod(seconds, 4294967296.0)), parseSeed(shownSeed).value));
}

val shareLinkOf(const std::string& address, const std::string& seed, const std::string& flags, bool music, int colour) {
    return parsed(workflow::shareLinkView(address, {seed, flags, music, colour}));
}
val storedSettingsOf(const std::string& text) { return parsed(workflow::storedSettingsView(text)); }
std::string settingsToStore(const std::string& flags, bool music, bool spoiler, int colour) {
    return pageStorageText({{}, flags, music, colour}, spoiler);
}
val readFlagsTextOf(const std::string& text) { return parsed(workflow::flagsReadingView(text)); }
val flagsAdviceOf(const std::string& typed, const std::string& shown) {
    return parsed(workflow::flagsAdviceView(typed, shown));
}
val readShareQueryOf(const std::string& query) { return parsed(workflow::linkView(query)); }

val applyPatch(const val& image, const std::string& imageName, const val& patch, const std::string& patchName) {
    const workflow::ApplyPatchOutcome applied = workflow::applyPatch(
        {workflow::ImageBytes{imageName, bytesFrom(image), {}}, workflow::PatchBytes{patchName, bytesFrom(patch)}});
    val r = parsed(workflow::receivedPatchView(applied));
    r.set("bytes", applied.received.applied() ? bytesOf(applied.received.bytes) : val::null());
    return r;
}

std::string raceKeyDrawnOf(const val& random) { return workflow::raceKeyDrawnText(bytesFrom(random)); }
std::string raceKeyTextOf(const std::string& drawn, const val& digest) {
    return workflow::raceKeyTextOf(drawn, digestFrom(digest));
}
val raceDigestTextsOf(const std::string& key) { return parsed(workflow::raceDigestTextsView(key)); }
val todaysTextOf(const std::string& date) { return parsed(workflow::todaysTextView(date)); }
val todaysGameOf(const std::string& date, const val& digest) {
    return parsed(workflow::todaysGameView(date, digestFrom(digest)));
}

double mapDrawingMs(const val& image) { return workflow::mapDrawingMs(bytesFrom(image)); }
val texts() { return parsed(workflow::pageTextsView()); }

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
        .function("refuseFile", &FlagsBox::refuseFile)
        .function("makeRace", &FlagsBox::makeRace)
        .function("openRace", &FlagsBox::openRace);
    emscripten::function("raceKeyDrawn", &raceKeyDrawnOf);
    emscripten::function("raceKeyText", &raceKeyTextOf);
    emscripten::function("raceDigestTexts", &raceDigestTextsOf);
    emscripten::function("todaysText", &todaysTextOf);
    emscripten::function("todaysGame", &todaysGameOf);
    emscripten::function("generate", &generate);
    emscripten::function("largeFileReason", &workflow::largeFileReason);
    emscripten::function("proposeSeed", &proposeSeedText);
    emscripten::function("shareLink", &shareLinkOf);
    emscripten::function("readShareQuery", &readShareQueryOf);
    emscripten::function("flagsAdvice", &flagsAdviceOf);
    emscripten::function("storedSettings", &storedSettingsOf);
    emscripten::function("settingsToStore", &settingsToStore);
    emscripten::function("readFlagsText", &readFlagsTextOf);
    emscripten::function("applyPatch", &applyPatch);
    emscripten::function("mapDrawingMs", &mapDrawingMs);
    emscripten::function("texts", &texts);
}

}  // namespace brimvale::web
