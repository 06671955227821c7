#pragma once

// The door every front end goes through: a request (what the player gave and
// what to make of it) goes in, an outcome (everything the front end shows)
// comes out. The command line, the window and the page gather a request and
// show its outcome; the checks, their order, the generation, every file, the
// messages and the link are made here, once.
//
//   generate(GenerateRequest)     a game (or a batch) from an image file
//                                 written beside it, or from an image in
//                                 memory returned in memory
//   applyPatch(ApplyPatchRequest) a received patch on the player's image,
//                                 written beside it or returned in memory
//                                 (a sealed race game's too)
//   makeRace(MakeRaceRequest)     a sealed race game: its patch, card and key
//   openRace(OpenRaceRequest)     a sealed race game opened with its key:
//                                 checked, then its seed, link and spoiler
//   todaysGame(date)              the settings of today's game

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/diagnostics.h"
#include "core/game_options.h"
#include "core/image_identity.h"
#include "core/race_seal.h"
#include "generator/generation_record.h"
#include "maps/spoiler_html.h"
#include "steps/patches/hash_symbols.h"
#include "workflow/flags_notes.h"
#include "workflow/received_patch.h"
#include "workflow/generate_workflow.h"

namespace brimvale::workflow {

// An image file on disk: the outputs are written beside it.
struct ImagePath {
    std::string path;
};
// An image the front end read itself (the page), named by the player's file
// name; nothing is written, the outputs come back in memory. unreadable says
// why the front end could not read the file, when it could not.
struct ImageBytes {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
    std::string unreadable;
};

// What a front end is told while a request runs: each file as soon as it is
// on disk (false: stop, nothing more is written), each game of a batch as it
// is finished, a message about to break the progress line, and, between two
// games, whether to stop (the number of the signal that asks it, 0 to go on).
// accepted is called once the path and flags passed their checks (the
// window keeps its settings then); false stops the request there, the front
// end having said why.
struct Progress {
    std::function<bool(const std::string& path)> written;
    std::function<void(std::int64_t done)> finished;
    std::function<void(std::int64_t done)> interrupted;
    std::function<int()> stopSignal;
    std::function<bool()> accepted = {};
};

struct GenerateRequest {
    std::variant<ImagePath, ImageBytes> image;
    // The game's settings: the seed and flags as the player gave them, the
    // music switch and the colour (-1: a typed colour that names no entry,
    // which makes no link).
    GameSettings settings;
    // The switches of the code the front end's check boxes tick (a flags box
    // kept in step with them, whose text is settings.flags; music is
    // settings.music whatever this says); none: read from settings.flags as
    // a freshly started flags box reads it.
    std::optional<SwitchSet> switches = std::nullopt;
    bool patch = false;    // a BPS patch from the image to the output
    bool spoiler = false;  // the spoiler files (and, in memory, the maps)
    std::string debugLog = {};  // where the last game's debug log goes; empty: none
    std::int64_t count = 1;
    bool hashOnly = false;      // only the hash symbols: no image is read
    bool linkAlways = false;    // the link (or why none) even when no page address is built in
    std::optional<std::string> pageAddress = std::nullopt;  // where the page is served; none: the built-in address
    // The debug log is the developer's, not the player's: its folder is
    // made, and a log that cannot be written is left out without a word
    // (otherwise a log that cannot be written refuses the run).
    bool quietLog = false;
    std::optional<std::vector<KnownImage>> knownImages = std::nullopt;  // the dumps known (tests add one)
    bool listsPaths = false;    // the front end lists each path on a line: a control character is refused
    Diagnostics* diagnostics = nullptr;
    Progress progress = {};
};

// One world of the spoiler's maps as the page shows it: its SVG and the
// panel around it, laid out as the HTML spoiler lays it out.
struct WorldMapView {
    int world = 0;
    int screens = 0;
    std::string svg;
    maps::WorldPanel panel;
};

struct GenerateOutcome {
    bool ok = false;
    int stoppedBySignal = 0;     // a batch stopped between two games
    bool listingFailed = false;  // progress.written said stop
    bool declined = false;       // progress.accepted said stop
    std::optional<Refusal> refusal;  // the first refusal or failure
    // The lines a text front end shows after the files, in order (the
    // refusal is told by the front end itself, where refusalAt says).
    std::vector<std::string> lines;
    std::size_t refusalAt = 0;  // the refusal goes before lines[refusalAt]
    // A typed text read as another code: the note, and the code most likely meant.
    FlagsAdvice flagsAdvice;
    std::string flags;  // the flags text that names the game
    std::string noOptionNote;  // no switch of the code ticked
    std::int64_t seed = 0;
    std::int64_t made = 0;
    std::string outputPath;  // the (last) output image: its path, or its name in memory
    std::vector<std::string> written;
    std::vector<std::string> notWritten;
    std::string hashLine;
    std::vector<std::string> hashNames;  // the six symbols' names, top one first
    // The fewest levels each world needs (index 0 is World 1; nothing where
    // no way was found), read from the game made, and the line that says
    // them beside the hash: "World 1: 5, ..., World 8: 9 (60 in all)".
    std::array<std::optional<int>, 8> fewestLevels{};
    std::string fewestLevelsLine;
    std::vector<std::string> imageNotes;
    std::string link;  // the link's line, or why there is none; empty: none
    // The success message with its lines, as a message box shows it, and
    // the detail under it (why the spoiler log could not be written): set
    // whenever a single game's image is there.
    std::string message;
    std::string detail;
    std::string headline;  // the message's first line alone
    ImageIdentity identity;
    std::optional<std::array<patches::SymbolPicture, 6>> hashPictures;
    GenerationRecord record;
    // In memory (an image from bytes):
    std::vector<std::uint8_t> output;
    std::vector<std::uint8_t> patch;
    std::string patchName;
    std::vector<SpoilerText> spoiler;
    std::vector<WorldMapView> maps;
    double mapsMs = 0;
};

GenerateOutcome generate(const GenerateRequest& request);

// The checks of a request, in the order every front end takes them (the
// path, the flags, the seed, a batch's last seed): false with the refusal in
// outcome, or true with its seed and the flags text that names the game in
// outcome and the switches in options.
bool checkRequest(const GenerateRequest& request, GenerateOutcome& outcome, GameOptions& options);

// What the player is told of a single game whose image is there (the
// outcome's outputPath, seed, flags and identity): the hash, the image's
// notes, the link, and the success message of them.
void describeGame(GenerateOutcome& outcome, const GenerateRequest& request);

// The success message of a game: its first line, then the hash (with the
// fewest levels line under it, when there is one), the image's notes and the
// link (or why there is none), each as a paragraph.
std::string successMessage(const std::string& outputPath, const std::string& hashLine,
                           const std::vector<std::string>& imageNotes, const std::string& link,
                           const std::string& fewestLevelsLine = {});

// The fewest levels line of a game's routes: each world's count ("World 3:
// none found" where no way was found) and their sum when every world has
// one; nothing said of worlds when none has.
std::string fewestLevelsLine(const std::array<std::optional<int>, 8>& fewest);

// The spoiler's eight maps of an output image, as the page shows them one at
// a time, and how long drawing them took.
std::vector<WorldMapView> spoilerMapViews(const GenerationRecord& record, const std::vector<std::uint8_t>& output,
                                          const ImageIdentity& input, double* milliseconds = nullptr);

// How long drawing an image's eight maps takes (their screens and SVG), the
// image taken as a known cartridge so that a synthetic image with map
// graphics gives the figure of drawn maps; -1 when nothing was drawn.
double mapDrawingMs(const std::vector<std::uint8_t>& image);

// A received patch: from a file, or bytes with its name.
struct PatchPath {
    std::string path;
};
struct PatchBytes {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
};

struct ApplyPatchRequest {
    std::variant<ImagePath, ImageBytes> image;
    std::variant<PatchPath, PatchBytes> patch;
    bool listsPaths = false;  // as GenerateRequest's
};

struct ApplyPatchOutcome {
    bool ok = false;  // an output was written (or found) or made in memory
    ReceivedPatch received;
    std::string outputPath;
    // The lines a text front end shows: the refusal and its detail, or what
    // the patch is and how it was checked.
    std::vector<std::string> lines;
};

ApplyPatchOutcome applyPatch(const ApplyPatchRequest& request);

// A sealed race game (core/race_seal.h): the seed comes from a key drawn
// at random, the patch names the commitment instead of the seed, and no
// spoiler is made until the key opens the game.
struct MakeRaceRequest {
    std::variant<ImagePath, ImageBytes> image;
    GameSettings settings;  // the flags, music and colour; the seed is the key's
    std::optional<SwitchSet> switches = std::nullopt;  // as GenerateRequest's
    // The key's text: drawn by the front end (the page, from the browser's
    // crypto source) or given; none: drawn here from the system's random
    // source. Its digests (the SHA-256 of the texts raceKeyDigestTexts names)
    // when the front end computed them (the page, with the browser's
    // crypto); none: computed here.
    std::optional<std::string> key = std::nullopt;
    std::optional<RaceKeyDigests> digests = std::nullopt;
    bool listsPaths = false;
    std::optional<std::vector<KnownImage>> knownImages = std::nullopt;
};

struct MakeRaceOutcome {
    bool ok = false;
    std::optional<Refusal> refusal;
    std::vector<std::string> lines;  // what a text front end shows after the files
    std::string key;
    std::string commitment;
    std::string name;  // the race's name ("race-" and the commitment's first digits)
    std::string flags;
    std::string hashLine;
    std::string card;  // the race card: a few lines to post before the race
    std::string message;  // the success message, as a message box shows it
    std::vector<std::string> written;  // files beside the image: the key, the card, the patch
    // In memory (an image from bytes): the patch and the names the files take.
    std::vector<std::uint8_t> patch;
    std::string patchName;
    std::string cardName;
    std::string keyName;
};

MakeRaceOutcome makeRace(const MakeRaceRequest& request);

// The race card of a game: its name, flags with music and colour, hash,
// commitment and generator version, a line each.
std::string raceCard(const std::string& commitment, const GameSettings& settings, const std::string& hashLine);

// What opens a race: the image the race was made from, the key, and either
// the race patch or the raced image (told apart by the patch's "BPS1"); a
// raced image is opened with the flags, music and colour of settings (the
// card's), a patch with its own.
struct OpenRaceRequest {
    std::variant<ImagePath, ImageBytes> image;
    std::string key;      // the key's text as typed or pasted
    std::string keyFile;  // a file holding the key, read in place of key when given
    std::variant<PatchPath, PatchBytes> race;  // the race patch or the raced image
    GameSettings settings;
    std::optional<SwitchSet> switches = std::nullopt;
    bool linkAlways = false;
    std::optional<std::string> pageAddress = std::nullopt;
    bool listsPaths = false;
    std::optional<std::vector<KnownImage>> knownImages = std::nullopt;
    std::optional<RaceKeyDigests> digests = std::nullopt;  // of the key's texts, as MakeRaceRequest's
};

struct OpenRaceOutcome {
    bool ok = false;
    std::optional<Refusal> refusal;  // a wrong key, another race's key, an image that differs...
    std::vector<std::string> lines;  // what was proven, then the game's own lines
    std::string commitment;
    std::string name;
    GameSettings settings;  // the game's, its seed included, once the key has opened it
    // The game, opened: made again with the key's seed, as an ordinary
    // generation of that seed (its files beside the image, or in memory
    // with the spoiler and maps).
    GenerateOutcome game;
};

OpenRaceOutcome openRace(const OpenRaceRequest& request);

// Today's game for a UTC date ("YYYY-MM-DD"; empty: today): its seed, the
// Tournament preset's flags, music off and the first colour; digest is the
// SHA-256 of the date's todaysText when the front end computed it (none:
// computed here). Nothing for a text that is no date.
std::optional<GameSettings> todaysGame(std::string_view date = {}, std::optional<Sha256Digest> digest = std::nullopt);

}  // namespace brimvale::workflow
