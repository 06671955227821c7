/*
 * Builds each JSON text the browser page reads, one function per request, from the door's outcomes
 * and the window's fixed texts. Every view goes through textOf, so invalid UTF-8 is replaced
 * rather than making dump throw. Generation, race-making and refusals all start from emptyResult,
 * which sets every key a result may carry; success views then overwrite those keys, so the page
 * finds the same keys whether or not a game was made. Views of data that may be absent return the
 * bare text "null".
 */
#include "workflow/page_views.h"

#include <algorithm>
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/image_file.h"
#include "workflow/colour_list.h"
#include "workflow/flags_notes.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"
#include "workflow/settings_file.h"
#include "workflow/share_link.h"
#include "workflow/window_texts.h"

namespace brimvale::workflow {

namespace {

using nlohmann::json;

// Every view is sent as text the page parses; a byte that is not UTF-8 (a
// file name, a typed text) is replaced rather than refused.
std::string textOf(const json& view) { return view.dump(-1, ' ', false, json::error_handler_t::replace); }

// A generation that made nothing: the window's message box, and no game.
json emptyResult(bool ok, std::string_view message, std::string_view reason) {
    // Every key a generation's view can carry is set here to an empty or null value, so a refusal
    // has the same shape as a success.
    json r{{"ok", ok},
           {"pathAccepted", false},
           {"caption", messages::kCaption},
           {"message", message},
           {"reason", reason},
           {"outputName", ""},
           {"hashSymbols", json::array()},
           {"notes", json::array()},
           {"patchName", ""},
           {"spoilerMaps", nullptr}};
    // Each spoiler file's key exists from the start as null, and generationView overwrites only
    // those the outcome carries.
    for (const SpoilerFile& file : kSpoilerFiles) {
        r[std::string(file.key)] = nullptr;  // set when the spoiler box is ticked
    }
    return r;
}

// Each world's SVG with the panel around it, for the page to show one world
// at a time: the lists in their order, each line a pair whose first part
// the list's kind says how to show.
json mapsOf(const std::vector<WorldMapView>& maps) {
    // The kind's numeric value picks its name, so 0 gives "legend" and 3 gives "plain". This
    // array's order has to follow that numbering, and a kind past 3 would read past its end.
    constexpr std::array<const char*, 4> kKinds{"legend", "level", "pipe", "plain"};
    json worlds = json::array();
    for (const WorldMapView& map : maps) {
        json lists = json::array();
        for (const maps::PanelList& list : map.panel.lists) {
            json lines = json::array();
            // Each line pair becomes a two-element JSON array [first, second].
            for (const auto& [first, second] : list.lines) lines.push_back({first, second});
            lists.push_back(
                {{"heading", list.heading}, {"kind", kKinds[static_cast<std::size_t>(list.kind)]}, {"lines", lines}});
        }
        worlds.push_back({{"world", map.world},
                          {"screens", map.screens},
                          {"whyPlain", map.panel.whyPlain},
                          {"frameLabel", map.panel.frameLabel},
                          {"svg", map.svg},
                          {"lists", lists}});
    }
    return worlds;
}

// A game's settings as the page fills its form from them, each null where
// the link or patch did not name it.
json settingsOf(const GameSettings& settings, const NamedParts& named) {
    // A part the link or patch did not name is null, even though settings holds some value for it.
    return {{"seed", named.seed ? json(settings.seed) : json(nullptr)},
            {"flags", named.flags ? json(settings.flags) : json(nullptr)},
            {"music", named.music ? json(settings.music) : json(nullptr)},
            {"colour", named.colour ? json(settings.colour) : json(nullptr)}};
}

// The boxes of one page of switches in reading order: the left column top
// to bottom, then the right one; the spoiler box below the music box.
json boxesOf(std::size_t page) {
    // Only switches placed on this page are kept, as pointers into kOptionSwitches.
    std::vector<const OptionSwitch*> rows;
    for (const OptionSwitch& row : kOptionSwitches) {
        if (row.place.page == static_cast<int>(page)) rows.push_back(&row);
    }
    // Rows are sorted by x, then by y, so the left column comes first and each column runs top to
    // bottom. For example, places (10,30), (200,10) and (10,5) sort as (10,5), (10,30), (200,10).
    std::sort(rows.begin(), rows.end(), [](const OptionSwitch* a, const OptionSwitch* b) {
        return a->place.x != b->place.x ? a->place.x < b->place.x : a->place.y < b->place.y;
    });
    json boxes = json::array();
    for (const OptionSwitch* row : rows) {
        boxes.push_back({{"name", row->box},
                         {"caption", row->caption},
                         {"toolTip", row->toolTip},
                         {"column", row->place.x >= window::kSecondColumnX ? 1 : 0}});
    }
    // The spoiler box is not in kOptionSwitches. It is appended after the sorted rows of its page,
    // always in the left column.
    if (page == static_cast<std::size_t>(window::kSpoilerPage)) {
        boxes.push_back({{"name", window::kSpoilerBox},
                         {"caption", window::kSpoilerCaption},
                         {"toolTip", window::kSpoilerToolTip},
                         {"column", 0}});
    }
    return boxes;
}

// A refusal is an empty result whose only extra is pathAccepted, taken from the refusal.
json refusalOf(const Refusal& refused) {
    json r = emptyResult(false, refused.message, refused.reason);
    r["pathAccepted"] = refused.pathAccepted;
    return r;
}

}  // namespace

std::string generationView(const GenerateOutcome& outcome) {
    // A failed outcome is expected to carry a refusal, since it is dereferenced without a check.
    if (!outcome.ok) return textOf(refusalOf(*outcome.refusal));
    json r = emptyResult(true, outcome.headline, "");
    r["pathAccepted"] = true;
    r["outputName"] = outcome.outputPath;
    // The seed goes out as a decimal string. An int64 seed can pass 2^53, beyond which a
    // JavaScript number would round it.
    r["seed"] = std::to_string(outcome.seed);
    r["flags"] = outcome.flags;
    for (const std::string& name : outcome.hashNames) {
        // Only the name and size are sent; the picture itself is added by the binding.
        r["hashSymbols"].push_back({{"name", name}, {"side", patches::SymbolPicture::kSide}});
    }
    json fewest = json::array();
    // There is one entry per world, and null marks a world for which no way was found.
    for (const std::optional<int>& panels : outcome.fewestLevels) fewest.push_back(panels ? json(*panels) : json(nullptr));
    r["fewestLevels"] = fewest;
    r["fewestLevelsLine"] = outcome.fewestLevelsLine;
    r["notes"] = outcome.imageNotes;
    r["patchName"] = outcome.patchName;
    r["noOptionNote"] = outcome.noOptionNote;
    for (const SpoilerText& file : outcome.spoiler) {
        r[std::string(file.key)] = file.text;
    }
    // Maps are sent only when spoiler files were produced. Otherwise spoilerMaps stays null from
    // emptyResult, and spoilerMapsMs is absent.
    if (!outcome.spoiler.empty()) {
        r["spoilerMaps"] = mapsOf(outcome.maps);
        r["spoilerMapsMs"] = outcome.mapsMs;
    }
    return textOf(r);
}

std::string flagsBoxView(const FlagsCode& code, bool spoiler) {
    json boxes = json::object();
    for (const OptionSwitch& row : kOptionSwitches) {
        // Every switch gets its ticked and enabled state from the code. The spoiler box below is
        // always enabled and is ticked only by the argument.
        boxes[std::string(row.box)] = {{"ticked", code.ticked(row.id)}, {"enabled", code.enabled(row.id)}};
    }
    boxes[std::string(window::kSpoilerBox)] = {{"ticked", spoiler}, {"enabled", true}};
    return textOf({{"flags", code.flagsText()},
                   {"noOptionNote", noOptionNote(code)},
                   {"music", code.music()},
                   {"spoiler", spoiler},
                   {"boxes", boxes}});
}

std::string linkView(std::string_view query) {
    const LinkReading read = readShareQuery(query);
    json r = settingsOf(read.settings, read.named);
    r["generator"] = read.generator ? json(*read.generator) : json(nullptr);
    r["seedNote"] = read.seedNote;
    r["flagsNote"] = read.flagsAdvice.note;
    r["intendedFlags"] = read.flagsAdvice.intended;
    r["notes"] = read.notes;
    return textOf(r);
}

std::string shareLinkView(const std::string& address, const GameSettings& settings) {
    const std::string problem = shareLinkProblem(settings);
    // The link is built only when shareLinkProblem found nothing; otherwise link is an empty
    // string beside the problem.
    return textOf({{"problem", problem}, {"link", problem.empty() ? shareLink(address, settings) : std::string()}});
}

std::string storedSettingsView(const std::string& text) {
    const std::optional<SettingsFile> read = readPageStorage(text);
    // The literal "null" parses on the page as JSON null when the storage text could not be read.
    if (!read) return "null";
    return textOf({{"flags", read->game.flags},
                   {"music", read->game.music},
                   {"spoiler", read->spoiler},
                   {"colour", read->game.colour}});
}

std::string flagsReadingView(const std::string& text) {
    const FlagsReading reading = readFlagsText(text);
    return textOf({{"code", reading.code}, {"canonical", reading.canonical}, {"intended", reading.intended}});
}

std::string flagsAdviceView(const std::string& typed, const std::string& shown) {
    const FlagsAdvice advice = flagsAdvice(typed, shown);
    return textOf({{"note", advice.note}, {"intended", advice.intended}});
}

std::string receivedPatchView(const ApplyPatchOutcome& applied) {
    const ReceivedPatch& received = applied.received;
    // The verdict's numeric value picks its name here, so this order has to follow that numbering.
    constexpr std::array<const char*, 5> kVerdicts{"refused", "unchecked", "verified", "differs", "sealed"};
    json r = settingsOf(received.metadata.settings, received.metadata.named);
    r["ok"] = received.applied();
    r["verdict"] = kVerdicts[static_cast<std::size_t>(received.verdict)];
    r["message"] = received.message;
    r["check"] = received.check;
    r["outputName"] = received.outputName;
    r["hashSymbols"] = received.hashSymbols;
    return textOf(r);
}

std::string madeRaceView(const MakeRaceOutcome& made) {
    // A failed race is shown exactly as a refused generation.
    if (!made.ok) return textOf(refusalOf(*made.refusal));
    json r = emptyResult(true, made.message, "");
    r["key"] = made.key;
    r["card"] = made.card;
    r["name"] = made.name;
    r["commitment"] = made.commitment;
    r["patchName"] = made.patchName;
    r["cardName"] = made.cardName;
    r["keyName"] = made.keyName;
    return textOf(r);
}

std::string openedRaceView(const OpenRaceOutcome& opened) {
    // Here the refusal's presence decides, not an ok flag. A race can open while its generation
    // still fails, and that case goes through the view below.
    if (opened.refusal) return textOf(refusalOf(*opened.refusal));
    return textOf({{"lines", opened.lines}, {"music", opened.settings.music}, {"colour", opened.settings.colour}});
}

std::string raceKeyDrawnText(std::span<const std::uint8_t> random) {
    // Any byte count other than kRaceKeyRandomBytes gives an empty string. first<N> then builds
    // the fixed-size span that raceKeyDrawn takes.
    if (random.size() != kRaceKeyRandomBytes) return {};
    return raceKeyDrawn(random.first<kRaceKeyRandomBytes>());
}

std::string raceKeyTextOf(std::string_view drawn, const std::optional<Sha256Digest>& digest) {
    // Without a digest there is no key text, so the result is empty.
    return digest ? raceKeyText(drawn, *digest) : std::string();
}

std::string raceDigestTextsView(std::string_view key) { return textOf(raceKeyDigestTexts(key)); }

std::string todaysTextView(std::string_view date) {
    const std::optional<CalendarDate> read = readDate(date);
    // A text that readDate rejects gives "null" rather than an error.
    return read ? textOf(todaysText(*read)) : "null";
}

std::string todaysGameView(std::string_view date, const std::optional<Sha256Digest>& digest) {
    const std::optional<GameSettings> today = digest ? todaysGame(date, digest) : std::nullopt;
    // A missing digest gives "null" without calling todaysGame. All four parts are marked named,
    // so every key carries a value.
    return today ? textOf(settingsOf(*today, {true, true, true, true})) : "null";
}

std::string pageTextsView() {
    json pages = json::array();
    // Page p's boxes come from switches whose place.page equals p.
    for (std::size_t p = 0; p < window::kPages.size(); ++p) {
        pages.push_back({{"name", window::kPages[p].name}, {"title", window::kPages[p].title}, {"boxes", boxesOf(p)}});
    }
    // The presets the window offers beside "Tournament", with their codes.
    json presets = json::array();
    // kPresets and kPresetCodes are read at the same index i, so the code list needs an entry for
    // each preset.
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        presets.push_back({{"name", kPresets[i].name},
                           {"description", kPresets[i].description},
                           {"flags", kPresetCodes[i].view()}});
    }
    json colours = json::array();
    for (const auto name : kColourNames) colours.push_back(name);
    // These are the fixed texts of the window, sent once, together with the version and the page's
    // address.
    return textOf({{"title", window::kTitle},
                   {"fileLabel", window::kFileLabel},
                   {"seedLabel", window::kSeedLabel},
                   {"colourLabel", window::kColourLabel},
                   {"flagsLabel", window::kFlagsLabel},
                   {"selectRomButton", window::kSelectRomButton},
                   {"newSeedButton", window::kNewSeedButton},
                   {"generateButton", window::kGenerateButton},
                   {"tournamentButton", window::kTournamentButton},
                   {"colourToolTip", window::kColourToolTip},
                   {"tournamentToolTip", window::kTournamentToolTip},
                   {"caption", messages::kCaption},
                   {"unexpectedError", messages::kUnexpectedError},
                   {"colours", colours},
                   {"pages", pages},
                   {"presets", presets},
                   {"presetsPlaceholder", window::kPresetsPlaceholder},
                   {"presetsToolTip", window::kPresetsToolTip},
                   {"largestImageFile", kLargestImageFile},
                   {"badFlags", messages::kBadFlags},
                   {"version", BRIMVALE_VERSION},
                   {"pageAddress", pageAddress()}});
}

}  // namespace brimvale::workflow
