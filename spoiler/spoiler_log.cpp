/*
 * Writes the spoiler log for a GenerationRecord, both as indented plain text (spoilerText) and as
 * JSON (spoilerJson). Each first derives the PlayedGame with playedGame and then a SpoilerNaming
 * over the record and that game. The naming wraps a LevelNames table built once from the input
 * levels, so every level, stage header and enemy list is named as it stood in the input. The text
 * form collects label/value Rows per world and section, and section() prints and empties them; the
 * JSON form builds nlohmann objects. Route words are worked out once per log and shared by the
 * world sections. Each step's story comes from describe(), which visits the step's decision
 * variant with the same naming.
 */
#include "spoiler/spoiler_log.h"

#include <map>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/hex_text.h"
#include "core/image_identity.h"
#include "core/map_spot.h"
#include "spoiler/game_names.h"
#include "steps/decision_story.h"
#include "steps/items/item_places.h"
#include "steps/looks/player_palette.h"
#include "steps/patches/hash_symbol_names.h"

namespace brimvale {

namespace {

using nlohmann::json;

// Five hex digits, so every offset in the log has the same width.
std::string fileOffset(std::int64_t offset) {
    return "file offset " + hexText(static_cast<std::uint64_t>(offset), HexStyle::offset, 5);
}

// Where a level came from, for tools: {"lostLevel": n}, {"airship": world}
// or the input spot {"world": w, "entry": e}.
json originJson(const LevelOrigin& origin) {
    // A nonzero lostLevel or airship marks that kind of origin and is checked in that order. Only
    // when both are zero is the origin an input spot.
    if (origin.lostLevel != 0) {
        return {{"lostLevel", origin.lostLevel}};
    }
    if (origin.airship != 0) {
        return {{"airship", origin.airship}};
    }
    return {{"world", origin.from.world}, {"entry", origin.from.entry}};
}

std::string spotText(const levels::SpotRef& spot) {
    return "World " + std::to_string(spot.world) + ", entry " + std::to_string(spot.entry);
}

std::string lostName(int number) {
    // For a number with documented pointers, those same pointers are passed back, so
    // lostLevelName's comparison holds and the documented name is returned. Other numbers get the
    // plain "Lost level n".
    const auto pointers = lostLevelPointers(number);
    return pointers ? lostLevelName(number, *pointers) : "Lost level " + std::to_string(number);
}

// The names of the input's levels, worked out once per spoiler: by spot, and
// by the stage header and enemy list each level owns (the first level that
// names one owns it; the lost levels come last).
class LevelNames {
public:
    // Names and kinds are pushed in entry order, so spots_[w][e] and kinds_[w][e] describe
    // inputLevels[w][e]. Input spots claim their stage headers and enemy lists before any lost
    // level does. Because own() never replaces a claim, a header shared with a lost level keeps
    // the spot's name.
    explicit LevelNames(const GenerationRecord& r) {
        for (std::size_t w = 0; w < r.inputLevels.size(); ++w) {
            const int world = static_cast<int>(w + 1);
            for (std::size_t e = 0; e < r.inputLevels[w].size(); ++e) {
                const LevelPointers& level = r.inputLevels[w][e];
                spots_[w].push_back(levelName(world, static_cast<int>(e), level));
                kinds_[w].push_back(levelKind(world, static_cast<int>(e), level));
                own(level, spots_[w].back());
            }
        }
        // Numbers for which lostLevelPointers has nothing are skipped.
        for (int number = 1; number <= 9; ++number) {
            if (const auto lost = lostLevelPointers(number)) {
                own(*lost, lostLevelName(number, *lost));
            }
        }
    }

    // The input's level at a spot by name, or by world and entry.
    std::string spot(const levels::SpotRef& spot) const {
        // A spot outside the input's tables falls back to "World w, entry e".
        if (const auto e = entry(spot)) {
            return spots_[static_cast<std::size_t>(spot.world - 1)][*e];
        }
        return spotText(spot);
    }

    // The documented kind of the input's level at a spot ("stage", "path"...).
    std::optional<std::string_view> kind(const levels::SpotRef& spot) const {
        if (const auto e = entry(spot)) {
            return kinds_[static_cast<std::size_t>(spot.world - 1)][*e];
        }
        return std::nullopt;
    }

    // An airship origin is named "w-Airship" from its world number. Otherwise a lost level gets
    // its own name, and a spot origin gets the input level's name at that spot.
    std::string origin(const LevelOrigin& origin) const {
        if (origin.airship != 0) {
            return std::to_string(origin.airship) + "-Airship";
        }
        return origin.lostLevel != 0 ? lostName(origin.lostLevel) : spot(origin.from);
    }

    std::string stage(std::int64_t header) const {
        const auto owner = stages_.find(header);
        // A header no level claimed is shown by its file offset.
        return owner != stages_.end() ? owner->second : "stage header at " + fileOffset(header);
    }

