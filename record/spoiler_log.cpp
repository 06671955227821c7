/*
 * Builds the spoiler log from a GenerationRecord in two forms: a plain text report (spoilerText)
 * and a JSON document (spoilerJson). Both first build a LevelNames from the record, which turns
 * spots, stage headers and enemy lists into level names. Each then walks the record's optional
 * parts and writes only those that are present. The text form groups per-world decisions under
 * "World n" headings, then "Whole game" rows, then titled sections filled through one shared Rows
 * buffer that section empties after each use. The JSON form nests the same data under the levels,
 * overworld, items, enemies and looks keys.
 */
#include "record/spoiler_log.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/hex_text.h"
#include "core/image_identity.h"
#include "record/game_names.h"
#include "steps/patches/hash_symbol_names.h"

namespace brimvale {

namespace {

using nlohmann::json;

// Every hex number in the log goes through the offset style of hexText with the given digit count.
std::string hex(std::uint64_t value, int digits) { return hexText(value, HexStyle::offset, digits); }

// Used for every fallback name that points at raw image data: lock bytes, stage headers and enemy
// lists.
std::string fileOffset(std::int64_t offset) { return "file offset " + hex(static_cast<std::uint64_t>(offset), 5); }

// "  label      value": labels padded to one column.
void line(std::string& out, std::string_view label, std::string_view value, std::size_t width = 14) {
    out += "  ";
    out += label;
    // At least one space always separates label and value, even when the label fills or passes the
    // width. Example: width 14 and label "Hash" give 10 spaces, so the value starts 16 characters
    // in.
    out.append(label.size() < width ? width - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

// A titled section of label and value rows, the labels padded to the longest
// one (a row without a value heads the rows without a label below it);
// nothing when there are no rows. Takes the rows, leaving none.
using Rows = std::vector<std::pair<std::string, std::string>>;
// The rows are taken by reference so the caller can refill the same buffer for the next section.
void section(std::string& out, std::string_view title, Rows& rows) {
    if (rows.empty()) {
        return;
    }
    std::size_t width = 0;
    for (const auto& [label, value] : rows) {
        // Headings count toward the width too. Example: a longest label of 20 characters gives
        // width 22, so every value starts two spaces past that label.
        width = std::max(width, label.size() + 2);
    }
    // The blank line keeps each section apart from the text before it.
    out += "\n";
    out += title;
    out += "\n";
    for (const auto& [label, value] : rows) {
        if (value.empty()) {
            out += "  " + label + "\n";  // a heading for the rows below it
        } else if (label.empty()) {
            // A value with no label is indented four spaces, so it reads as belonging to the
            // heading above it.
            out += "    " + value + "\n";
        } else {
            line(out, label, value, width);
        }
    }
    // Emptying here is what lets spoilerText reuse one Rows for every section; without it, each
    // section would repeat the rows of the ones before.
    rows.clear();
}

// The label column of a world's section.
constexpr std::size_t kWorldColumn = 14;

// The separator goes only between values, and an empty range gives an empty string. Example: {3,
// 1, 2} with " > " gives "3 > 1 > 2".
std::string joinInts(const auto& values, std::string_view separator) {
    std::string text;
    for (const auto v : values) {
        text += (text.empty() ? "" : std::string(separator)) + std::to_string(v);
    }
    return text;
}

// --- names -------------------------------------------------------------------

std::string spotText(const levels::SpotRef& spot) {
    // The plain form of a spot, used when no level name is known and to show where a moved level
    // came from.
    return "World " + std::to_string(spot.world) + ", entry " + std::to_string(spot.entry);
}

// A lost level with known pointers is named from them; otherwise the number alone is shown.
std::string lostName(int number) {
    const auto pointers = lostLevelPointers(number);
    return pointers ? lostLevelName(number, *pointers) : "Lost level " + std::to_string(number);
}

// A nonzero lostLevel marks a lost level as the origin; otherwise the origin is the spot in from.
// The text log prints this raw form next to the named one.
std::string originText(const LevelOrigin& origin) {
    return origin.lostLevel != 0 ? "lost level " + std::to_string(origin.lostLevel) : spotText(origin.from);
}

// The names of the input's levels, worked out once per spoiler: by spot, and
// by the stage header and enemy list each level owns (the first level that
// names one owns it; the lost levels come last).
class LevelNames {
public:
    // spots_ has room for eight worlds, so inputLevels must hold no more than eight.
    explicit LevelNames(const GenerationRecord& r) {
        for (std::size_t w = 0; w < r.inputLevels.size(); ++w) {
            const int world = static_cast<int>(w + 1);
            for (std::size_t e = 0; e < r.inputLevels[w].size(); ++e) {
                const LevelPointers& level = r.inputLevels[w][e];
                // The name is stored by spot first, then offered as the owner of the level's stage
                // header and enemy list.
                spots_[w].push_back(levelName(world, static_cast<int>(e), level));
                own(level, spots_[w].back());
            }
        }
        // Lost levels 1 to 9 are offered last, so they name only headers and lists that no input
        // level already owns.
        for (int number = 1; number <= 9; ++number) {
            if (const auto lost = lostLevelPointers(number)) {
                own(*lost, lostLevelName(number, *lost));
            }
        }
    }

    // The input's level at a spot by name, or by world and entry.
    std::string spot(const levels::SpotRef& spot) const {
        // A world outside 1 to 8, or an entry past the world's table, falls back to the plain
        // "World w, entry e" text.
        if (spot.world >= 1 && spot.world <= 8) {
            const auto& world = spots_[static_cast<std::size_t>(spot.world - 1)];
            if (spot.entry >= 0 && static_cast<std::size_t>(spot.entry) < world.size()) {
                return world[static_cast<std::size_t>(spot.entry)];
            }
        }
        return spotText(spot);
    }

    // Names what a spot now holds: the lost level's name, or the name of the input level at the
    // source spot.
    std::string origin(const LevelOrigin& origin) const {
        return origin.lostLevel != 0 ? lostName(origin.lostLevel) : spot(origin.from);
    }

    // The level that owns a stage header, else the header's file offset.
    std::string stage(std::int64_t header) const {
        // stages_ is keyed by the header's file offset, as worked out from tileset and layout
        // pointer in own.
        const auto owner = stages_.find(header);
        return owner != stages_.end() ? owner->second : "stage header at " + fileOffset(header);
    }

    // The level that owns an enemy list, else the list's file offset.
    std::string enemyList(const enemies::EnemyListChanges& list) const {
        // The lookup goes by the list's enemy pointer, but the fallback shows the list's file
        // offset instead.
        const auto owner = lists_.find(list.enemyPointer);
        return owner != lists_.end() ? owner->second : "enemy list at " + fileOffset(list.listStart);
    }

private:
    void own(const LevelPointers& level, const std::string& name) {
        // A zero layout pointer registers no stage header, and neither does one whose file offset
        // cannot be worked out.
        if (level.layoutPointer != 0) {
            if (const auto header = layoutFileOffset(level.tileset, level.layoutPointer)) {
                // emplace leaves an existing entry alone, so a header shared by several levels
                // keeps the name of the first level in world and entry order.
                stages_.emplace(*header, name);
            }
        }
        // The enemy list is registered for every level, and here too the first owner wins.
        lists_.emplace(level.enemyPointer, name);
    }

    // Level names by world (index 0 is World 1), then by entry.
    std::array<std::vector<std::string>, 8> spots_;
    std::unordered_map<std::int64_t, std::string> stages_;
    std::unordered_map<std::uint16_t, std::string> lists_;
};

// A code with no known name is shown as "object" plus two hex digits.
std::string objectName(int code) {
    const auto name = enemyName(code);
    return name ? std::string(*name) : "object " + hex(static_cast<std::uint64_t>(code), 2);
}

// An unnamed music code is shown in decimal.
std::string musicText(int code) {
    const auto name = musicName(code);
    return name ? std::string(*name) : "music " + std::to_string(code);
}

// An unnamed map object kind is shown as two hex digits.
std::string mapKindText(int kind) {
    const auto name = mapObjectKindName(kind);
    return name ? std::string(*name) : "map object kind " + hex(static_cast<std::uint64_t>(kind), 2);
}

std::string_view placeName(items::ItemPlace place) {
    switch (place) {
        case items::ItemPlace::hammerBros: return "map object";
        case items::ItemPlace::stageChest: return "stage chest";
        case items::ItemPlace::castleGift: return "Princess's gift";
        case items::ItemPlace::whistleSpot: return "whistle place";
    }
    // Reached only by a value outside the four handled places.
    return "place";
}

// Princess's gifts are named by world (index 0 is World 1). Other places get their 1-based index
// and file offset. Example: a stage chest with index 0 reads "stage chest 1 (file offset ...)".
std::string placeText(const items::PlacedItem& p) {
    if (p.place == items::ItemPlace::castleGift) {
        return "World " + std::to_string(p.index + 1) + " gift";
    }
    return std::string(placeName(p.place)) + " " + std::to_string(p.index + 1) + " (" + fileOffset(p.offset) + ")";
}

// Row breaks read as blanks; the first words are enough to tell a text.
std::string textPreview(std::string_view pooled) {
    constexpr std::size_t kShown = 40;
    std::string text;
    for (const char c : pooled) {
        if (c != '#') {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    if (text.size() > kShown) {
        text = text.substr(0, kShown) + "...";
    }
    return text;
}

// The count comes from the battle's enemy pointer; when it is unknown, the text leaves the number
// out.
std::string brosText(const levels::BattleSetupChoice& battle) {
    const auto bros = brosInBattle(battle.enemyPointer);
    if (!bros) {
        return "Bros of the touched object's kind";
    }
    // Example: a count of 1 reads "1 Bro of the touched object's kind", and 3 reads "3 Bros ...".
    return std::to_string(*bros) + (*bros == 1 ? " Bro" : " Bros") + " of the touched object's kind";
}

}  // namespace

std::string jsonString(std::string_view text) {
    // Dumps on one line; the replace handler writes invalid UTF-8 as U+FFFD instead of throwing.
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string spoilerText(const GenerationRecord& r) {
    const LevelNames names(r);
    std::string out = "Brimvale Randomizer spoiler log\n\n";
    std::string hash;
    // Each symbol is used as an index into kHashSymbolNames, so every symbol must be a valid index
    // there.
    for (const int symbol : r.hashSymbols) {
        hash += (hash.empty() ? "" : ", ") + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]);
    }
    line(out, "Hash", hash);
    line(out, "Seed", std::to_string(r.seed));
    line(out, "Flags", r.flags);
    line(out, "Colour", std::to_string(r.options.tunicColor));
    line(out, "Version", r.version);
    line(out, "Image",
         r.imageName.empty() ? "CRC-32 " + crcText(r.imageCrc) : r.imageName + " (CRC-32 " + crcText(r.imageCrc) + ")");
    // The extra lines for an unknown image or an added header have empty labels, so they line up
    // under "Image".
    if (r.imageName.empty()) {
        line(out, "", unknownImageLine(r.imageCrc));
    }
    if (r.headerAdded) {
        line(out, "", headerAddedLine());
    }
    // The switches that are on, a few to a line.
    std::vector<std::string> on;
    for (const OptionSwitch& s : kOptionSwitches) {
        // Each table entry holds a pointer to a bool member of GameOptions, read here through the
        // record's options.
        if (r.options.*(s.member)) {
            on.emplace_back(s.name);
        }
    }
    if (on.empty()) {
        line(out, "Switches", "none");
    }
    // Four names to a line, and only the first line is labelled. Example: six switches on give a
    // line of four under "Switches", then an unlabelled line of two.
    for (std::size_t i = 0; i < on.size(); i += 4) {
        std::string names;
        for (std::size_t j = i; j < std::min(i + 4, on.size()); ++j) {
            names += (j == i ? "" : ", ") + on[j];
        }
        line(out, i == 0 ? "Switches" : "", names);
    }

    // Worked out once and used both for the per-world sections and for the lost levels under
    // "Whole game".
    const std::vector<LevelMove> moves = levelMoves(r);
    for (int world = 1; world <= 8; ++world) {
        // Each world's rows go to a string of their own, which is printed only if something was
        // written to it.
        std::string section;
        const auto w = static_cast<std::size_t>(world - 1);
        for (const LevelMove& m : moves) {
            if (m.spot.world == world) {
                // Each row shows the level now at the spot by name, the input level it replaced,
                // and the raw origin.
                line(section, "entry " + std::to_string(m.spot.entry),
                     names.origin(m.origin) + "  (was " + names.spot(m.spot) + "; from " + originText(m.origin) + ")",
                     kWorldColumn);
            }
        }
        if (r.hammerSpots) {
            for (const auto& battle : r.hammerSpots->battles) {
                if (battle.spot.world == world) {
                    line(section, "battle",
                         "entry " + std::to_string(battle.spot.entry) + ": " + brosText(battle) + ", tileset " +
                             std::to_string(battle.tileset) + ", layout " + hex(battle.layoutPointer, 4),
                         kWorldColumn);
                }
            }
        }
        if (r.levelShuffle && w < r.levelShuffle->bonusWorlds.size()) {
            line(section, "bonus area", "World " + std::to_string(r.levelShuffle->bonusWorlds[w]) + "'s", kWorldColumn);
        }
        if (r.levelShuffle) {
            // Each shuffle set that covers this world adds its own castle ship row; castleOrder
            // holds 0-based worlds, hence the + 1.
            for (const auto& set : r.levelShuffle->sets) {
                if (w < set.castleOrder.size()) {
                    line(section, "castle ship", "the airship of World " + std::to_string(set.castleOrder[w] + 1),
                         kWorldColumn);
                }
            }
        }
        if (r.castleItems && w < r.castleItems->gifts.size()) {
            line(section, "gift", itemName(r.castleItems->gifts[w]), kWorldColumn);
        }
        if (r.koopaKidHp && w < r.koopaKidHp->stomps.size()) {
            line(section, "Koopa Kid", std::to_string(r.koopaKidHp->stomps[w]) + " stomps", kWorldColumn);
        }
        if (r.earthquakes) {
            // Earthquake worlds are stored as world numbers (1 to 8) and compared directly with
            // world.
            for (const int quake : r.earthquakes->worlds) {
                if (quake == world) {
                    line(section, "earthquake", "the Koopa Kid shakes the ground", kWorldColumn);
                }
            }
        }
        if (r.pipes) {
            for (const auto& p : r.pipes->worlds) {
                if (p.world != world) {
                    continue;
                }
                // A summary row for the world, then one unlabelled row per pair showing both ends.
                line(section, "pipes",
                     std::to_string(p.pairs.size()) + " pairs, " + std::to_string(p.attempts) + " attempts",
                     kWorldColumn);
                for (const auto& pair : p.pairs) {
                    auto end = [](const overworld::PipeEndSpot& e) {
                        return "screen " + std::to_string(e.screen) + " column " + std::to_string(e.column) + " row " +
                               std::to_string(e.row);
                    };
                    line(section, "", end(pair[0]) + "  <->  " + end(pair[1]), kWorldColumn);
                }
            }
        }
        if (r.mapBros) {
            for (const auto& object : r.mapBros->objects) {
                if (object.world == world) {
                    line(section, "map object",
                         "slot " + std::to_string(object.slot) + ": " + mapKindText(object.now) + " (was " +
                             mapKindText(object.was) + ")",
                         kWorldColumn);
                }
            }
        }
        // A world with nothing recorded gets no heading at all.
        if (!section.empty()) {
            out += "\nWorld " + std::to_string(world) + "\n" + section;
        }
    }

    std::string game;
    if (r.worldOrder) {
        // "Whole game" uses a wider label column of 16 for labels such as "Hammer locks".
        line(game, "World order", joinInts(r.worldOrder->order, " > "), 16);
    }
    if (r.warps) {
        line(game, "Warp zone", "to worlds " + joinInts(r.warps->destinations, ", "), 16);
    }
    if (r.cardLayout) {
        // Splits the faces into three rows of six, so faces must hold at least 18 entries.
        for (std::size_t row = 0; row < 3; ++row) {
            const std::vector<int> faces(r.cardLayout->faces.begin() + static_cast<std::ptrdiff_t>(6 * row),
                                         r.cardLayout->faces.begin() + static_cast<std::ptrdiff_t>(6 * row + 6));
            line(game, row == 0 ? "Card game" : "", joinInts(faces, " "), 16);
        }
    }
    if (r.cardPrizes) {
        for (std::size_t face = 0; face < r.cardPrizes->prizes.size(); ++face) {
            line(game, face == 0 ? "Card prizes" : "",
                 "face " + std::to_string(face) + ": " + itemName(r.cardPrizes->prizes[face]), 16);
        }
    }
    if (r.anchor) {
        line(game, "Anchor", "works as " + itemName(r.anchor->item), 16);
    }
    bool firstLost = true;
    // The first lost level's row carries the label; each one after it lines up below it.
    for (const LevelMove& m : moves) {
        if (m.origin.lostLevel != 0) {
            line(game, firstLost ? "Lost levels" : "", lostName(m.origin.lostLevel) + " on " + spotText(m.spot), 16);
            firstLost = false;
        }
    }
    if (r.hammerLocks) {
        line(game, "Hammer locks", "a hammer breaks every lock", 16);
    }
    if (r.autoscrollRemoved) {
        line(game, "Autoscroll", "removed from the stages", 16);
    }
    if (r.shipAutoscrollRemoved) {
        // When stage autoscroll was also removed, this row shares its "Autoscroll" label.
        line(game, r.autoscrollRemoved ? "" : "Autoscroll", "removed from the Koopa ships", 16);
    }
    if (r.palette) {
        line(game, "Mario", "colour " + hex(r.palette->colour, 2), 16);
    }
    // The heading is written even when no whole-game row was added.
    out += "\nWhole game\n" + game;

    // One buffer serves every section below, since section empties it after printing.
    Rows rows;
    for (const LockRecord& lock : lockRecords(r)) {
        // A lock with no known owner fortress is named by its lock byte's file offset.
        rows.push_back({lock.owner ? names.spot(*lock.owner) : "lock byte at " + fileOffset(lock.lockByte),
                        "opens lock " + std::to_string(lock.lockNumber)});
    }
    section(out, "Fortress locks", rows);
    if (r.chests) {
        for (const auto& place : r.chests->places) {
            rows.push_back({placeText(place), itemName(place.item)});
        }
    }
    section(out, "Chest items", rows);
    if (r.warpless) {
        for (const auto& place : r.warpless->replaced) {
            rows.push_back({placeText(place), itemName(place.item)});
        }
    }
    section(out, "Whistles replaced", rows);
    // One line per changed record under the level that owns the list.
    if (r.enemies) {
        for (const auto& list : r.enemies->lists) {
            // A heading row with an empty value, then one unlabelled row per changed record, so
            // the records print indented under the level that owns the list.
            rows.push_back({names.enemyList(list), ""});
            for (const auto& record : list.records) {
                rows.push_back({"", objectName(record.was) + " > " + objectName(record.now)});
            }
        }
    }
    section(out, "Enemies (was > now)", rows);
    if (r.itemBlocks) {
        for (const auto& stage : r.itemBlocks->stages) {
            rows.push_back({names.stage(stage.header),
                            std::to_string(stage.changed) + " changed: " + joinInts(stage.byGroup, " ")});
        }
    }
    section(out, "Item blocks (changed, by block group 0 to 3)", rows);
    if (r.letters) {
        // The pool index is shown 1-based here, while the JSON form keeps it 0-based.
        auto pooled = [](const text::PooledText& t) {
            return "#" + std::to_string(t.pool + 1) + " \"" + textPreview(t.text) + "\"";
        };
        for (std::size_t k = 0; k < r.letters->letters.size(); ++k) {
            rows.push_back({"letter " + std::to_string(k + 1), pooled(r.letters->letters[k])});
        }
        rows.push_back({"Bowser's letter", pooled(r.letters->bowserLetter)});
        for (std::size_t k = 0; k < r.letters->kingSpeeches.size(); ++k) {
            rows.push_back({"king, World " + std::to_string(k + 1), pooled(r.letters->kingSpeeches[k])});
        }
    }
    section(out, "Letters and king speeches", rows);
    if (r.music) {
        for (const auto& stage : r.music->stages) {
            rows.push_back({names.stage(stage.header), musicText(stage.music)});
        }
    }
    section(out, "Music", rows);
    // The steps are always listed, by their names in the step table.
    out += "\nSteps\n";
    for (const Step step : r.steps) {
        out += "  ";
        out += stepName(step);
        out += '\n';
    }
    return out;
}

namespace {

json spotJson(const LevelNames& names, const levels::SpotRef& spot) {
    // The name is the input level at the spot, or the plain spot text if the spot is out of range.
    return {{"world", spot.world}, {"entry", spot.entry}, {"name", names.spot(spot)}};
}

json itemJson(const items::PlacedItem& p) {
    return {{"offset", p.offset},
            {"place", placeName(p.place)},
            {"index", p.index},
            {"item", p.item},
            {"name", itemName(p.item)}};
}

json codeJson(int code, std::optional<std::string_view> name) {
    // An unknown name is written as JSON null, so readers can tell "no name" from a name.
    return {{"code", code}, {"name", name ? json(std::string(*name)) : json(nullptr)}};
}

json textJson(std::string_view place, const text::PooledText& t) {
    // The text is the same shortened preview used in the text log, not the full pooled text.
    return {{"place", place}, {"pool", t.pool}, {"text", textPreview(t.text)}};
}

}  // namespace

std::string spoilerJson(const GenerationRecord& r) {
    const LevelNames names(r);
    json doc;
    doc["version"] = kSpoilerJsonVersion;
    doc["program"] = r.version;
    // As a string, every 64-bit seed stays exact; readers that parse JSON numbers as doubles lose
    // digits past 2^53.
    doc["seed"] = std::to_string(r.seed);
    doc["flags"] = r.flags;
    doc["colour"] = r.options.tunicColor;
    json hash = json::array();
    for (const int symbol : r.hashSymbols) {
        hash.push_back({{"symbol", symbol}, {"name", patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]}});
    }
    doc["hash"] = std::move(hash);
    // An unknown image gets a null name rather than an empty string.
    doc["image"] = {{"crc32", crcText(r.imageCrc)},
                    {"name", r.imageName.empty() ? json(nullptr) : json(r.imageName)},
                    {"headerAdded", r.headerAdded}};
    json switches = json::object();
    for (const OptionSwitch& s : kOptionSwitches) {
        // Unlike the text log, which lists only the switches that are on, this writes every switch
        // with its state.
        switches[std::string(s.name)] = r.options.*(s.member);
    }
    doc["switches"] = std::move(switches);
    json steps = json::array();
    for (const Step step : r.steps) {
        steps.push_back(stepName(step));
    }
    doc["steps"] = std::move(steps);

    // levels
    json levels = json::object();
    json moves = json::array();
    json lostJoined = json::array();
    for (const LevelMove& m : levelMoves(r)) {
        // The origin is either {"lostLevel": n} or a world and entry, never both.
        json from = m.origin.lostLevel != 0 ? json{{"lostLevel", m.origin.lostLevel}}
                                            : json{{"world", m.origin.from.world}, {"entry", m.origin.from.entry}};
        moves.push_back({{"world", m.spot.world},
                         {"entry", m.spot.entry},
                         {"from", std::move(from)},
                         {"was", names.spot(m.spot)},
                         {"now", names.origin(m.origin)}});
        // A lost level joined to the game appears both among the moves and in this list.
        if (m.origin.lostLevel != 0) {
            lostJoined.push_back({{"lostLevel", m.origin.lostLevel},
                                  {"name", lostName(m.origin.lostLevel)},
                                  {"world", m.spot.world},
                                  {"entry", m.spot.entry}});
        }
    }
    levels["moves"] = std::move(moves);
    levels["lostLevelsJoined"] = std::move(lostJoined);
    json locks = json::array();
    for (const LockRecord& lock : lockRecords(r)) {
        // A lock whose fortress is not known gets null instead of a spot.
        locks.push_back({{"offset", lock.lockByte},
                         {"lockNumber", lock.lockNumber},
                         {"fortress", lock.owner ? spotJson(names, *lock.owner) : json(nullptr)}});
    }
    levels["fortressLocks"] = std::move(locks);
    json airships = json::array();
    json bonus = json::array();
    if (r.levelShuffle) {
        for (std::size_t w = 0; w < r.levelShuffle->bonusWorlds.size(); ++w) {
            // "world" is 1-based from the index; areaOfWorld is written exactly as stored.
            bonus.push_back({{"world", w + 1}, {"areaOfWorld", r.levelShuffle->bonusWorlds[w]}});
        }
        for (const auto& set : r.levelShuffle->sets) {
            for (std::size_t w = 0; w < set.castleOrder.size(); ++w) {
                // castleOrder holds 0-based worlds, so the airship's world gets + 1 to match the
                // 1-based "world".
                airships.push_back({{"world", w + 1}, {"airshipOfWorld", set.castleOrder[w] + 1}});
            }
        }
    }
    levels["castleAirships"] = std::move(airships);
    levels["bonusAreas"] = std::move(bonus);
    json battles = json::array();
    if (r.hammerSpots) {
        for (const auto& battle : r.hammerSpots->battles) {
            // A null bros means the count could not be worked out from the enemy pointer.
            const auto bros = brosInBattle(battle.enemyPointer);
            battles.push_back({{"world", battle.spot.world},
                               {"entry", battle.spot.entry},
                               {"tileset", battle.tileset},
                               {"enemyPointer", battle.enemyPointer},
                               {"layoutPointer", battle.layoutPointer},
                               {"bros", bros ? json(*bros) : json(nullptr)},
                               {"brosKind", "of the touched object's kind"}});
        }
    }
    levels["hammerBattles"] = std::move(battles);
    // Parts the record lacks become empty arrays, so these keys are always present.
    levels["worldOrder"] = r.worldOrder ? json(r.worldOrder->order) : json::array();
    levels["autoscrollRemoved"] = r.autoscrollRemoved;
    levels["shipAutoscrollRemoved"] = r.shipAutoscrollRemoved;
    doc["levels"] = std::move(levels);

    // overworld
    json overworld = json::object();
    json pipes = json::array();
    if (r.pipes) {
        for (const auto& p : r.pipes->worlds) {
            json pairs = json::array();
            for (const auto& pair : p.pairs) {
                json ends = json::array();
                for (const auto& end : pair) {
                    ends.push_back({{"screen", end.screen}, {"column", end.column}, {"row", end.row}});
                }
                pairs.push_back(std::move(ends));
            }
            pipes.push_back({{"world", p.world}, {"attempts", p.attempts}, {"pairs", std::move(pairs)}});
        }
    }
    overworld["pipes"] = std::move(pipes);
    overworld["warpDestinations"] = r.warps ? json(r.warps->destinations) : json::array();
    json objects = json::array();
    if (r.mapBros) {
        for (const auto& object : r.mapBros->objects) {
            objects.push_back({{"world", object.world},
                               {"slot", object.slot},
                               {"offset", object.offset},
                               {"was", codeJson(object.was, mapObjectKindName(object.was))},
                               {"now", codeJson(object.now, mapObjectKindName(object.now))}});
        }
    }
    overworld["mapObjects"] = std::move(objects);
    overworld["hammerLocks"] = r.hammerLocks;
    json whistles = json::array();
    if (r.warpless) {
        for (const auto& place : r.warpless->replaced) {
            whistles.push_back(itemJson(place));
        }
    }
    overworld["whistlesReplaced"] = std::move(whistles);
    doc["overworld"] = std::move(overworld);

    // items
    json itemsDoc = json::object();
    json chests = json::array();
    if (r.chests) {
        for (const auto& place : r.chests->places) {
            chests.push_back(itemJson(place));
        }
    }
    itemsDoc["chests"] = std::move(chests);
    json gifts = json::array();
    if (r.castleItems) {
        for (std::size_t w = 0; w < r.castleItems->gifts.size(); ++w) {
            const int item = r.castleItems->gifts[w];
            gifts.push_back({{"world", w + 1}, {"item", item}, {"name", itemName(item)}});
        }
    }
    itemsDoc["princessGifts"] = std::move(gifts);
    itemsDoc["cardLayout"] = r.cardLayout ? json(r.cardLayout->faces) : json::array();
    json prizes = json::array();
    if (r.cardPrizes) {
        for (std::size_t face = 0; face < r.cardPrizes->prizes.size(); ++face) {
            const int item = r.cardPrizes->prizes[face];
            prizes.push_back({{"face", face}, {"item", item}, {"name", itemName(item)}});
        }
    }
    itemsDoc["cardPrizes"] = std::move(prizes);
    // A null anchor means the record has no anchor decision.
    itemsDoc["anchor"] = r.anchor ? json{{"item", r.anchor->item}, {"name", itemName(r.anchor->item)}} : json(nullptr);
    json blocks = json::array();
    if (r.itemBlocks) {
        for (const auto& stage : r.itemBlocks->stages) {
            blocks.push_back({{"header", stage.header},
                              {"stage", names.stage(stage.header)},
                              {"changed", stage.changed},
                              {"byGroup", stage.byGroup}});
        }
    }
    itemsDoc["itemBlocks"] = std::move(blocks);
    doc["items"] = std::move(itemsDoc);

    // enemies
    json enemiesDoc = json::object();
    json lists = json::array();
    if (r.enemies) {
        for (const auto& list : r.enemies->lists) {
            json records = json::array();
            for (const auto& record : list.records) {
                // Each record keeps its own offset, and its list keeps the list's start offset and
                // enemy pointer.
                records.push_back({{"offset", record.at},
                                   {"was", codeJson(record.was, enemyName(record.was))},
                                   {"now", codeJson(record.now, enemyName(record.now))}});
            }
            lists.push_back({{"offset", list.listStart},
                             {"enemyPointer", list.enemyPointer},
                             {"stage", names.enemyList(list)},
                             {"records", std::move(records)}});
        }
    }
    enemiesDoc["lists"] = std::move(lists);
    enemiesDoc["koopaKidStomps"] = r.koopaKidHp ? json(r.koopaKidHp->stomps) : json::array();
    enemiesDoc["earthquakeWorlds"] = r.earthquakes ? json(r.earthquakes->worlds) : json::array();
    doc["enemies"] = std::move(enemiesDoc);

    // text and looks
    json looksDoc = json::object();
    json letters = json::array();
    if (r.letters) {
        for (std::size_t k = 0; k < r.letters->letters.size(); ++k) {
            letters.push_back(textJson("letter " + std::to_string(k + 1), r.letters->letters[k]));
        }
        letters.push_back(textJson("Bowser's letter", r.letters->bowserLetter));
        for (std::size_t k = 0; k < r.letters->kingSpeeches.size(); ++k) {
            letters.push_back(textJson("king, World " + std::to_string(k + 1), r.letters->kingSpeeches[k]));
        }
    }
    looksDoc["letters"] = std::move(letters);
    json music = json::array();
    if (r.music) {
        for (const auto& stage : r.music->stages) {
            music.push_back({{"header", stage.header},
                             {"stage", names.stage(stage.header)},
                             {"music", stage.music},
                             {"name", musicText(stage.music)}});
        }
    }
    looksDoc["music"] = std::move(music);
    // Both the choice and the resulting NES colour are written; null when the record has no
    // palette decision.
    looksDoc["marioColour"] =
        r.palette ? json{{"choice", r.palette->choice}, {"colour", r.palette->colour}} : json(nullptr);
    doc["looks"] = std::move(looksDoc);
    // Compact, single-line JSON followed by a newline; invalid UTF-8 is replaced rather than
    // thrown on.
    return doc.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace brimvale
