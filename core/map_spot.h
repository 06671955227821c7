#pragma once

#include <string>

namespace brimvale {

// A place on a world map as the world level tables give it: screen from 0,
// map row 2 to 10, column 0 to 15.
struct MapSpot {
    int screen = 0;
    int row = 2;
    int column = 0;
    bool operator==(const MapSpot&) const = default;
};

// The one way every file and view says where a spot is, as the map shows
// it to the player: screens counted from 1 as drawn under the map, row and
// column as the map grid (rows 2 to 10, columns 0 to 15). A number a file
// gives is the one its words give.
inline int shownScreen(int screen) { return screen + 1; }

// "screen 1, row 8, column 3"
inline std::string mapSpotText(const MapSpot& spot) {
    return "screen " + std::to_string(shownScreen(spot.screen)) + ", row " + std::to_string(spot.row) +
           ", column " + std::to_string(spot.column);
}

}  // namespace brimvale
