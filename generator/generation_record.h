#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/game_options.h"
#include "core/level_pointers.h"
#include "generator/step_plan.h"
#include "generator/step_registry.h"
#include "steps/enemies/enemy_decisions.h"
#include "steps/items/item_decisions.h"
#include "steps/levels/level_decisions.h"
#include "steps/looks/looks_decisions.h"
#include "steps/overworld/overworld_decisions.h"
#include "steps/overworld/world_routes.h"
#include "steps/played_game.h"
#include "steps/text/text_decisions.h"

namespace brimvale {

static_assert(std::variant_size_v<StepDecisions> == kStepCount, "one decision type per step");

// The decision type of a step.
template <Step step>
using DecisionsOf = std::variant_alternative_t<static_cast<std::size_t>(step), StepDecisions>;

inline Step stepOf(const StepDecisions& decisions) { return static_cast<Step>(decisions.index()); }

// What one generation decided: the settings, what the input image held of
// what the steps change (for the names of levels and the places no step
// writes), and the steps that ran with their decisions, in step order. The
// generator fills it as the steps run; nothing in it but the routes is read
// back from the output, and it holds no image.
struct GenerationRecord {
    // The settings.
    std::int64_t seed = 0;
    std::string flags;
    GameOptions options;
    std::string version;  // the program's own version
    std::array<int, 6> hashSymbols{};
    // The input image: the CRC-32 of its data without the header (what names
    // a known dump) and of the whole file as the player has it (the one every
    // text shows).
    std::uint32_t imageCrc = 0;
    std::uint32_t imageFileCrc = 0;
    std::string imageName;  // empty for an image the program does not know
    bool headerAdded = false;

    // The level behind every entry of the input's world level tables, World
    // 1 to 8, and the input's item places, map objects and cards, looked up
    // once as the generation starts.
    std::array<std::vector<LevelPointers>, 8> inputLevels;
    InputGame input;

    // The steps that ran, in order, each with what it decided.
    std::vector<StepDecisions> steps;

    // The way through each world (index 0 is World 1), the one thing here
    // read back from the output: once the game is made, its routes as the
    // finishable check found them in the output image, with the aids every
    // player has (overworld::kEveryPlayersAids). Nothing until then.
    std::optional<std::array<overworld::WorldRoute, 8>> routes;
};

// The decisions of a step of the record; nothing when it did not run.
template <class Decisions>
const Decisions* decisionsIn(const GenerationRecord& record) {
    for (const StepDecisions& step : record.steps) {
        if (const auto* found = std::get_if<Decisions>(&step)) {
            return found;
        }
    }
    return nullptr;
}

// The steps that ran, in order.
std::vector<Step> stepsRun(const GenerationRecord& record);

// The game as the player finds it: the input's own, with every step's
// decisions folded in, in step order. Reads no image.
PlayedGame playedGame(const GenerationRecord& record);

using levels::LevelOrigin;

// A spot whose level came from elsewhere (even when its pointers equal the
// ones it had).
struct LevelMove {
    levels::SpotRef spot;
    LevelOrigin origin;
};

// The true origin of every spot whose level came from elsewhere, in table
// order.
std::vector<LevelMove> levelMoves(const PlayedGame& game);
std::vector<LevelMove> levelMoves(const GenerationRecord& record);

}  // namespace brimvale
