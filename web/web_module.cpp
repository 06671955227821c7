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
//   readAsNote(typed, shown)     the note on a typed code read as another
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
//   box.makeRace(image, fileName, colour, randomBytes)
//                                a sealed race game with the box's switches,
//                                its key from the 22 random bytes the page drew
//   box.openRace(image, fileName, keyText, race, raceName, colour)
//                                a race patch or raced image opened with its key
//   todaysGame(date)             today's game of a "YYYY-MM-DD" UTC date:
//                                {seed, flags, music, colour}, or null
//
// A generation result is a plain object: ok, pathAccepted (the page keeps
// its settings from then on, as the window does), caption, message and
// reason (the window's message box); on success outputName, seed and flags
// (as the output's name gives them) and bytes, the
// six hashSymbols ({name, picture, side}), notes on the image, and the BPS
// patch with its patchName, and the spoiler log as text when its box is
// ticked (null otherwise), as text and as JSON (spoilerJson), with the world
// maps (spoilerMaps: per world its number, screens, whyPlain when drawn as a
// plain grid, svg, its legend ({symbol, text}: a small SVG and what it means)
// and the levels, pipes, objects and notes beside it) and
// the HTML spoiler to download (spoilerHtml).
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "steps/patches/hash_symbols.h"
#include "workflow/colour_list.h"
#include "workflow/flags_code.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"
#include "workflow/seed_proposal.h"
#include "workflow/settings_file.h"
#include "workflow/share_link.h"
#include "workflow/window_texts.h"
#include "workflow/door.h"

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
    for (const workflow::SpoilerFile& file : workflow::kSpoilerFiles) {
        r.set(std::string(file.key), val::null());  // set when the spoiler box is ticked
    }
    r.set("spoilerMaps", val::null());
    return r;
}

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

// The six hash symbols, top row first: each with its name and, for an image
// the known table names, its picture as 16 x 16 RGBA pixels drawn from the
// player's own image (null otherwise). The generation drew the pictures
// already; drawing them again would cost a copy and a checksum of the image.
val hashSymbolsOf(const std::optional<std::array<patches::SymbolPicture, 6>>& pictures, std::int64_t seed,
                  const std::string& flags) {
    const auto names = patches::hashSymbolNames(seed, flags);
    val symbols = val::array();
    for (std::size_t i = 0; i < names.size(); ++i) {
        val symbol = val::object();
        symbol.set("name", text(names[i]));
        symbol.set("picture", pictures ? bytesOf((*pictures)[i].rgba) : val::null());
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
        std::string line = unknownImageLine(identity.fileCrc);
        line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        notes.call<void>("push", line + ".");
    }
    return notes;
}

val refusal(const workflow::Refusal& refused) {
    val r = result(false, refused.message, refused.reason);
    r.set("pathAccepted", refused.pathAccepted);
    return r;
}

// The spoiler's maps: each world's SVG with the lists beside it, for the page
// to show one world at a time, and how long drawing the eight took.
void setSpoilerMaps(val& r, const workflow::GenerateOutcome& outcome) {
    const auto pairs = [](const std::vector<std::pair<std::string, std::string>>& items) {
        val out = val::array();
        for (const auto& [first, second] : items) out.call<void>("push", val::array(std::vector{first, second}));
        return out;
    };
    val worlds = val::array();
    for (const workflow::WorldMapView& map : outcome.maps) {
        val world = val::object();
        world.set("world", map.world);
        world.set("screens", map.screens);
        world.set("whyPlain", map.whyPlain);
        world.set("svg", map.svg);
        world.set("levels", pairs(map.levels));
        world.set("pipes", pairs(map.pipes));
        world.set("objects", val::array(map.objects));
        world.set("notes", val::array(map.notes));
        val legend = val::array();
        for (const auto& [symbol, meaning] : map.legend) {
            val line = val::object();
            line.set("symbol", symbol);
            line.set("text", meaning);
            legend.call<void>("push", line);
        }
        world.set("legend", legend);
        worlds.call<void>("push", world);
    }
    r.set("spoilerMapsMs", outcome.mapsMs);
    r.set("spoilerMaps", worlds);
}

