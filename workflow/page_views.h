#pragma once

// What the browser page is told, as JSON text: every value a page binding
// passes on is composed here, beside the door, so that the page module only
// hands the door a request and the page a view (and the bytes beside it).
// Each view is a JSON object whose keys page.js reads; tests read them
// natively.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/game_options.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"

namespace brimvale::workflow {

// A generation's result: ok, pathAccepted, caption, message, reason,
// outputName, seed, flags, hashSymbols ({name, side}; the binding adds each
// picture), fewestLevels (Worlds 1 to 8, null where no way was found) and
// fewestLevelsLine, notes, patchName, noOptionNote, the spoiler files by their keys
// (null unless asked for), spoilerMaps and spoilerMapsMs.
std::string generationView(const GenerateOutcome& outcome);

// The flags box and its check boxes: {flags, noOptionNote, music, spoiler,
// boxes: {<box name>: {ticked, enabled}}}.
std::string flagsBoxView(const FlagsCode& code, bool spoiler);

// What a link asks for: {seed, flags, music, colour} (null where the link
// does not name it), generator, seedNote, flagsNote, intendedFlags, notes.
std::string linkView(std::string_view query);

// {link, problem}: the link of these settings from the page at address, or
// none and why.
std::string shareLinkView(const std::string& address, const GameSettings& settings);

// What the page's storage kept: {flags, music, spoiler, colour}, or null.
std::string storedSettingsView(const std::string& text);

// {code, canonical, intended}: what a flags text reads as.
std::string flagsReadingView(const std::string& text);

// {note, intended}: what the page says of a typed text read as another code.
std::string flagsAdviceView(const std::string& typed, const std::string& shown);

// A received patch: ok, verdict ("refused", "unchecked", "verified",
// "differs", "sealed"), message, check, outputName, seed, flags, music and colour
// (null where the metadata does not name them) and hashSymbols (names).
std::string receivedPatchView(const ApplyPatchOutcome& applied);

// A sealed race game made: as a generation's result without a game, and on
// success key, card, name, commitment, patchName, cardName and keyName (the
// binding adds the patch).
std::string madeRaceView(const MakeRaceOutcome& made);

// A race opened: refused, as a generation's refusal; opened, lines (what was
// proven, then the game's own lines), music and colour (the binding puts
// them beside the game's generation result).
std::string openedRaceView(const OpenRaceOutcome& opened);

// The page's key: the 22 characters of the 22 random bytes it drew (empty
// for another count), and the key's text from them and their SHA-256 (empty
// without it).
std::string raceKeyDrawnText(std::span<const std::uint8_t> random);
std::string raceKeyTextOf(std::string_view drawn, const std::optional<Sha256Digest>& digest);

// The texts whose SHA-256 digests the page computes for a key, in order: a
// JSON array, empty when the text is no key.
std::string raceDigestTextsView(std::string_view key);

// Today's game of a "YYYY-MM-DD" UTC date: the text whose SHA-256 gives its
// seed (null when the text is no date), and with that digest {seed, flags,
// music, colour} (null when the text is no date or the digest is missing).
std::string todaysTextView(std::string_view date);
std::string todaysGameView(std::string_view date, const std::optional<Sha256Digest>& digest);

// The window's captions, tool tips, pages of check boxes, presets and
// colours, as the page lays them out.
std::string pageTextsView();

}  // namespace brimvale::workflow
