// The door's sealed race games and today's game (workflow/door.h).

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>

#include "core/image_file.h"
#include "core/output_names.h"
#include "core/race_seal.h"
#include "core/version.h"
#include "workflow/colour_list.h"
#include "workflow/door.h"
#include "workflow/flags_code.h"
#include "workflow/messages.h"
#include "workflow/received_patch.h"

namespace brimvale::workflow {

namespace {

// File endings of the race card and key, added to the base name shared with the patch.
constexpr std::string_view kCardEnding = ".race.txt";
constexpr std::string_view kKeyEnding = ".key.txt";
constexpr std::string_view kKeyRefused = "The key is refused.";
constexpr std::string_view kRaceRefused = "The race game was not opened.";

// Race refusals are of the image-refused kind and keep the path as accepted.
Refusal raceRefusal(std::string_view message, std::string reason) {
    return Refusal{std::string(message), std::move(reason), ErrorKind::imageRefused, true, {}};
}

// A front end without SHA-256 of its own (the page) gave no digests of the
// key: a fault of the front end, not of the key.
Refusal noDigests() {
    return Refusal{std::string(messages::kUnexpectedError), "The key's SHA-256 digests were not given.",
                   ErrorKind::internal, true, {}};
}

// The image as bytes with its name: a file is read whole here.
std::variant<ImageBytes, Refusal> imageBytesOf(const std::variant<ImagePath, ImageBytes>& image) {
    // The name comes from the bytes if they were given, else from the path, and checkPath judges
    // it in both cases.
    const auto* given = std::get_if<ImageBytes>(&image);
    const std::string& path = given ? given->fileName : std::get<ImagePath>(image).path;
    if (auto refused = checkPath(path)) return std::move(*refused);
    // Bytes that arrived with an unreadable reason are refused with that reason.
    if (given && !given->unreadable.empty()) return raceRefusal(messages::kUnexpectedError, given->unreadable);
    if (given) return *given;
    // A path is read whole here; a read error keeps the kind reported by readImageFile.
    ImageFileRead read = readImageFile(path);
    if (!read.bytes) return Refusal{std::string(messages::kUnexpectedError), read.error, read.kind, true, {}};
    return ImageBytes{path, std::move(*read.bytes), {}};
}

// The game of a seed made in memory, as the door's generation makes it.
GenerateOutcome gameInMemory(const ImageBytes& image, const GameSettings& settings,
                             const std::optional<SwitchSet>& switches, bool listsPaths,
                             const std::optional<std::vector<KnownImage>>& known) {
    // The request sets no spoiler or link, only path listing and known images, so the game is made
    // in memory for comparison or patching.
    GenerateRequest request{image, settings, switches};
    request.listsPaths = listsPaths;
    request.knownImages = known;
    return generate(request);
}

std::string colourText(const GameSettings& settings) {
    // A colour inside kColourNames reads as "3 (name)", and one outside it as the bare number, for
    // example "-1".
    const bool named = settings.colour >= 0 && settings.colour < static_cast<int>(kColourNames.size());
    return std::to_string(settings.colour) +
           (named ? " (" + std::string(kColourNames[static_cast<std::size_t>(settings.colour)]) + ")" : "");
}

// Where the first byte of two images differs, as a reason says it.
std::string differenceText(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Here a is the game the key makes and b is the other game; a size difference is reported
    // instead of bytes.
    if (a.size() != b.size()) {
        return "it has " + std::to_string(b.size()) + " bytes, the game the key makes " + std::to_string(a.size());
    }
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    // This counts the positions where the bytes differ. For a = {1,2,3} and b = {1,9,8} the result
    // reads "2 bytes differ … the first at offset 1".
    const auto count = std::inner_product(a.begin(), a.end(), b.begin(), std::size_t{0}, std::plus<>(),
                                          [](std::uint8_t x, std::uint8_t y) { return x != y ? 1u : 0u; });
    return std::to_string(count) + (count == 1 ? " byte differs" : " bytes differ") +
           " from the game the key makes, the first at offset " + std::to_string(at.first - a.begin());
}

}  // namespace

// Every line of the card ends in a newline, which the line split in makeRace relies on.
std::string raceCard(const std::string& commitment, const GameSettings& settings, const std::string& hashLine) {
    return "Brimvale Randomizer sealed race: " + raceName(commitment) + "\nFlags: " + settings.flags + ", music " +
           (settings.music ? "on" : "off") + ", colour " + colourText(settings) + "\nHash: " + hashLine +
           "\nCommitment: " + commitment +
           "\nGenerator version: " + std::to_string(kGeneratorVersion) + " (program version " BRIMVALE_VERSION ")\n";
}

MakeRaceOutcome makeRace(const MakeRaceRequest& request) {
    MakeRaceOutcome outcome;
    // Files are written only when the image came as a path; when bytes were given, the outcome
    // holds the patch, card and key for the caller.
    const auto* file = std::get_if<ImagePath>(&request.image);
    std::string typed;
    // A key given in the request is used as it is. Otherwise one is drawn, and a failed draw is an
    // internal refusal, not the player's fault.
    if (request.key) {
        typed = *request.key;
    } else if (auto drawn = drawRaceKey()) {
        typed = std::move(*drawn);
    } else {
        outcome.refusal = Refusal{std::string(messages::kUnexpectedError),
                                  "The system's random source gave no key.", ErrorKind::internal, true, {}};
        return outcome;
    }
    // Digests given by the front end are used first; otherwise they are computed here, and having
    // neither is refused as noDigests.
    const std::optional<RaceKeyDigests> digests = request.digests ? request.digests : raceKeyDigests(typed);
    if (!digests) {
        outcome.refusal = noDigests();
        return outcome;
    }
    ReadRaceKey read = readRaceKey(typed, *digests);
    if (!read.problem.empty()) {
        outcome.refusal = raceRefusal(kKeyRefused, "The key " + shownText(typed) + " is no key: " + read.problem + ".");
        return outcome;
    }
    // The key is kept as readRaceKey returns it, and that text is what the key file and messages
    // show.
    outcome.key = std::move(read.text);
    auto image = imageBytesOf(request.image);
    if (auto* refused = std::get_if<Refusal>(&image)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    const ImageBytes& input = std::get<ImageBytes>(image);
    GameSettings settings = request.settings;
    // The seed comes only from the key's digests and replaces any seed in the request.
    settings.seed = std::to_string(raceSeed(*digests));
    GenerateOutcome game = gameInMemory(input, settings, request.switches, request.listsPaths, request.knownImages);
    if (!game.ok) {
        outcome.refusal = std::move(game.refusal);
        return outcome;
    }
    outcome.commitment = raceCommitment(*digests);
    outcome.name = raceName(outcome.commitment);
    outcome.flags = game.flags;
    outcome.hashLine = game.hashLine;
    // The seed is left empty so the card and patch metadata do not reveal it. The flags are the
    // game's flags, as its generation read them.
    const GameSettings named{{}, game.flags, settings.music, settings.colour};
    outcome.card = raceCard(outcome.commitment, named, game.hashLine);
    outcome.patch = makeOutputPatch(input.bytes, game.output, game.identity,
                                    raceBpsPatchMetadata(named, game.hashLine, outcome.commitment));
    // All three names share one base: the input's name with "_<race name>_<flags>" added.
    const std::string base = withSuffixForEnding(input.fileName, "_" + outcome.name + "_" + game.flags);
    outcome.patchName = base + ".bps";
    outcome.cardName = base + std::string(kCardEnding);
    outcome.keyName = base + std::string(kKeyEnding);
    if (file) {
        OutputSet outputs(file->path);
        // The key first: no card or patch goes out whose key was not kept.
        const std::string keyText = outcome.key + "\n";
        const std::vector<std::pair<std::string, std::span<const std::uint8_t>>> files{
            {outcome.keyName, {reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()}},
            {outcome.cardName, {reinterpret_cast<const std::uint8_t*>(outcome.card.data()), outcome.card.size()}},
            {outcome.patchName, outcome.patch}};
        for (const auto& [path, bytes] : files) {
            // Replace::never keeps existing files intact. On the first failure, lines list the
            // files already on disk and the outcome returns without ok.
            if (auto problem = outputs.write(path, bytes, Replace::never)) {
                outcome.refusal = Refusal{"The race game's file " + path + " could not be written.", *problem,
                                          ErrorKind::fileSystem, true, {}};
                for (const std::string& kept : outcome.written) {
                    outcome.lines.push_back(std::string(messages::kKeptFile) + kept);
                }
                return outcome;
            }
            outcome.written.push_back(path);
        }
    }
    outcome.lines = {"A sealed race game " + outcome.name + " was made.", "Race card:"};
    std::string cardLines = outcome.card;
    // Each card line is indented by two spaces. The card ends with a newline, so no text is left
    // after the last split.
    for (std::size_t from = 0, end; (end = cardLines.find('\n', from)) != std::string::npos; from = end + 1) {
        outcome.lines.push_back("  " + cardLines.substr(from, end - from));
    }
    outcome.lines.push_back("Key (keep it secret until the race is over): " + outcome.key);
    outcome.message = "A sealed race game " + outcome.name + " was made: " +
                      std::filesystem::path(outcome.patchName).filename().string() +
                      ".\n\nPost the race card before the race:\n\n" + outcome.card +
                      "\nKeep the key secret until the race is over: " + outcome.key +
                      "\n\nNo spoiler was made: opening the game with its key gives it.";
    // ok is set only here, after every file that was asked for has been written.
    outcome.ok = true;
    return outcome;
}

OpenRaceOutcome openRace(const OpenRaceRequest& request) {
    OpenRaceOutcome outcome;
    // The lambda records the refusal and returns a copy of the outcome, so each early return can
    // be a single call.
    const auto refuse = [&outcome](std::string_view message, std::string reason) {
        outcome.refusal = raceRefusal(message, std::move(reason));
        return outcome;
    };
    std::string keyText = request.key;
    // A key file, when named, replaces any typed key.
    if (!request.keyFile.empty()) {
        const ImageFileRead read = readImageFile(request.keyFile, "a key file");
        if (!read.bytes) return refuse(kKeyRefused, read.error);
        keyText.assign(read.bytes->begin(), read.bytes->end());
    }
    const std::optional<RaceKeyDigests> digests = request.digests ? request.digests : raceKeyDigests(keyText);
    if (!digests) {
        outcome.refusal = noDigests();
        return outcome;
    }
    ReadRaceKey key = readRaceKey(keyText, *digests);
    if (!key.problem.empty()) {
        return refuse(kKeyRefused, "This is not the race's key: " + key.problem + ".");
    }
    auto image = imageBytesOf(request.image);
    if (auto* refused = std::get_if<Refusal>(&image)) {
        outcome.refusal = std::move(*refused);
        return outcome;
    }
    const ImageBytes& input = std::get<ImageBytes>(image);
    const std::string commitment = raceCommitment(*digests);
    std::string raceFileName;
    std::vector<std::uint8_t> raceBytes;
    if (const auto* file = std::get_if<PatchPath>(&request.race)) {
        ImageFileRead read = readImageFile(file->path, "a race patch or raced image");
        if (!read.bytes) return refuse(kRaceRefused, read.error);
        raceFileName = std::filesystem::path(file->path).filename().string();
        raceBytes = std::move(*read.bytes);
    } else {
        raceFileName = std::get<PatchBytes>(request.race).fileName;
        raceBytes = std::get<PatchBytes>(request.race).bytes;
    }
    GameSettings settings = request.settings;
    std::optional<SwitchSet> switches = request.switches;
    std::vector<std::uint8_t> raced;
    // Race bytes that begin with "BPS1" are taken as a patch applied to the input. Any other bytes
    // are taken as the raced image itself.
    const bool isPatch = raceBytes.size() >= 4 && std::equal(raceBytes.begin(), raceBytes.begin() + 4,
                                                             std::string_view("BPS1").begin());
    if (isPatch) {
        BpsApplied applied = applyBpsPatch(input.bytes, raceBytes);
        if (!applied.target) return refuse(kRaceRefused, applied.error);
        const PatchMetadata metadata = readBpsPatchMetadata(applied.metadata);
        // A sealed race's patch must name a well-formed commitment plus flags, music and colour.
        // It needs no seed, since the key gives it.
        if (!metadata.commitment || !isCommitmentText(*metadata.commitment) || !metadata.named.flags ||
            !metadata.named.music || !metadata.named.colour) {
            return refuse(kRaceRefused, "The patch " + raceFileName + " is not a sealed race game's patch.");
        }
        // A different generator version would make another game from the same seed, so the race is
        // refused rather than compared.
        if (metadata.generator != kGeneratorVersion) {
            return refuse(kRaceRefused, "The race patch was made by version " + shownText(metadata.version) +
                                            " of the program, whose generator is not this one's (version " +
                                            std::to_string(kGeneratorVersion) + "): open it with that version.");
        }
        // A commitment mismatch is the key's fault, so it is reported as a refused key, not a
        // refused race.
        if (*metadata.commitment != commitment) {
            return refuse(kKeyRefused, "The key does not open this race: the race patch names the commitment " +
                                           *metadata.commitment + ", and the key's SHA-256 is " + commitment +
                                           ". It is the key of another race.");
        }
        // The patch's own settings replace the request's, and switches are dropped so that the
        // named flags alone decide.
        settings = metadata.settings;
        switches.reset();
        raced = std::move(*applied.target);
    } else {
        raced = std::move(raceBytes);
    }
    // On both paths the seed comes from the key, never from the patch or the request.
    settings.seed = std::to_string(raceSeed(*digests));
    outcome.commitment = commitment;
    outcome.name = raceName(commitment);
    // The game the key makes, compared byte for byte with the one raced.
    GenerateOutcome again = gameInMemory(input, settings, switches, request.listsPaths, request.knownImages);
    if (!again.ok) {
        outcome.refusal = std::move(again.refusal);
        return outcome;
    }
    // A byte-for-byte comparison decides the race. A raced image's message names the settings it
    // was checked with, since they came from the request.
    if (again.output != raced) {
        return refuse(kRaceRefused,
                      std::string(isPatch ? "The race patch makes another game than its key: "
                                          : "The raced image " + raceFileName +
                                                " is not the game this key makes with flags " + again.flags + ", music " +
                                                (settings.music ? "on" : "off") + " and colour " +
                                                colourText(settings) + ": ") +
                          differenceText(again.output, raced) + ".");
    }
    // Opened: the ordinary game of the seed, with its spoiler.
    outcome.settings = settings;
    // The shown flags are those the generation read, which may differ from the text in the
    // settings.
    outcome.settings.flags = again.flags;
    // The game is made again as an ordinary generation, this time with its spoiler; an image given
    // as a path is read once more here.
    GenerateRequest game{request.image, settings, switches};
    game.spoiler = true;
    game.linkAlways = request.linkAlways;
    game.pageAddress = request.pageAddress;
    game.listsPaths = request.listsPaths;
    game.knownImages = request.knownImages;
    outcome.game = generate(game);
    outcome.lines = {"The race " + outcome.name + " is opened: the key matches its commitment " + commitment +
                         " and makes the very same game, byte for byte.",
                     "Seed: " + settings.seed, "Flags: " + outcome.game.flags};
    // The race's own lines come first, then the game's lines; ok follows the game's generation.
    outcome.lines.insert(outcome.lines.end(), outcome.game.lines.begin(), outcome.game.lines.end());
    outcome.ok = outcome.game.ok;
    return outcome;
}

std::optional<GameSettings> todaysGame(std::string_view date, std::optional<Sha256Digest> digest) {
    // An empty date means today's date; a text that is no date gives nothing.
    const auto read = readDate(date.empty() ? todaysDate() : std::string(date));
    if (!read) return std::nullopt;
    // Without a given digest one is computed here; if sha256 gives none, there is no game.
    if (!digest) digest = sha256(todaysText(*read));
    if (!digest) return std::nullopt;
    // Today's game always uses the tournament flags, with music off and colour 0; only the seed
    // varies by date.
    return GameSettings{std::to_string(todaysSeed(*digest)), std::string(kTournamentFlags), false, 0};
}

}  // namespace brimvale::workflow
