#include "record/spoiler_log.h"

#include <array>
#include <cstdio>
#include <utility>

#include "core/image_file.h"
#include "core/image_identity.h"
#include "steps/patches/hash_symbols.h"

namespace brimvale {

namespace {

std::string hex(std::uint64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// "  label      value": labels padded to one column.
void line(std::string& out, std::string_view label, std::string_view value, std::size_t width = 14) {
    out += "  ";
    out += label;
    out.append(label.size() < width ? width - label.size() : 1, ' ');
    out += value;
    out += '\n';
}

// The label column of a world's section.
constexpr std::size_t kWorldColumn = 14;

std::string joinInts(const std::vector<int>& values, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : std::string(separator)) + std::to_string(values[i]);
    }
    return text;
}

std::string pipeEndText(const PipeEnd& end) {
    return "screen " + std::to_string(end.screen) + " column " + std::to_string(end.column) + " row " +
           std::to_string(end.row);
}

std::string kindsText(const std::vector<KindCount>& kinds) {
    std::string text;
    for (const KindCount& k : kinds) {
        text +=
            (text.empty() ? "" : ", ") + std::to_string(k.count) + " x " + hex(static_cast<std::uint64_t>(k.kind), 2);
    }
    return text;
}

void namedSection(std::string& out, std::string_view title, const std::vector<NamedValue>& values) {
    if (values.empty()) {
        return;
    }
    out += "\n";
    out += title;
    out += "\n";
    std::size_t width = 0;
    for (const NamedValue& v : values) {
        width = std::max(width, v.name.size() + 2);
    }
    for (const NamedValue& v : values) {
        line(out, v.name, v.value, width);
    }
}

// --- JSON -------------------------------------------------------------------

// A small writer of one JSON document: objects and arrays are opened and
// closed in order, commas placed between members.
class JsonWriter {
public:
    std::string take() { return std::move(out_); }
    void openObject() {
        value();
        out_ += '{';
        first_.push_back(true);
    }
    void closeObject() {
        out_ += '}';
        first_.pop_back();
    }
    void openArray() {
        value();
        out_ += '[';
        first_.push_back(true);
    }
    void closeArray() {
        out_ += ']';
        first_.pop_back();
    }
    void key(std::string_view name) {
        separate();
        out_ += jsonString(name);
        out_ += ':';
        afterKey_ = true;
    }
    void string(std::string_view text) {
        value();
        out_ += jsonString(text);
    }
    void number(std::int64_t n) {
        value();
        out_ += std::to_string(n);
    }
    void boolean(bool b) {
        value();
        out_ += b ? "true" : "false";
    }
    void null() {
        value();
        out_ += "null";
    }