    std::string enemyList(std::uint16_t pointer, std::int64_t listStart) const {
        const auto owner = lists_.find(pointer);
        return owner != lists_.end() ? owner->second : "enemy list at " + fileOffset(listStart);
    }

private:
    // Bounds-checks against the number of names recorded for the world, so spots_ is never indexed
    // past its end.
    std::optional<std::size_t> entry(const levels::SpotRef& spot) const {
        if (spot.world < 1 || spot.world > 8 || spot.entry < 0 ||
            static_cast<std::size_t>(spot.entry) >= spots_[static_cast<std::size_t>(spot.world - 1)].size()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(spot.entry);
    }

    // A level with layout pointer 0, or one whose tileset has no layout bank, claims no stage
    // header. Every level claims its enemy pointer, whatever its value. emplace keeps the first
    // claim.
    void own(const LevelPointers& level, const std::string& name) {
        if (level.layoutPointer != 0) {
            if (const auto header = layoutFileOffset(level.tileset, level.layoutPointer)) {
                stages_.emplace(*header, name);
            }
        }
        lists_.emplace(level.enemyPointer, name);
    }

    // Indexed [world - 1][entry], parallel to kinds_.
    std::array<std::vector<std::string>, 8> spots_;
    std::array<std::vector<std::optional<std::string_view>>, 8> kinds_;
    // Keyed by the stage header's file offset; lists_ is keyed by the raw enemy pointer.
    std::unordered_map<std::int64_t, std::string> stages_;
    std::unordered_map<std::uint16_t, std::string> lists_;
};

// The names a spoiler gives the game's things, for the decisions' own
// stories and for the played game.
class SpoilerNaming final : public GameNaming {
public:
    // Keeps references to the record and the game, so both must outlive the naming. LevelNames is
    // built here, once.
    SpoilerNaming(const GenerationRecord& record, const PlayedGame& game)
        : levels_(record), record_(record), game_(game) {}

    const LevelNames& levels() const { return levels_; }

    std::string item(int code) const override { return itemName(code); }
    std::string level(const levels::SpotRef& spot) const override { return levels_.spot(spot); }
    std::string origin(const LevelOrigin& origin) const override { return levels_.origin(origin); }
    // Builds the game as it stood just before the step began, at most once per step, and caches it
    // in before_. It starts from startingGame on the input and applies each listed step in turn.
    // It stops at the first step not before began, so only steps listed ahead of it are folded in.
    levels::LevelOrigin originWhen(Step began, const levels::SpotRef& spot) const override {
        // The game as it stood when the step began: the steps before it folded in.
        auto& before = before_[began];
        if (!before) {
            before = startingGame(record_.input, record_.inputLevels);
            for (const StepDecisions& step : record_.steps) {
                if (stepOf(step) >= began) {
                    break;
                }
                std::visit([&](const auto& decisions) { applyTo(decisions, *before, stepOf(step)); }, step);
            }
        }
        const auto w = static_cast<std::size_t>(spot.world - 1);
        // A spot outside the rebuilt game's tables gets an origin from the spot itself, with zero
        // in the other two fields.
        if (spot.world < 1 || spot.world > kWorlds || spot.entry < 0 ||
            static_cast<std::size_t>(spot.entry) >= before->levels[w].size()) {
            return {spot, 0, 0};
        }
        return before->levels[w][static_cast<std::size_t>(spot.entry)].origin;
    }
    std::string stage(std::int64_t header) const override { return levels_.stage(header); }
    std::string enemyList(std::uint16_t pointer, std::int64_t listStart) const override {
        return levels_.enemyList(pointer, listStart);
    }
    std::string enemy(int code) const override { return enemyText(code); }
    std::string mapObjectKind(int kind) const override { return mapObjectKindText(kind); }
    std::string music(int code) const override { return musicText(code); }
    std::string tileset(int tileset) const override { return tilesetName(tileset); }
    std::string cardFace(int face) const override { return cardFaceName(face); }
    std::optional<int> brosInBattle(std::uint16_t enemyPointer) const override {
        return ::brimvale::brosInBattle(enemyPointer);
    }

    // Tries the documented item places first, then the played game's map object chests, then the
    // Princess's gifts. The first match wins, and an unmatched offset is shown bare.
    std::string itemPlace(std::int64_t offset) const override {
        if (const auto name = itemPlaceName(offset)) {
            return std::string(*name);
        }
        for (const auto& world : game_.mapObjects) {
            for (const MapObjectAt& object : world) {
                if (object.chest.offset == offset) {
                    return mapObjectText(object);
                }
            }
        }
        for (std::size_t w = 0; w < game_.princessGifts.size(); ++w) {
            if (game_.princessGifts[w].offset == offset) {
                return "World " + std::to_string(w + 1) + ", Princess's gift";
            }
        }
        return fileOffset(offset);
    }