// How long the eight maps of an image take to draw as the spoiler draws them
// (their screens and SVG), the image taken as a known cartridge so that a
// synthetic image with map graphics gives the figure of drawn maps.
double mapDrawingMs(const val& image) { return workflow::mapDrawingMs(bytesFrom(image)); }

// The page's view of the door's outcome.
val resultOf(const workflow::GenerateOutcome& outcome) {
    if (!outcome.ok) {
        return refusal(*outcome.refusal);
    }
    val r = result(true, outcome.headline);
    r.set("pathAccepted", true);
    r.set("outputName", outcome.outputPath);
    r.set("seed", std::to_string(outcome.seed));
    r.set("flags", outcome.flags);
    r.set("bytes", bytesOf(outcome.output));
    r.set("hashSymbols", hashSymbolsOf(outcome.hashPictures, outcome.seed, outcome.flags));
    r.set("notes", notesOn(outcome.identity));
    r.set("patch", bytesOf(outcome.patch));
    r.set("patchName", outcome.patchName);
    r.set("noOptionNote", outcome.noOptionNote);
    for (const workflow::SpoilerText& file : outcome.spoiler) {
        r.set(std::string(file.key), file.text);
    }
    if (!outcome.spoiler.empty()) {
        setSpoilerMaps(r, outcome);
    }
    return r;
}

// A generation of an image the page read (or could not read: unreadable
// says why).
workflow::GenerateRequest requestOf(const val& image, const std::string& fileName, const std::string& seedText,
                                    const std::string& flagsText, std::string unreadable = {}) {
    workflow::GenerateRequest request;
    request.image = workflow::ImageBytes{fileName, image.isNull() ? std::vector<std::uint8_t>() : bytesFrom(image),
                                         std::move(unreadable)};
    request.settings.seed = seedText;
    request.settings.flags = flagsText;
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
            if (row.box == name) {
                code_.setTicked(row.id, ticked);
                return;
            }
        }
    }
    void setFlagsText(const std::string& t) { code_.setFlagsText(t); }
    void setFocused(bool focused) { code_.setFlagsBoxFocused(focused); }
    void tournament() { code_.useTournamentFlags(); }

    val state() const {
        val boxes = val::object();
        for (const OptionSwitch& row : kOptionSwitches) {
            val b = val::object();
            b.set("ticked", code_.ticked(row.id));
            b.set("enabled", code_.enabled(row.id));
            boxes.set(std::string(row.box), b);
        }
        val spoiler = val::object();
        spoiler.set("ticked", spoiler_);
        spoiler.set("enabled", true);
        boxes.set(std::string(window::kSpoilerBox), spoiler);
        val s = val::object();
        s.set("flags", code_.flagsText());
        s.set("noOptionNote", noOptionNote(code_));
        s.set("music", code_.music());
        s.set("spoiler", spoiler_);
        s.set("boxes", boxes);
        return s;
    }

    val generate(const val& image, const std::string& fileName, const std::string& seedText, int colour) const {
        workflow::GenerateRequest request = requestOf(image, fileName, seedText, code_.flagsText());
        request.switches = code_.switches();
        request.settings.music = code_.music();
        request.settings.colour = colour;
        request.spoiler = spoiler_;
        return resultOf(workflow::generate(request));
    }
    val refuseFile(const std::string& fileName, const std::string& seedText, const std::string& reason) const {
        return resultOf(workflow::generate(requestOf(val::null(), fileName, seedText, code_.flagsText(), reason)));
    }

    val makeRace(const val& image, const std::string& fileName, int colour, const val& random) const {
        workflow::MakeRaceRequest request{workflow::ImageBytes{fileName, bytesFrom(image), {}},
                                          {{}, code_.flagsText(), code_.music(), colour}};
        request.switches = code_.switches();
        request.random = bytesFrom(random);
        const workflow::MakeRaceOutcome made = workflow::makeRace(request);
        if (!made.ok) return refusal(*made.refusal);
        val r = result(true, made.message);
        r.set("key", made.key);
        r.set("card", made.card);
        r.set("name", made.name);
        r.set("commitment", made.commitment);
        r.set("patchName", made.patchName);
        r.set("cardName", made.cardName);
        r.set("keyName", made.keyName);
        r.set("patch", bytesOf(made.patch));
        return r;
    }
    val openRace(const val& image, const std::string& fileName, const std::string& key, const val& race,
                 const std::string& raceName, int colour) const {
        workflow::OpenRaceRequest request{workflow::ImageBytes{fileName, bytesFrom(image), {}}, key, {},
                                          workflow::PatchBytes{raceName, bytesFrom(race)},
                                          {{}, code_.flagsText(), code_.music(), colour}};
        request.switches = code_.switches();
        const workflow::OpenRaceOutcome opened = workflow::openRace(request);
        if (opened.refusal) return refusal(*opened.refusal);
        val r = resultOf(opened.game);
        r.set("lines", val::array(opened.lines));
        r.set("music", opened.settings.music);
        r.set("colour", opened.settings.colour);
        return r;
    }