    void member(std::string_view name, std::string_view text) {
        key(name);
        string(text);
    }
    void member(std::string_view name, const char* text) {
        key(name);
        string(text);
    }
    void member(std::string_view name, std::int64_t n) {
        key(name);
        number(n);
    }
    void member(std::string_view name, int n) {
        key(name);
        number(n);
    }
    void member(std::string_view name, bool b) {
        key(name);
        boolean(b);
    }
    void intArray(std::string_view name, const std::vector<int>& values) {
        key(name);
        openArray();
        for (const int v : values) {
            number(v);
        }
        closeArray();
    }
    void stringArray(std::string_view name, const std::vector<std::string>& values) {
        key(name);
        openArray();
        for (const std::string& v : values) {
            string(v);
        }
        closeArray();
    }
    void namedArray(std::string_view name, std::string_view keyName, std::string_view valueName,
                    const std::vector<NamedValue>& values) {
        key(name);
        openArray();
        for (const NamedValue& v : values) {
            openObject();
            member(keyName, v.name);
            member(valueName, v.value);
            closeObject();
        }
        closeArray();
    }

private:
    void separate() {
        if (!first_.empty()) {
            if (!first_.back()) {
                out_ += ',';
            }
            first_.back() = false;
        }
    }
    void value() {
        if (afterKey_) {
            afterKey_ = false;
        } else {
            separate();
        }
    }

    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

void listChanges(JsonWriter& json, std::string_view name, const std::vector<ListChange>& changes) {
    json.key(name);
    json.openArray();
    for (const ListChange& change : changes) {
        json.openObject();
        json.member("where", change.where);
        json.member("changed", change.changed);
        json.key("into");
        json.openArray();
        for (const KindCount& k : change.into) {
            json.openObject();
            json.member("kind", k.kind);
            json.member("count", k.count);
            json.closeObject();
        }
        json.closeArray();
        json.closeObject();
    }
    json.closeArray();
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(u));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string spoilerText(const GenerationRecord& r) {
    std::string out = "Brimvale Randomizer spoiler log\n\n";
    std::string hash;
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
    if (r.imageName.empty()) {
        line(out, "", unknownImageLine(r.imageCrc));
    }
    if (r.headerAdded) {
        line(out, "", headerAddedLine());
    }
    // The switches that are on, a few to a line.
    std::vector<std::string> on;
    for (const OptionSwitch& s : kOptionSwitches) {
        if (r.options.*(s.member)) {
            on.emplace_back(s.name);
        }
    }
    if (on.empty()) {
        line(out, "Switches", "none");
    }
    for (std::size_t i = 0; i < on.size(); i += 4) {
        std::string names;
        for (std::size_t j = i; j < std::min(i + 4, on.size()); ++j) {
            names += (j == i ? "" : ", ") + on[j];
        }
        line(out, i == 0 ? "Switches" : "", names);
    }

    for (int world = 1; world <= 8; ++world) {
        std::string section;
        const std::string w = std::to_string(world);
        for (const LevelMove& m : r.levels) {
            if (m.world == world) {
                line(section, "entry " + std::to_string(m.entry),
                     m.now + "  (was " + m.was + "; from " + m.cameFrom + ")", kWorldColumn);
            }
        }
        const std::string worldKey = "World " + w;
        for (const NamedValue& v : r.hammerBattles) {
            if (v.name.rfind(worldKey + ",", 0) == 0) {
                line(section, "battle", v.name.substr(worldKey.size() + 2) + ": " + v.value, kWorldColumn);
            }
        }
        for (const NamedValue& v : r.bonusAreas) {
            if (v.name == worldKey) {
                line(section, "bonus area", v.value, kWorldColumn);
            }
        }
        for (const NamedValue& v : r.castleAirships) {
            if (v.name == worldKey) {
                line(section, "castle ship", v.value, kWorldColumn);
            }
        }
        for (const NamedValue& v : r.princessGifts) {
            if (v.name == worldKey) {
                line(section, "gift", v.value, kWorldColumn);
            }
        }
        if (world <= static_cast<int>(r.koopaKidHitPoints.size())) {
            line(section, "Koopa Kid HP", std::to_string(r.koopaKidHitPoints[static_cast<std::size_t>(world - 1)]),
                 kWorldColumn);
        }
        for (const int quake : r.earthquakeWorlds) {
            if (quake == world) {
                line(section, "earthquake", "the Koopa Kid shakes the ground", kWorldColumn);
            }
        }
        for (const WorldPipes& p : r.pipes) {
            if (p.world == world) {
                line(section, "pipes",
                     std::to_string(p.pairs.size()) + " pairs, " + std::to_string(p.attempts) + " attempts",
                     kWorldColumn);
                for (const auto& pair : p.pairs) {
                    line(section, "", pipeEndText(pair[0]) + "  <->  " + pipeEndText(pair[1]), kWorldColumn);
                }
            }
        }
        if (!section.empty()) {
            out += "\nWorld " + w + "\n" + section;
        }
    }

    std::string game;
    if (!r.worldOrder.empty()) {
        line(game, "World order", joinInts(r.worldOrder, " > "), 16);
    }
    if (!r.warpDestinations.empty()) {
        line(game, "Warp zone", "to worlds " + joinInts(r.warpDestinations, ", "), 16);
    }
    if (!r.cardLayout.empty()) {
        for (std::size_t row = 0; row < 3; ++row) {
            const std::vector<int> faces(r.cardLayout.begin() + static_cast<std::ptrdiff_t>(6 * row),
                                         r.cardLayout.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                                    6 * row + 6, r.cardLayout.size())));
            line(game, row == 0 ? "Card game" : "", joinInts(faces, " "), 16);
        }
    }
    for (std::size_t face = 0; face < r.cardPrizes.size(); ++face) {
        line(game, face == 0 ? "Card prizes" : "", "face " + std::to_string(face) + ": " + r.cardPrizes[face], 16);
    }
    if (!r.anchorEffect.empty()) {
        line(game, "Anchor", "works as " + r.anchorEffect, 16);
    }
    if (!r.lostLevelsJoined.empty()) {
        for (std::size_t i = 0; i < r.lostLevelsJoined.size(); ++i) {
            line(game, i == 0 ? "Lost levels" : "", r.lostLevelsJoined[i], 16);
        }
    }
    if (r.hammerLocks) {
        line(game, "Hammer locks", "a hammer breaks every lock", 16);
    }
    if (r.autoscrollRemoved) {
        line(game, "Autoscroll", "removed from the stages", 16);
    }
    if (r.shipAutoscrollRemoved) {
        line(game, r.autoscrollRemoved ? "" : "Autoscroll", "removed from the Koopa ships", 16);
    }
    if (!r.marioColour.empty()) {
        line(game, "Mario", "colour " + r.marioColour, 16);
    }
    out += "\nWhole game\n" + game;

