#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/game_options.h"

namespace brimvale::test_support {

// The option sets the whole-game property tests run over: every switch on;
// none; the presets; each switch off in turn from every switch on, the
// colours varied along the way.
inline std::vector<std::pair<std::string, GameOptions>> propertyOptionSets() {
    std::vector<std::pair<std::string, GameOptions>> sets{{"every switch", allOptionsOn(10)},
                                                          {"nothing", GameOptions{}}};
    for (const Preset& preset : kPresets) {
        sets.emplace_back(std::string(preset.name), optionsWith(preset.switches, 4));
    }
    for (const OptionSwitch& row : kOptionSwitches) {
        GameOptions o = allOptionsOn(static_cast<std::int32_t>(sets.size() % 11));
        o.*(row.member) = false;
        sets.emplace_back(std::string("all but ") + row.name, o);
    }
    return sets;
}

}  // namespace brimvale::test_support
