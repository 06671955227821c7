#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "steps/looks/player_palette.h"

namespace brimvale {

// The entries of the Mario colour list, in list order (the palette step's
// own list); the last one draws a colour at random.
using looks::kColourNames;
using looks::kRandomColour;

// A list position from its number (0 to 10) or its name, any letter case.
std::optional<int> colourIndex(const std::string& text);

}  // namespace brimvale