    // "World 3, Sledge Bro (slot 2)", by the kind the object has in the game.
    static std::string mapObjectText(const MapObjectAt& object) {
        return "World " + std::to_string(object.world) + ", " + mapObjectKindText(object.kind) + " (slot " +
               std::to_string(object.slot) + ")";
    }

private:
    LevelNames levels_;
    const GenerationRecord& record_;
    const PlayedGame& game_;
    // mutable because originWhen is a const override but fills this cache.
    mutable std::map<Step, std::optional<PlayedGame>> before_;
};

// The object's starting position on the map as a MapSpot.
MapSpot startOf(const MapObjectAt& object) { return {object.screen, object.row, object.column}; }

// The name of the step that set the value, or JSON null when no step did.
json setByJson(const SetBy& by) { return by ? json(stepName(*by)) : json(nullptr); }

// --- text layout ---------------------------------------------------------------

using Rows = std::vector<std::pair<std::string, std::string>>;

// A titled section of label and value rows, the labels padded to the
// longest one (a row without a value heads the rows without a label below
// it); nothing when there are no rows. Takes the rows, leaving none.
void section(std::string& out, std::string_view title, Rows& rows) {
    // Only rows with a value set the width: the longest such label plus two spaces. With the
    // labels "Hash" and "Options", the width is 9, so "Hash" gets five spaces of padding. Heading
    // rows do not widen the column.
    if (rows.empty()) {
        return;
    }
    std::size_t width = 0;
    for (const auto& [label, value] : rows) {
        if (!value.empty()) {
            width = std::max(width, label.size() + 2);
        }
    }
    out += "\n";
    out += title;
    out += "\n";
    // Decides the indent of unlabelled rows. Under a heading they get four spaces; otherwise they
    // are indented 2 + width so that they line up with the value above.
    bool underHeading = false;
    for (const auto& [label, value] : rows) {
        if (value.empty()) {
            out += "  " + label + "\n";  // a heading for the rows below it
            underHeading = true;
        } else if (label.empty()) {
            // A row of the heading above, or one more value of the row above.
            out += std::string(underHeading ? 4 : 2 + width, ' ') + value + "\n";
        } else {
            out += "  " + label + std::string(width - label.size(), ' ') + value + "\n";
            underHeading = false;
        }
    }
    // Emptied here so the caller can refill the same Rows for the next section.
    rows.clear();
}

// Spots whose level players do not look for: told only when a level moved
// from them or onto them is one players look for.
bool isPathSpot(std::optional<std::string_view> kind) {
    static constexpr std::array<std::string_view, 5> kPaths{"path", "pipe", "start", "hammer_bros", "other"};
    // An unknown kind counts as not a path, so undocumented spots are treated as ones players look
    // for.
    return kind && std::find(kPaths.begin(), kPaths.end(), *kind) != kPaths.end();
}

std::string koopaKidText(const KoopaKidAt& kid) {
    // Empty when the kid has no stomp count and no earthquake; worldRows then leaves out the Koopa
    // Kid row.
    std::string text = kid.stomps != 0 ? countOf(kid.stomps, "stomp", "stomps") : std::string();
    if (kid.earthquake) {
        text += (text.empty() ? "" : ", ") + std::string("earthquake");
    }
    return text;
}

std::string colourName(int choice) {
    // A choice outside kColourNames is shown by its number instead of being indexed.
    return choice >= 0 && choice < static_cast<int>(looks::kColourNames.size())
               ? std::string(looks::kColourNames[static_cast<std::size_t>(choice)])
               : "colour " + std::to_string(choice);
}

// "Red", or "Random: Plum" when the colour was drawn.
std::string colourText(const GenerationRecord& r, const PlayedGame& game) {
    std::string text = colourName(r.options.tunicColor);
    // The drawn colour is added only when the option asked for a random colour and the game
    // recorded one.
    if (r.options.tunicColor == looks::kRandomColour && game.colour) {
        text += ": " + colourName(game.colour->choice);
    }
    return text;
}

std::string hashText(const GenerationRecord& r) {
    std::string hash;
    for (const int symbol : r.hashSymbols) {
        // Each symbol is used as a direct index into kHashSymbolNames.
        hash += (hash.empty() ? "" : ", ") + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]);
    }
    return hash;
}

std::string imageText(const GenerationRecord& r) {
    return imageLine(r.imageName, r.imageFileCrc);
}

// Appends one world's rows in this order: moved levels, Hammer Bro battles, map objects, pipes,
// bonus area, castle airship, Princess's gift and Koopa Kid.
void worldRows(const PlayedGame& game, const SpoilerNaming& names, int world, Rows& rows) {
    const auto w = static_cast<std::size_t>(world - 1);
    const LevelNames& levels = names.levels();
    const auto& spots = game.levels[w];
    for (std::size_t e = 0; e < spots.size(); ++e) {
        const levels::SpotRef spot{world, static_cast<int>(e)};
        const LevelOrigin& origin = spots[e].origin;
        // A spot still holding its own input level is left out, so only moved levels are listed.
        if (origin.isOwnLevelOf(spot)) {
            continue;
        }
        // A path-like spot is labelled by its entry number, because its input level name would
        // tell players nothing.
        const std::string label = isPathSpot(levels.kind(spot)) ? "entry " + std::to_string(e) : levels.spot(spot);
        // An airship origin carries its world in airship, while a spot origin carries it in
        // from.world.
        const std::string from = origin.lostLevel != 0 ? "a lost level"
                                 : origin.airship != 0
                                     ? "from World " + std::to_string(origin.airship)
                                     : "from World " + std::to_string(origin.from.world);
        rows.push_back({label, levels.origin(origin) + " (" + from + ")"});
    }
    for (const levels::BattleSetupChoice& battle : game.hammerBattles) {
        if (battle.spot.world == world) {
            // When the facts list no count for this enemy data, the text just says "Bros".
            const auto bros = brosInBattle(battle.enemyPointer);
            rows.push_back({"battle, entry " + std::to_string(battle.spot.entry),
                            (bros ? countOf(*bros, "Bro", "Bros") : std::string("Bros")) +
                                " of the touched object's kind, " + tilesetName(battle.tileset) + " terrain"});
        }
    }
    bool heading = false;
    for (const MapObjectAt& object : game.mapObjects[w]) {
        // Kind 0 slots hold no object. The "Map objects" heading is pushed only before the first
        // real object, so a world without any gets no heading.
        if (object.kind == 0) {
            continue;
        }
        if (!heading) {
            rows.push_back({"Map objects", ""});
            heading = true;
        }
        std::string text = mapObjectKindText(object.kind) + " (" + mapSpotText(startOf(object)) + ")";
        if (object.chest.item != 0) {
            text += ": " + itemName(object.chest.item);
        }
        rows.push_back({"", text});
    }
    heading = false;
    for (const auto& pair : game.pipes[w]) {
        if (!heading) {
            rows.push_back({"Pipes", ""});
            heading = true;
        }
        rows.push_back({"", mapSpotText({pair[0].screen, pair[0].row, pair[0].column}) + "  <->  " +
                                mapSpotText({pair[1].screen, pair[1].row, pair[1].column})});
    }
    if (game.bonusAreas[w] != 0) {
        rows.push_back({"Bonus area", "World " + std::to_string(game.bonusAreas[w]) + "'s"});
    }
    // These lists may be shorter than the number of worlds, so each index is checked before use.
    if (w < game.castleAirships.size() && game.castleAirships[w] != 0) {
        rows.push_back({"Castle's airship", "World " + std::to_string(game.castleAirships[w]) + "'s"});
    }
    if (w < game.princessGifts.size() && game.princessGifts[w].item != 0) {
        rows.push_back({"Princess's gift", itemName(game.princessGifts[w].item)});
    }
    if (w < game.koopaKids.size()) {
        if (const std::string kid = koopaKidText(game.koopaKids[w]); !kid.empty()) {
            rows.push_back({"Koopa Kid", kid});
        }
    }
}

// The spots walked, a few to a line.
constexpr std::size_t kSpotsPerLine = 3;

void routeRows(const std::optional<std::array<RouteWords, 8>>& words, const GenerationRecord& r, int world,
               Rows& rows) {
    // No route words means the record holds no routes, so nothing is added.
    if (!words) {
        return;
    }
    const auto w = static_cast<std::size_t>(world - 1);
    const RouteWords& route = (*words)[w];
    rows.push_back({"Way through", route.summary});
    if (!route.aids.empty()) {
        rows.push_back({"", route.aids});
    }
    // Safe to dereference: routeWordsWith only returns words when r.routes is set.
    const auto& walked = (*r.routes)[w].walked;
    // Breaks the walk into lines of kSpotsPerLine spots, each continuation line starting with ">
    // ". Seven spots give "a > b > c", "> d > e > f" and "> g", and only the first line is
    // labelled "Walked".
    for (std::size_t i = 0; i < walked.size(); i += kSpotsPerLine) {
        std::string line;
        for (std::size_t k = i; k < std::min(walked.size(), i + kSpotsPerLine); ++k) {
            line += (k == 0 ? "" : k == i ? "> " : " > ") + mapSpotText(walked[k]);
        }
        rows.push_back({i == 0 ? "Walked" : "", line});
    }
}

void wholeGameRows(const PlayedGame& game, const SpoilerNaming& names, Rows& rows) {
    for (const ItemAt& chest : game.stageChests) {
        rows.push_back({names.itemPlace(chest.offset), itemName(chest.item)});
    }
    for (const ItemAt& whistle : game.whistlePlaces) {
        rows.push_back({names.itemPlace(whistle.offset), itemName(whistle.item)});
    }
    // Prints the 18 card faces as three rows of six, reading cardFaces[0] to cardFaces[17].
    for (std::size_t row = 0; row < 3; ++row) {
        std::string faces;
        for (std::size_t k = 6 * row; k < 6 * row + 6; ++k) {
            faces += (faces.empty() ? "" : ", ") + cardFaceName(game.cardFaces[k]);
        }
        rows.push_back({row == 0 ? "Card game" : "", faces});
    }
    // The prize's index is its card face number.
    for (std::size_t face = 0; face < game.cardPrizes.size(); ++face) {
        rows.push_back({face == 0 ? "Card prizes" : "",
                        cardFaceName(static_cast<int>(face)) + ": " + itemName(game.cardPrizes[face].item)});
    }
    if (game.anchorItem) {
        rows.push_back({"Anchor", "works as " + itemName(*game.anchorItem)});
    }
    if (game.worldOrder) {
        std::string order;
        for (const int world : *game.worldOrder) {
            order += (order.empty() ? "" : " > ") + std::to_string(world);
        }
        rows.push_back({"World order", order});
    }
    if (!game.warpDestinations.empty()) {
        std::string worlds;
        for (const int world : game.warpDestinations) {
            worlds += (worlds.empty() ? "" : ", ") + std::to_string(world);
        }
        rows.push_back({"Warp zone", "to Worlds " + worlds});
    }
    if (game.hammerBreaksLocks) {
        rows.push_back({"Hammer", "breaks fortress locks"});
    }
    if (game.autoscrollRemoved || game.shipAutoscrollRemoved) {
        // Picks one of three phrasings, depending on which of the two kinds of autoscrolling was
        // removed.
        rows.push_back({"Autoscrolling", game.autoscrollRemoved && game.shipAutoscrollRemoved
                                             ? "removed from the stages and the Koopa ships"
                                             : game.autoscrollRemoved ? "removed from the stages"
                                                                      : "removed from the Koopa ships"});
    }
    if (game.colour) {
        rows.push_back({"Mario", colourName(game.colour->choice)});
    }
}

}  // namespace