private:
    FlagsCode code_;
    bool spoiler_ = false;  // the spoiler log box, outside the code as in the window
};

val generate(const val& image, const std::string& fileName, const std::string& seedText, const std::string& flagsText,
             bool music, int colour) {
    workflow::GenerateRequest request = requestOf(image, fileName, seedText, flagsText);
    request.settings.music = music;
    request.settings.colour = colour;
    request.spoiler = true;
    return resultOf(workflow::generate(request));
}

std::string proposeSeedText(double secondsSince1970, const std::string& shownSeed) {
    const double seconds = std::isfinite(secondsSince1970) ? std::floor(secondsSince1970) : 0.0;
    // Only the low 32 bits count; keep the value inside the 64-bit range.
    return std::to_string(
        proposeSeed(static_cast<std::int64_t>(std::fmod(seconds, 4294967296.0)), parseSeed(shownSeed).value));
}

// {link, problem}: the link of the settings shown, with the seed as its
// number; or no link (empty) and why.
val shareLinkOf(const std::string& address, const std::string& seed, const std::string& flags, bool music, int colour) {
    val r = val::object();
    const GameSettings settings{seed, flags, music, colour};
    const std::string problem = shareLinkProblem(settings);
    r.set("problem", problem);
    r.set("link", problem.empty() ? shareLink(address, settings) : std::string());
    return r;
}

// What the page's storage kept, {flags, music, spoiler, colour} (colour -1
// when none was kept), or null; and the text that keeps it.
val storedSettingsOf(const std::string& text) {
    const std::optional<SettingsFile> read = readPageStorage(text);
    if (!read) return val::null();
    val r = val::object();
    r.set("flags", read->game.flags);
    r.set("music", read->game.music);
    r.set("spoiler", read->spoiler);
    r.set("colour", read->game.colour);
    return r;
}

std::string settingsToStore(const std::string& flags, bool music, bool spoiler, int colour) {
    return pageStorageText({{}, flags, music, colour}, spoiler);
}

val readFlagsTextOf(const std::string& text) {
    const FlagsReading reading = readFlagsText(text);
    val r = val::object();
    r.set("code", reading.code);
    r.set("canonical", reading.canonical);
    r.set("intended", reading.intended);
    return r;
}

// A game's settings as the page fills its form from them: {seed, flags,
// music, colour}, each null where the link or patch did not name it.
val settingsOf(const GameSettings& settings, const NamedParts& named) {
    val r = val::object();
    r.set("seed", named.seed ? val(settings.seed) : val::null());
    r.set("flags", named.flags ? val(settings.flags) : val::null());
    r.set("music", named.music ? val(settings.music) : val::null());
    r.set("colour", named.colour ? val(settings.colour) : val::null());
    return r;
}

val readShareQueryOf(const std::string& query) {
    const LinkReading read = readShareQuery(query);
    val r = settingsOf(read.settings, read.named);
    r.set("generator", read.generator ? val(*read.generator) : val::null());
    r.set("seedNote", read.seedNote);
    r.set("flagsNote", read.flagsNote);
    r.set("intendedFlags", read.intendedFlags);
    val notes = val::array();
    for (const std::string& note : read.notes) {
        notes.call<void>("push", note);
    }
    r.set("notes", notes);
    return r;
}

