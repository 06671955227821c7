/*
 * Turns a generation record into what the spoiler shows for each world, and into the spoiler's
 * page header and HTML. For each world, marksFromGame fills one MapMarks in a fixed order: level
 * spots (addLevels), map objects, pipe pairs, notes (addNotes), then the route. Every piece of
 * data comes from the PlayedGame and the record, never from the output image. A level's text
 * compares what the input image held at a spot (inputName) with where its new level came from
 * (originName). spoilerHtmlFor combines these marks, spoilerHeaderFor and the text spoiler, and
 * hands them to renderSpoilerHtml.
 */
#include "maps/record_marks.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string_view>

#include "core/output_names.h"
#include "maps/map_facts.h"
#include "spoiler/game_names.h"
#include "spoiler/spoiler_log.h"
#include "steps/decision_story.h"
#include "steps/looks/player_palette.h"
#include "steps/patches/hash_symbol_names.h"

namespace brimvale::maps {

namespace {

// Spots whose level players do not look for: marked only when a level moved
// onto them.
constexpr std::array<std::string_view, 5> kUnmarkedKinds{"path", "pipe", "start", "hammer_bros", "other"};

// The one named map object kind whose marker is not its name's first
// letter; a kind the facts do not name is marked "?".
constexpr std::uint8_t kHelpBubble = 0x01;

// Produces "World 3, entry 12". It is used when a level has no known name and to say where a moved
// level came from.
std::string spotRefText(const levels::SpotRef& spot) {
    return "World " + std::to_string(spot.world) + ", entry " + std::to_string(spot.entry);
}

// Returns null when the world is outside 1 to 8 or the entry lies past that world's input level
// table. Callers then fall back to the spot's text.
const LevelPointers* inputLevel(const GenerationRecord& record, const levels::SpotRef& spot) {
    if (spot.world < 1 || spot.world > 8) {
        return nullptr;
    }
    const auto& world = record.inputLevels[static_cast<std::size_t>(spot.world - 1)];
    return spot.entry >= 0 && static_cast<std::size_t>(spot.entry) < world.size()
               ? &world[static_cast<std::size_t>(spot.entry)]
               : nullptr;
}

// The players' name of the input's level at a spot, and its short form for
// the map: the documented name, or "e12" (its own world) / "W3 e12".
struct Named {
    std::string full;
    std::string label;
    std::optional<std::string_view> kind;
};

// The short form drops the world when the spot is on the map being marked. Example: World 3, entry
// 12 gives "e12" on World 3's map and "W3 e12" on any other map.
Named inputName(const GenerationRecord& record, const levels::SpotRef& spot, int onWorld) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) about a
    // string sum that starts from a literal.
    std::string shortName;
    if (spot.world != onWorld) {
        shortName += 'W';
        shortName += std::to_string(spot.world);
        shortName += ' ';
    }
    shortName += 'e';
    shortName += std::to_string(spot.entry);
    const LevelPointers* level = inputLevel(record, spot);
    // Without input pointers, no name or kind can be looked up, so the spot's own text stands in
    // and kind stays empty.
    if (level == nullptr) {
        return {spotRefText(spot), shortName, std::nullopt};
    }
    const auto kind = levelKind(spot.world, spot.entry, *level);
    // A level with a known kind is labelled by its full name, and one without a kind by the short
    // "e12" form.
    return {levelName(spot.world, spot.entry, *level), kind ? levelName(spot.world, spot.entry, *level) : shortName,
            kind};
}

// An airship origin takes precedence. Airship 3 gives "3-Airship" as both text and label, with
// kind "castle". A lost level is labelled "Lost 4", and its full name falls back to "Lost level 4"
// when no pointers exist for it.
Named originName(const GenerationRecord& record, const LevelOrigin& origin, int onWorld) {
    if (origin.airship != 0) {
        const std::string name = std::to_string(origin.airship) + "-Airship";
        return {name, name, std::string_view("castle")};
    }
    if (origin.lostLevel == 0) {
        return inputName(record, origin.from, onWorld);
    }
    const auto pointers = lostLevelPointers(origin.lostLevel);
    return {pointers ? lostLevelName(origin.lostLevel, *pointers) : "Lost level " + std::to_string(origin.lostLevel),
            "Lost " + std::to_string(origin.lostLevel), std::string_view("stage")};
}