std::string jsonString(std::string_view text) {
    // Quotes and escapes the text as one JSON string. Invalid UTF-8 is replaced rather than thrown
    // on.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// The name of a level a route wins: the level its spot holds now (a
// spot players look for before a path-like one), else the map object that
// stands there as a level, else its place.
std::string stopName(const PlayedGame& game, const SpoilerNaming& names, int world, const MapSpot& spot) {
    // Scans the world's levels at this map spot. The first level players look for is returned at
    // once, and the first path-like one is kept as a fallback. A lost or airship origin never
    // counts as path-like. Next comes a map object of a standing-level kind at that spot, then the
    // path-like fallback, and finally the bare place.
    const auto w = static_cast<std::size_t>(world - 1);
    const LevelAt* any = nullptr;
    for (std::size_t e = 0; e < game.levels[w].size(); ++e) {
        const LevelAt& at = game.levels[w][e];
        if (at.spot != spot) {
            continue;
        }
        const bool pathLike =
            at.origin.lostLevel == 0 && at.origin.airship == 0 && isPathSpot(names.levels().kind(at.origin.from));
        if (!pathLike) {
            return names.origin(at.origin);
        }
        any = any != nullptr ? any : &at;
    }
    for (const MapObjectAt& object : game.mapObjects[w]) {
        if (startOf(object) == spot && std::find(overworld::kStandingLevelKinds.begin(),
                                                 overworld::kStandingLevelKinds.end(),
                                                 object.kind) != overworld::kStandingLevelKinds.end()) {
            return mapObjectKindText(object.kind);
        }
    }
    return any != nullptr ? names.origin(any->origin) : "the level at " + mapSpotText(spot);
}

std::optional<std::array<RouteWords, 8>> routeWordsWith(const GenerationRecord& r, const PlayedGame& game,
                                                       const SpoilerNaming& names) {
    if (!r.routes) {
        return std::nullopt;
    }
    std::array<RouteWords, 8> words;
    for (int world = 1; world <= kWorlds; ++world) {
        const auto w = static_cast<std::size_t>(world - 1);
        const overworld::WorldRoute& route = (*r.routes)[w];
        RouteWords& said = words[w];
        // An unfinishable world gets only the reason: no stops and no aids.
        said.found = route.finishable;
        if (!route.finishable) {
            said.summary = "not found on this image: " + route.why;
            continue;
        }
        std::string stops;
        for (const MapSpot& spot : route.cleared) {
            said.stops.push_back(stopName(game, names, world, spot));
            stops += (stops.empty() ? ": " : ", ") + said.stops.back();
        }
        // World 8 ends at Bowser's Castle and the others at "the castle". The cleared stops follow
        // after a colon, joined by commas.
        said.summary = countOf(route.panels, "level", "levels") + ", then " +
                       (world == kWorlds ? "Bowser's Castle" : "the castle") + stops;
        if (route.extraVisits > 0) {
            said.aids = "with " + countOf(route.extraVisits, "level", "levels") +
                        " lost once, to turn the drawbridges";
        }
        // The Hammer phrase opens with "with " when there was no drawbridge phrase; otherwise it
        // is joined with ", and ".
        if (route.hammersUsed > 0) {
            said.aids += (said.aids.empty() ? "with " : ", and ") + countOf(route.hammersUsed, "Hammer", "Hammers");
        }
    }
    return words;
}

}  // namespace