// A received patch on the player's image: ok, verdict ("refused",
// "unchecked", "verified", "differs"), message, check, outputName, bytes,
// seed, flags, music and colour (null when the metadata does not name them) and
// hashSymbols (names only).
val applyPatch(const val& image, const std::string& imageName, const val& patch, const std::string& patchName) {
    const workflow::ApplyPatchOutcome applied = workflow::applyPatch(
        {workflow::ImageBytes{imageName, bytesFrom(image), {}}, workflow::PatchBytes{patchName, bytesFrom(patch)}});
    const ReceivedPatch& received = applied.received;
    constexpr std::array<const char*, 5> kVerdicts{"refused", "unchecked", "verified", "differs", "sealed"};
    val r = val::object();
    r.set("ok", received.verdict != ReceivedPatch::Verdict::refused);
    r.set("verdict", std::string(kVerdicts[static_cast<std::size_t>(received.verdict)]));
    r.set("message", received.message);
    r.set("check", received.check);
    r.set("outputName", received.outputName);
    r.set("bytes", received.verdict == ReceivedPatch::Verdict::refused ? val::null() : bytesOf(received.bytes));
    const val settings = settingsOf(received.metadata.settings, received.metadata.named);
    for (const char* part : {"seed", "flags", "music", "colour"}) r.set(part, settings[part]);
    val symbols = val::array();
    for (const std::string& name : received.hashSymbols) {
        symbols.call<void>("push", name);
    }
    r.set("hashSymbols", symbols);
    return r;
}

val todaysGameOf(const std::string& date) {
    const auto today = workflow::todaysGame(date);
    return today ? settingsOf(*today, {true, true, true, true}) : val::null();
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
        std::vector<const OptionSwitch*> rows;
        for (const OptionSwitch& row : kOptionSwitches) {
            if (row.place.page == static_cast<int>(p)) {
                rows.push_back(&row);
            }
        }
        std::sort(rows.begin(), rows.end(), [](const OptionSwitch* a, const OptionSwitch* b) {
            return a->place.x != b->place.x ? a->place.x < b->place.x : a->place.y < b->place.y;
        });
        val boxes = val::array();
        for (const OptionSwitch* row : rows) {
            val b = val::object();
            b.set("name", text(row->box));
            b.set("caption", text(row->caption));
            b.set("toolTip", text(row->toolTip));
            b.set("column", row->place.x >= window::kSecondColumnX ? 1 : 0);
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
    // The presets the window offers beside "Tournament", with their codes.
    val presets = val::array();
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        val preset = val::object();
        preset.set("name", text(kPresets[i].name));
        preset.set("description", text(kPresets[i].description));
        preset.set("flags", text(kPresetCodes[i].view()));
        presets.call<void>("push", preset);
    }
    t.set("presets", presets);
    t.set("presetsPlaceholder", text(window::kPresetsPlaceholder));
    t.set("presetsToolTip", text(window::kPresetsToolTip));
    t.set("largestImageFile", static_cast<double>(kLargestImageFile));
    t.set("badFlags", text(messages::kBadFlags));
    t.set("version", text(BRIMVALE_VERSION));
    t.set("pageAddress", text(pageAddress()));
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
        .function("refuseFile", &FlagsBox::refuseFile)
        .function("makeRace", &FlagsBox::makeRace)
        .function("openRace", &FlagsBox::openRace);
    emscripten::function("todaysGame", &todaysGameOf);
    emscripten::function("generate", &generate);
    emscripten::function("largeFileReason", &workflow::largeFileReason);
    emscripten::function("proposeSeed", &proposeSeedText);
    emscripten::function("shareLink", &shareLinkOf);
    emscripten::function("readShareQuery", &readShareQueryOf);
    emscripten::function("readAsNote", &readAsNote);
    emscripten::function("storedSettings", &storedSettingsOf);
    emscripten::function("settingsToStore", &settingsToStore);
    emscripten::function("readFlagsText", &readFlagsTextOf);
    emscripten::function("applyPatch", &applyPatch);
    emscripten::function("mapDrawingMs", &mapDrawingMs);
    emscripten::function("texts", &texts);
}

}  // namespace brimvale::web