void addLevels(const GenerationRecord& record, const PlayedGame& game, int world, MapMarks& marks) {
    // Entries are indexed by their position in the world's level table. at.spot is where that
    // entry sits on the map.
    const auto& spots = game.levels[static_cast<std::size_t>(world - 1)];
    for (std::size_t e = 0; e < spots.size(); ++e) {
        const LevelAt& at = spots[e];
        const levels::SpotRef here{world, static_cast<int>(e)};
        const Named was = inputName(record, here, world);
        // An unmoved level of a kind in kUnmarkedKinds is skipped. An unmoved level of unknown
        // kind is still marked "not moved", because the find runs only when a kind exists.
        if (at.origin.isOwnLevelOf(here)) {
            if (was.kind &&
                std::find(kUnmarkedKinds.begin(), kUnmarkedKinds.end(), *was.kind) != kUnmarkedKinds.end()) {
                continue;
            }
            marks.levels.push_back({at.spot, was.label, was.full + ": not moved"});
            continue;
        }
        const Named now = originName(record, at.origin, world);
        // Says where the level came from. Lost levels are checked before airships here, and any
        // other level gives its input spot, as in "from World 2, entry 5; entry 3 held ...".
        const std::string from = at.origin.lostLevel != 0 ? "the lost levels"
                                 : at.origin.airship != 0
                                     ? "World " + std::to_string(at.origin.airship) + "'s airship table"
                                     : spotRefText(at.origin.from);
        marks.levels.push_back(
            {at.spot, now.label, now.full + ": from " + from + "; entry " + std::to_string(e) + " held " + was.full});
    }
}

void addObjects(const PlayedGame& game, int world, MapMarks& marks) {
    for (const MapObjectAt& object : game.mapObjects[static_cast<std::size_t>(world - 1)]) {
        // Kind 0 is an empty slot and gets no mark.
        if (object.kind == 0) {
            continue;
        }
        const auto name = mapObjectKindName(object.kind);
        // The last field is the marker text. A help bubble gets "!", and a kind without a name
        // gets "?". An empty string leaves the marker to the kind's name.
        marks.objects.push_back({{object.screen, object.row, object.column},
                                 mapObjectKindText(object.kind),
                                 object.chest.item != 0 ? itemName(object.chest.item) : std::string(),
                                 object.kind == kHelpBubble ? "!" : (name ? "" : "?")});
    }
}

void addNotes(const PlayedGame& game, int world, MapMarks& marks) {
    const auto w = static_cast<std::size_t>(world - 1);
    // A bonus area of 0 means none, so no note is added. The same holds for castle airships and
    // princess gifts below.
    if (game.bonusAreas[w] != 0) {
        marks.notes.push_back("Bonus area: World " + std::to_string(game.bonusAreas[w]) + "'s");
    }
    if (w < game.castleAirships.size() && game.castleAirships[w] != 0) {
        marks.notes.push_back("Castle's airship: World " + std::to_string(game.castleAirships[w]) + "'s");
    }
    if (w < game.princessGifts.size() && game.princessGifts[w].item != 0) {
        marks.notes.push_back("Princess's gift: " + itemName(game.princessGifts[w].item));
    }
    if (w < game.koopaKids.size()) {
        const KoopaKidAt& kid = game.koopaKids[w];
        // Combines stomps and the earthquake into one note. Example: "Koopa Kid: 2 stomps, and an
        // earthquake" as countOf words the count, or "an earthquake" alone when there are no
        // stomps. A kid with neither gets no note.
        std::string text = kid.stomps != 0 ? countOf(kid.stomps, "stomp", "stomps") : std::string();
        if (kid.earthquake) {
            text += text.empty() ? "an earthquake" : ", and an earthquake";
        }
        if (!text.empty()) {
            marks.notes.push_back("Koopa Kid: " + text);
        }
    }
    // The card game can come up in every world.
    if (game.cardPrizes[0].by) {
        std::string prizes;
        // Lists every card face's prize in face order, separated by commas.
        for (std::size_t face = 0; face < game.cardPrizes.size(); ++face) {
            prizes += (face == 0 ? "" : ", ") + cardFaceName(static_cast<int>(face)) + ": " +
                      itemName(game.cardPrizes[face].item);
        }
        marks.notes.push_back("Card game prizes: " + prizes);
    }
}

}  // namespace

