#include "maps/record_marks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string_view>

#include "core/output_names.h"
#include "core/world_tables.h"
#include "maps/map_facts.h"
#include "record/game_names.h"
#include "record/spoiler_log.h"
#include "steps/items/item_places.h"
#include "steps/overworld/map_hammer_bros.h"
#include "steps/patches/hash_symbol_names.h"

namespace brimvale::maps {

namespace {

// Spots whose level players do not look for: marked only when a level moved
// onto them.
constexpr std::array<std::string_view, 5> kUnmarkedKinds{"path", "pipe", "start", "hammer_bros", "other"};

// The one named map object kind whose marker is not its name's first
// letter; a kind the facts do not name is marked "?".
constexpr std::uint8_t kHelpBubble = 0x01;

std::string spotRefText(const levels::SpotRef& spot) {
    return "World " + std::to_string(spot.world) + ", entry " + std::to_string(spot.entry);
}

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
    if (level == nullptr) {
        return {spotRefText(spot), shortName, std::nullopt};
    }
    const auto kind = levelKind(spot.world, spot.entry, *level);
    return {levelName(spot.world, spot.entry, *level), kind ? levelName(spot.world, spot.entry, *level) : shortName,
            kind};
}

Named originName(const GenerationRecord& record, const LevelOrigin& origin, int onWorld) {
    if (origin.lostLevel == 0) {
        return inputName(record, origin.from, onWorld);
    }
    const auto pointers = lostLevelPointers(origin.lostLevel);
    return {pointers ? lostLevelName(origin.lostLevel, *pointers) : "Lost level " + std::to_string(origin.lostLevel),
            "Lost " + std::to_string(origin.lostLevel), std::string_view("stage")};
}

void addLevels(const GenerationRecord& record, const RomImage& image, int world,
               const std::map<int, LevelOrigin>& moved, MapMarks& marks) {
    const WorldTable table = worldTable(image, world);
    for (int e = 0; e < table.count; ++e) {
        const MapSpot spot{image.highNibble(table.screenColumnAt(e)), image.highNibble(table.rowTilesetAt(e)),
                           image.lowNibble(table.screenColumnAt(e))};
        const levels::SpotRef here{world, e};
        const Named was = inputName(record, here, world);
        const auto move = moved.find(e);
        if (move == moved.end()) {
            if (was.kind &&
                std::find(kUnmarkedKinds.begin(), kUnmarkedKinds.end(), *was.kind) != kUnmarkedKinds.end()) {
                continue;
            }
            marks.levels.push_back({spot, was.label, was.full + ": not moved"});
            continue;
        }
        const Named now = originName(record, move->second, world);
        const std::string from = move->second.lostLevel != 0 ? "the lost levels" : spotRefText(move->second.from);
        marks.levels.push_back(
            {spot, now.label, now.full + ": from " + from + "; entry " + std::to_string(e) + " held " + was.full});
    }
}

void addObjects(const RomImage& image, int world, MapMarks& marks) {
    for (int slot = 0; slot < overworld::kMapObjectSlots; ++slot) {
        const std::int64_t at = overworld::kMapObjectSlots * (world - 1) + slot;
        const std::uint8_t kind = image.byte(overworld::kMapEnemyKinds + at);
        if (kind == 0) {
            continue;
        }
        const MapSpot start{image.byte(kMapObjectScreen + at), image.byte(kMapObjectY + at) / kTilePixels,
                            image.byte(kMapObjectX + at) / kTilePixels};
        const std::uint8_t item = image.byte(items::kHammerBrosItemTable + at);
        const auto name = mapObjectKindName(kind);
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", kind);
        marks.objects.push_back({start, name ? std::string(*name) : "map object kind " + std::string(code),
                                 item != 0 ? itemName(item) : std::string(),
                                 kind == kHelpBubble ? "!" : (name ? "" : "?")});
    }
}

void addNotes(const GenerationRecord& r, int world, MapMarks& marks) {
    const auto w = static_cast<std::size_t>(world - 1);
    if (r.levelShuffle && w < r.levelShuffle->bonusWorlds.size()) {
        marks.notes.push_back("Bonus area: World " + std::to_string(r.levelShuffle->bonusWorlds[w]) + "'s");
    }
    if (r.levelShuffle) {
        for (const auto& set : r.levelShuffle->sets) {
            if (w < set.castleOrder.size()) {
                marks.notes.push_back("Castle's airship: World " + std::to_string(set.castleOrder[w] + 1) + "'s");
            }
        }
    }
    if (r.castleItems && w < r.castleItems->gifts.size()) {
        marks.notes.push_back("Princess's gift: " + itemName(r.castleItems->gifts[w]));
    }
    if (r.koopaKidHp && w < r.koopaKidHp->stomps.size()) {
        const bool quake = r.earthquakes && std::find(r.earthquakes->worlds.begin(), r.earthquakes->worlds.end(),
                                                      world) != r.earthquakes->worlds.end();
        marks.notes.push_back("Koopa Kid: " + std::to_string(r.koopaKidHp->stomps[w]) + " stomps" +
                              (quake ? ", and an earthquake" : ""));
    } else if (r.earthquakes && std::find(r.earthquakes->worlds.begin(), r.earthquakes->worlds.end(), world) !=
                                    r.earthquakes->worlds.end()) {
        marks.notes.push_back("Koopa Kid: an earthquake");
    }
    // The card game can come up in every world.
    if (r.cardPrizes) {
        std::string prizes;
        for (std::size_t face = 0; face < r.cardPrizes->prizes.size(); ++face) {
            prizes += (face == 0 ? "" : ", ") + std::to_string(face) + " " + itemName(r.cardPrizes->prizes[face]);
        }
        marks.notes.push_back("Card game prizes by face: " + prizes);
    }
}

}  // namespace

