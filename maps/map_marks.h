#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/map_spot.h"

namespace brimvale::maps {

// What the spoiler marks on one world's map, in the words the player reads.
// The generation's decisions fill it; the drawing only reads it.

// A place on the map as the world level tables give it (core/map_spot.h,
// with mapSpotText, the words every spoiler file uses for it).
using brimvale::MapSpot;

struct LevelMark {
    MapSpot spot;
    std::string label;   // the level it holds now: "3-7", "5-Fortress 2", "Lost 4"
    std::string origin;  // where that level came from, shown on hover and beside the map
};

struct PipeMark {
    MapSpot from;
    MapSpot to;
};

struct ObjectMark {
    MapSpot start;
    std::string kind;   // "Hammer Bro", "HELP bubble", "Canoe"...
    std::string item;   // the chest item it carries; empty for none
    std::string badge;  // up to two letters on its marker ("H", "!"); empty: the kind's first letter
};

// The way through the world: a line through the spots walked, the levels
// to win numbered in the order they are won.
struct RouteMark {
    std::vector<MapSpot> walked;   // from the Start to the castle
    std::vector<MapSpot> cleared;  // in the order they are won
    std::string text;              // "5 levels, then the castle: 1-1, ..."
};

struct MapMarks {
    std::vector<LevelMark> levels;
    std::vector<PipeMark> pipes;
    std::vector<ObjectMark> objects;
    std::vector<std::string> notes;  // bonus area, airship, gift, Koopa Kid, card prizes, the way through...
    std::optional<RouteMark> route;  // none where no way was found
};

}  // namespace brimvale::maps