// The image parameter is unused. The marks come entirely from the game that playedGame rebuilds
// from the record.
std::vector<MapMarks> marksFromRecord(const GenerationRecord& record, const RomImage&) {
    return marksFromGame(record, playedGame(record));
}

std::vector<MapMarks> marksFromGame(const GenerationRecord& record, const PlayedGame& game) {
    std::vector<MapMarks> marks(kWorldCount);
    // Route words are computed once for all worlds. The route note needs both these words and the
    // record's own routes.
    const auto routes = routeWords(record, game);
    for (int world = 1; world <= kWorldCount; ++world) {
        MapMarks& m = marks[static_cast<std::size_t>(world - 1)];
        addLevels(record, game, world, m);
        // An empty level table means the input's table could not be read. The world still gets its
        // objects, pipes and notes.
        if (game.levels[static_cast<std::size_t>(world - 1)].empty()) {
            m.notes.push_back("The world's level table cannot be read from this image; its spots are not marked.");
        }
        addObjects(game, world, m);
        for (const auto& pair : game.pipes[static_cast<std::size_t>(world - 1)]) {
            m.pipes.push_back({{pair[0].screen, pair[0].row, pair[0].column},
                               {pair[1].screen, pair[1].row, pair[1].column}});
        }
        addNotes(game, world, m);
        if (routes && record.routes) {
            const auto w = static_cast<std::size_t>(world - 1);
            const RouteWords& words = (*routes)[w];
            m.notes.push_back("Way through: " + words.summary + (words.aids.empty() ? "" : ", " + words.aids));
            // The route line is drawn only when a way through was found. Otherwise the note alone
            // explains why none was found.
            if (words.found) {
                const overworld::WorldRoute& route = (*record.routes)[w];
                m.route = RouteMark{route.walked, route.cleared, words.summary};
            }
        }
    }
    return marks;
}

SpoilerHeader spoilerHeaderFor(const GenerationRecord& r) {
    std::string hash;
    for (const int symbol : r.hashSymbols) {
        // Hash symbols are named through kHashSymbolNames and joined with commas.
        hash += (hash.empty() ? "" : ", ") + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]);
    }
    std::string options;
    for (const OptionSwitch& s : kOptionSwitches) {
        // Each switch names a bool member of the options through a member pointer. Captions of the
        // ones set are listed in table order, or "none" when no switch is set.
        if (r.options.*(s.member)) {
            options += (options.empty() ? "" : ", ") + std::string(s.caption);
        }
    }
    // An index past kColourNames prints as its number. A negative tunicColor converts to a very
    // large size_t and so also prints as a number.
    const auto colour = static_cast<std::size_t>(r.options.tunicColor);
    return {"Brimvale Randomizer spoiler",
            {"Hash: " + hash, "Seed: " + std::to_string(r.seed), "Flags: " + r.flags,
             "Options: " + (options.empty() ? std::string("none") : options),
             "Colour: " + (colour < looks::kColourNames.size() ? std::string(looks::kColourNames[colour])
                                                                : std::to_string(r.options.tunicColor)),
             "Version: " + r.version,
             "Image: " + imageLine(r.imageName, r.imageFileCrc)}};
}

std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage, const ImageIdentity& input) {
    return renderSpoilerHtml(outputImage, input, marksFromRecord(record, outputImage), spoilerHeaderFor(record),
                             spoilerText(record));
}

std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage) {
    // Builds the input's identity from the CRC, name, header flag and file CRC stored in the
    // record.
    return spoilerHtmlFor(record, outputImage, ImageIdentity{record.imageCrc, record.imageName, record.headerAdded, record.imageFileCrc});
}


}  // namespace brimvale::maps