std::vector<MapMarks> marksFromRecord(const GenerationRecord& record, const RomImage& outputImage) {
    std::vector<MapMarks> marks(kWorldCount);
    std::array<std::map<int, LevelOrigin>, kWorldCount> moved;
    for (const LevelMove& m : levelMoves(record)) {
        if (m.spot.world >= 1 && m.spot.world <= kWorldCount) {
            moved[static_cast<std::size_t>(m.spot.world - 1)][m.spot.entry] = m.origin;
        }
    }
    for (int world = 1; world <= kWorldCount; ++world) {
        MapMarks& m = marks[static_cast<std::size_t>(world - 1)];
        try {
            addLevels(record, outputImage, world, moved[static_cast<std::size_t>(world - 1)], m);
        } catch (const std::exception&) {
            m.levels.clear();
            m.notes.push_back("The world's level table cannot be read from this image; its spots are not marked.");
        }
        try {
            addObjects(outputImage, world, m);
        } catch (const std::exception&) {
            m.objects.clear();
            m.notes.push_back("The map objects' table cannot be read from this image; they are not marked.");
        }
        if (record.pipes) {
            for (const auto& p : record.pipes->worlds) {
                if (p.world == world) {
                    for (const auto& pair : p.pairs) {
                        m.pipes.push_back({{pair[0].screen, pair[0].row, pair[0].column},
                                           {pair[1].screen, pair[1].row, pair[1].column}});
                    }
                }
            }
        }
        addNotes(record, world, m);
    }
    return marks;
}

SpoilerHeader spoilerHeaderFor(const GenerationRecord& r) {
    std::string hash;
    for (const int symbol : r.hashSymbols) {
        hash += (hash.empty() ? "" : ", ") + std::string(patches::kHashSymbolNames[static_cast<std::size_t>(symbol)]);
    }
    return {"Brimvale Randomizer spoiler",
            {"Hash: " + hash, "Seed: " + std::to_string(r.seed), "Flags: " + r.flags, "Version: " + r.version,
             "Image: " + (r.imageName.empty() ? "CRC-32 " + crcText(r.imageCrc)
                                              : r.imageName + " (CRC-32 " + crcText(r.imageCrc) + ")")}};
}

std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage, const ImageIdentity& input) {
    return renderSpoilerHtml(outputImage, input, marksFromRecord(record, outputImage), spoilerHeaderFor(record),
                             spoilerText(record));
}

std::string spoilerHtmlFor(const GenerationRecord& record, const RomImage& outputImage) {
    return spoilerHtmlFor(record, outputImage, ImageIdentity{record.imageCrc, record.imageName, record.headerAdded});
}

std::string spoilerHtmlPathFor(const std::string& outputPath) { return companionPathFor(outputPath, ".spoiler.html"); }

}  // namespace brimvale::maps