std::optional<std::array<RouteWords, 8>> routeWords(const GenerationRecord& record, const PlayedGame& game) {
    // Returns before building a SpoilerNaming, so a record without routes does not pay for
    // LevelNames.
    if (!record.routes) {
        return std::nullopt;
    }
    const SpoilerNaming names(record, game);
    return routeWordsWith(record, game, names);
}

std::string spoilerText(const GenerationRecord& r) {
    const PlayedGame game = playedGame(r);
    const SpoilerNaming names(r, game);
    const auto routes = routeWordsWith(r, game, names);
    std::string out = "Brimvale Randomizer spoiler log\n";
    Rows rows;
    // One Rows buffer is reused throughout; each section() call prints it and empties it for the
    // next.
    for (int world = 1; world <= kWorlds; ++world) {
        worldRows(game, names, world, rows);
        routeRows(routes, r, world, rows);
        section(out, "World " + std::to_string(world), rows);
    }
    wholeGameRows(game, names, rows);
    section(out, "Whole game", rows);
    for (const StageMusicAt& music : game.music) {
        rows.push_back({names.stage(music.header), musicText(music.music)});
    }
    section(out, "Music", rows);
    for (const items::StageBlockChanges& stage : game.itemBlocks) {
        rows.push_back({names.stage(stage.header), countOf(stage.changed, "item block", "item blocks") + " changed"});
    }
    section(out, "Item blocks", rows);

    rows.push_back({"Hash", hashText(r)});
    rows.push_back({"Seed", std::to_string(r.seed)});
    rows.push_back({"Flags", r.flags});
    // first stays true until a switch that is on is found, so a record with every switch off gets
    // "Options: none".
    bool first = true;
    for (const OptionSwitch& s : kOptionSwitches) {
        if (r.options.*(s.member)) {
            rows.push_back({first ? "Options" : "", std::string(s.caption)});
            first = false;
        }
    }
    if (first) {
        rows.push_back({"Options", "none"});
    }
    rows.push_back({"Colour", colourText(r, game)});
    rows.push_back({"Version", r.version});
    rows.push_back({"Image", imageText(r)});
    // When the image has no known name, an extra line about the unknown image follows.
    if (r.imageName.empty()) {
        rows.push_back({"", unknownImageLine(r.imageFileCrc)});
    }
    if (r.headerAdded) {
        rows.push_back({"", headerAddedLine()});
    }
    section(out, "Settings", rows);

    // Written directly rather than through section(), because each step's details go on indented
    // lines of their own.
    out += "\nSteps\n";
    for (const StepDecisions& step : r.steps) {
        // describe gets the same naming, so step stories use the same level and item names as the
        // sections above.
        const StepStory story = std::visit([&names](const auto& d) { return describe(d, names); }, step);
        out += "  " + std::string(stepTitle(stepOf(step))) + ": " + story.brief + "\n";
        for (const std::string& detail : story.details) {
            out += "    " + detail + "\n";
        }
    }
    return out;
}