    namedSection(out, "Fortress locks", r.fortressLocks);
    namedSection(out, "Map Hammer Bros", r.mapHammerBros);
    namedSection(out, "Chest items", r.chestItems);
    namedSection(out, "Whistles replaced", r.whistles);
    if (!r.enemies.empty()) {
        out += "\nEnemies\n";
        for (const ListChange& c : r.enemies) {
            line(out, c.where, std::to_string(c.changed) + " changed: " + kindsText(c.into), 20);
        }
    }
    if (!r.itemBlocks.empty()) {
        out += "\nItem blocks (changed: count x group)\n";
        for (const ListChange& c : r.itemBlocks) {
            line(out, c.where, std::to_string(c.changed) + " changed: " + kindsText(c.into), 20);
        }
    }
    namedSection(out, "Letters and king speeches", r.letters);
    namedSection(out, "Music", r.music);
    out += "\nSteps (image bytes changed)\n";
    for (const StepDecisions& s : r.steps) {
        line(out, s.step, std::to_string(s.bytesChanged), 26);
    }
    return out;
}

std::string spoilerJson(const GenerationRecord& r) {
    JsonWriter json;
    json.openObject();
    json.member("version", kSpoilerJsonVersion);
    json.member("program", r.version);
    json.member("seed", std::to_string(r.seed));
    json.member("flags", r.flags);
    json.member("colour", r.options.tunicColor);
    json.key("hash");
    json.openArray();
    for (const int symbol : r.hashSymbols) {
        json.openObject();
        json.member("symbol", symbol);
        json.member("name", patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]);
        json.closeObject();
    }
    json.closeArray();
    json.key("image");
    json.openObject();
    json.member("crc32", crcText(r.imageCrc));
    json.key("name");
    if (r.imageName.empty()) {
        json.null();
    } else {
        json.string(r.imageName);
    }
    json.member("headerAdded", r.headerAdded);
    json.closeObject();
    json.key("switches");
    json.openObject();
    for (const OptionSwitch& s : kOptionSwitches) {
        json.member(s.name, r.options.*(s.member));
    }
    json.closeObject();

    json.key("levels");
    json.openObject();
    json.key("moves");
    json.openArray();
    for (const LevelMove& m : r.levels) {
        json.openObject();
        json.member("world", m.world);
        json.member("entry", m.entry);
        json.member("was", m.was);
        json.member("now", m.now);
        json.member("from", m.cameFrom);
        json.closeObject();
    }
    json.closeArray();
    json.stringArray("lostLevelsJoined", r.lostLevelsJoined);
    json.namedArray("fortressLocks", "lock", "number", r.fortressLocks);
    json.namedArray("castleAirships", "world", "airship", r.castleAirships);
    json.namedArray("bonusAreas", "world", "area", r.bonusAreas);
    json.namedArray("hammerBattles", "spot", "terrain", r.hammerBattles);
    json.intArray("worldOrder", r.worldOrder);
    json.member("autoscrollRemoved", r.autoscrollRemoved);
    json.member("shipAutoscrollRemoved", r.shipAutoscrollRemoved);
    json.closeObject();

    json.key("overworld");
    json.openObject();
    json.key("pipes");
    json.openArray();
    for (const WorldPipes& p : r.pipes) {
        json.openObject();
        json.member("world", p.world);
        json.member("attempts", p.attempts);
        json.key("pairs");
        json.openArray();
        for (const auto& pair : p.pairs) {
            json.openArray();
            for (const PipeEnd& end : pair) {
                json.openObject();
                json.member("screen", end.screen);
                json.member("column", end.column);
                json.member("row", end.row);
                json.closeObject();
            }
            json.closeArray();
        }
        json.closeArray();
        json.closeObject();
    }
    json.closeArray();
    json.intArray("warpDestinations", r.warpDestinations);
    json.namedArray("mapHammerBros", "enemy", "kind", r.mapHammerBros);
    json.member("hammerLocks", r.hammerLocks);
    json.namedArray("whistlesReplaced", "spot", "item", r.whistles);
    json.closeObject();

    json.key("items");
    json.openObject();
    json.namedArray("chests", "spot", "item", r.chestItems);
    json.namedArray("princessGifts", "world", "item", r.princessGifts);
    json.intArray("cardLayout", r.cardLayout);
    json.stringArray("cardPrizes", r.cardPrizes);
    json.key("anchor");
    if (r.anchorEffect.empty()) {
        json.null();
    } else {
        json.string(r.anchorEffect);
    }
    listChanges(json, "itemBlocks", r.itemBlocks);
    json.closeObject();

    json.key("enemies");
    json.openObject();
    listChanges(json, "lists", r.enemies);
    json.intArray("koopaKidHitPoints", r.koopaKidHitPoints);
    json.intArray("earthquakeWorlds", r.earthquakeWorlds);
    json.closeObject();

    json.key("looks");
    json.openObject();
    json.namedArray("letters", "place", "text", r.letters);
    json.namedArray("music", "stage", "music", r.music);
    json.key("marioColour");
    if (r.marioColour.empty()) {
        json.null();
    } else {
        json.string(r.marioColour);
    }
    json.closeObject();

    json.key("steps");
    json.openArray();
    for (const StepDecisions& s : r.steps) {
        json.openObject();
        json.member("step", s.step);
        json.member("bytesChanged", s.bytesChanged);
        json.closeObject();
    }
    json.closeArray();
    json.closeObject();
    return json.take() + "\n";
}

std::string spoilerTextPathFor(const std::string& outputPath) {
    const std::string stem = outputPath.size() >= 4 && outputPath.compare(outputPath.size() - 4, 4, ".nes") == 0
                                 ? outputPath.substr(0, outputPath.size() - 4)
                                 : outputPath;
    return stem + ".spoiler.txt";
}

std::string spoilerJsonPathFor(const std::string& outputPath) {
    const std::string text = spoilerTextPathFor(outputPath);
    return text.substr(0, text.size() - 4) + ".json";
}

std::optional<std::string> writeSpoilerFiles(const std::string& inputPath, const std::string& outputPath,
                                             const GenerationRecord& record) {
    if (auto problem = writeTextBesideOutput(inputPath, spoilerTextPathFor(outputPath), spoilerText(record))) {
        return problem;
    }
    return writeTextBesideOutput(inputPath, spoilerJsonPathFor(outputPath), spoilerJson(record));
}

}  // namespace brimvale