namespace {

json itemJson(const ItemAt& at, const SpoilerNaming& names) {
    return {{"offset", at.offset}, {"item", at.item}, {"name", names.item(at.item)}, {"by", setByJson(at.by)}};
}

json spotJson(const MapSpot& spot) {
    // The screen is shown as the log shows it, and "text" repeats the text log's spot form.
    return {{"screen", shownScreen(spot.screen)}, {"row", spot.row}, {"column", spot.column}, {"text", mapSpotText(spot)}};
}

// Every item place of the game, with where it is.
json itemPlacesJson(const PlayedGame& game, const SpoilerNaming& names) {
    json places = json::array();
    for (const auto& world : game.mapObjects) {
        for (const MapObjectAt& object : world) {
            // Unlike worldJson, an empty object slot is still listed when it holds an item.
            if (object.kind == 0 && object.chest.item == 0) {
                continue;
            }
            json place = itemJson(object.chest, names);
            place["place"] = "map object";
            place["world"] = object.world;
            place["slot"] = object.slot;
            place["kind"] = namedCode(object.kind, mapObjectKindText(object.kind));
            place["where"] = SpoilerNaming::mapObjectText(object);
            places.push_back(std::move(place));
        }
    }
    // Princess's gifts carry their world; stage chests and whistle places carry none.
    auto add = [&](const ItemAt& at, std::string_view kind, std::optional<int> world) {
        json place = itemJson(at, names);
        place["place"] = kind;
        if (world) {
            place["world"] = *world;
        }
        place["where"] = names.itemPlace(at.offset);
        places.push_back(std::move(place));
    };
    for (std::size_t w = 0; w < game.princessGifts.size(); ++w) {
        add(game.princessGifts[w], "Princess's gift", static_cast<int>(w + 1));
    }
    for (const ItemAt& chest : game.stageChests) {
        add(chest, "stage chest", std::nullopt);
    }
    for (const ItemAt& whistle : game.whistlePlaces) {
        add(whistle, "whistle place", std::nullopt);
    }
    return places;
}

// A world's way through: null when the record holds no routes (a game not made).
json routeJson(const GenerationRecord& r, const std::optional<std::array<RouteWords, 8>>& words, int world) {
    // Null for every world when the record holds no routes.
    if (!r.routes || !words) {
        return nullptr;
    }
    const auto w = static_cast<std::size_t>(world - 1);
    const overworld::WorldRoute& route = (*r.routes)[w];
    const RouteWords& said = (*words)[w];
    json cleared = json::array();
    // Bounded by both lists. An unfinishable route has no stops, so its "cleared" array is empty.
    for (std::size_t i = 0; i < route.cleared.size() && i < said.stops.size(); ++i) {
        cleared.push_back({{"level", said.stops[i]}, {"spot", spotJson(route.cleared[i])}});
    }
    json walked = json::array();
    for (const MapSpot& spot : route.walked) {
        walked.push_back(spotJson(spot));
    }
    // "panels" is null for an unfinishable route, and "why" is null for a finishable one.
    return {{"found", route.finishable},
            {"panels", route.finishable ? json(route.panels) : json(nullptr)},
            {"cleared", std::move(cleared)},
            {"walked", std::move(walked)},
            {"hammersUsed", route.hammersUsed},
            {"extraVisits", route.extraVisits},
            {"text", said.summary},
            {"why", route.finishable ? json(nullptr) : json(route.why)}};
}

json worldJson(const PlayedGame& game, const SpoilerNaming& names, int world) {
    const auto w = static_cast<std::size_t>(world - 1);
    json levels = json::array();
    // Unlike the text log, every entry is listed, moved or not: "was" is the input's level at the
    // spot and "level" is the one there now.
    for (std::size_t e = 0; e < game.levels[w].size(); ++e) {
        const LevelAt& at = game.levels[w][e];
        levels.push_back(
            {{"entry", e},
             {"level", names.origin(at.origin)},
             {"was", names.level({world, static_cast<int>(e)})},
             {"from", originJson(at.origin)},
             {"by", setByJson(at.by)}});
    }
    json objects = json::array();
    for (const MapObjectAt& object : game.mapObjects[w]) {
        if (object.kind == 0) {
            continue;
        }
        objects.push_back({{"slot", object.slot},
                           {"offset", object.kindOffset},
                           {"kind", namedCode(object.kind, mapObjectKindText(object.kind))},
                           {"kindBy", setByJson(object.kindBy)},
                           {"start", spotJson(startOf(object))},
                           {"item", itemJson(object.chest, names)}});
    }
    json pipes = json::array();
    for (const auto& pair : game.pipes[w]) {
        pipes.push_back(json::array({spotJson({pair[0].screen, pair[0].row, pair[0].column}),
                                     spotJson({pair[1].screen, pair[1].row, pair[1].column})}));
    }
    json battles = json::array();
    for (const levels::BattleSetupChoice& b : game.hammerBattles) {
        if (b.spot.world == world) {
            const auto bros = brosInBattle(b.enemyPointer);
            battles.push_back({{"entry", b.spot.entry},
                               {"terrain", namedCode(b.tileset, tilesetName(b.tileset))},
                               {"bros", bros ? json(*bros) : json(nullptr)}});
        }
    }
    json doc = {{"world", world},
                {"levels", std::move(levels)},
                {"mapObjects", std::move(objects)},
                {"pipes", std::move(pipes)},
                {"hammerBattles", std::move(battles)},
                {"bonusArea", game.bonusAreas[w] != 0 ? json(game.bonusAreas[w]) : json(nullptr)}};
    // Only worlds 1 to 7 get castleAirship, princessGift and koopaKid; World 8's object lacks
    // those keys.
    if (w < 7) {
        const KoopaKidAt& kid = game.koopaKids[w];
        doc["castleAirship"] = game.castleAirships[w] != 0 ? json(game.castleAirships[w]) : json(nullptr);
        doc["princessGift"] = itemJson(game.princessGifts[w], names);
        doc["koopaKid"] = {{"stomps", kid.stomps != 0 ? json(kid.stomps) : json(nullptr)},
                           {"earthquake", kid.earthquake},
                           {"by", setByJson(kid.stompsBy ? kid.stompsBy : kid.earthquakeBy)}};
    }
    return doc;
}

json gameJson(const GenerationRecord& r, const PlayedGame& game, const SpoilerNaming& names) {
    // Route words are worked out here once and shared by every world's "route".
    const auto routes = routeWordsWith(r, game, names);
    json worlds = json::array();
    for (int world = 1; world <= kWorlds; ++world) {
        worlds.push_back(worldJson(game, names, world));
        worlds.back()["route"] = routeJson(r, routes, world);
    }
    json faces = json::array();
    for (const std::uint8_t face : game.cardFaces) {
        faces.push_back(namedCode(face, cardFaceName(face)));
    }
    json prizes = json::array();
    for (std::size_t face = 0; face < game.cardPrizes.size(); ++face) {
        json prize = itemJson(game.cardPrizes[face], names);
        prize["face"] = namedCode(static_cast<int>(face), cardFaceName(static_cast<int>(face)));
        prizes.push_back(std::move(prize));
    }
    json music = json::array();
    for (const StageMusicAt& m : game.music) {
        music.push_back({{"header", m.header},
                         {"offset", m.header + 8},
                         {"stage", names.stage(m.header)},
                         {"music", m.music},
                         {"name", musicText(m.music)},
                         {"by", stepName(m.by)}});
    }
    json blocks = json::array();
    for (const items::StageBlockChanges& s : game.itemBlocks) {
        blocks.push_back(
            {{"header", s.header}, {"stage", names.stage(s.header)}, {"changed", s.changed}, {"byGroup", s.byGroup}});
    }
    return {{"worlds", std::move(worlds)},
            {"items", itemPlacesJson(game, names)},
            {"cardGame", {{"faces", std::move(faces)}, {"facesBy", setByJson(game.cardFacesBy)}, {"prizes", std::move(prizes)}}},
            {"anchor", game.anchorItem ? json{{"item", *game.anchorItem}, {"name", itemName(*game.anchorItem)}}
                                       : json(nullptr)},
            {"itemBlocks", std::move(blocks)},
            {"worldOrder", game.worldOrder ? json(*game.worldOrder) : json(nullptr)},
            {"warpDestinations", game.warpDestinations},
            {"hammerBreaksLocks", game.hammerBreaksLocks},
            {"autoscrollRemoved", game.autoscrollRemoved},
            {"shipAutoscrollRemoved", game.shipAutoscrollRemoved},
            {"music", std::move(music)},
            {"marioColour", game.colour ? json{{"choice", game.colour->choice},
                                               {"name", colourName(game.colour->choice)},
                                               {"colour", game.colour->colour}}
                                        : json(nullptr)}};
}

}  // namespace

std::string spoilerJson(const GenerationRecord& r) {
    const PlayedGame game = playedGame(r);
    const SpoilerNaming names(r, game);
    json doc;
    doc["version"] = kSpoilerJsonVersion;
    doc["program"] = r.version;
    // The seed goes out as a decimal string.
    doc["seed"] = std::to_string(r.seed);
    doc["flags"] = r.flags;
    doc["colour"] = r.options.tunicColor;
    doc["colourName"] = colourName(r.options.tunicColor);
    json hash = json::array();
    for (const int symbol : r.hashSymbols) {
        hash.push_back({{"symbol", symbol}, {"name", patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]}});
    }
    doc["hash"] = std::move(hash);
    doc["image"] = {{"fileCrc32", crcText(r.imageFileCrc)},
                    {"crc32WithoutHeader", crcText(r.imageCrc)},
                    {"name", r.imageName.empty() ? json(nullptr) : json(r.imageName)},
                    {"headerAdded", r.headerAdded}};
    json switches = json::object();
    json captions = json::array();
    // "switches" records every switch by name as true or false, while "options" lists captions
    // only for the switches that are on.
    for (const OptionSwitch& s : kOptionSwitches) {
        switches[std::string(s.name)] = r.options.*(s.member);
        if (r.options.*(s.member)) {
            captions.push_back(s.caption);
        }
    }
    doc["switches"] = std::move(switches);
    doc["options"] = std::move(captions);

    json moves = json::array();
    // Unmoved levels are left out. "was" names the input level at the spot and "now" names the
    // level moved there.
    for (const LevelMove& m : levelMoves(game)) {
        json from = originJson(m.origin);
        moves.push_back({{"world", m.spot.world},
                         {"entry", m.spot.entry},
                         {"from", std::move(from)},
                         {"was", names.level(m.spot)},
                         {"now", names.origin(m.origin)}});
    }
    doc["levels"] = {{"moves", std::move(moves)}};
    doc["game"] = gameJson(r, game, names);

    json steps = json::array();
    for (const StepDecisions& step : r.steps) {
        StepStory story = std::visit([&names](const auto& d) { return describe(d, names); }, step);
        steps.push_back({{"step", stepName(stepOf(step))},
                         {"title", stepTitle(stepOf(step))},
                         {"brief", std::move(story.brief)},
                         {"decisions", std::move(story.decisions)}});
    }
    doc["steps"] = std::move(steps);
    // Compact output, with invalid UTF-8 replaced rather than thrown on, and a final newline.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace brimvale
