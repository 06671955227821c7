/*
 * Rebuilds views of a generation from its record alone, reading no image: the step list, the
 * played game made by folding each recorded step's decisions into the input's starting game in
 * record order, and the spots whose level came from elsewhere.
 */
#include "generator/generation_record.h"

namespace brimvale {

std::vector<Step> stepsRun(const GenerationRecord& record) {
    std::vector<Step> steps;
    steps.reserve(record.steps.size());
    for (const StepDecisions& step : record.steps) {
        steps.push_back(stepOf(step));
    }
    return steps;
}

PlayedGame playedGame(const GenerationRecord& record) {
    PlayedGame game = startingGame(record.input, record.inputLevels);
    for (const StepDecisions& step : record.steps) {
        // The visit dispatches on the decision type; the step passed along comes from the
        // variant's index, and later steps apply on top of earlier ones.
        std::visit([&game, by = stepOf(step)](const auto& decisions) { applyTo(decisions, game, by); }, step);
    }
    return game;
}

std::vector<LevelMove> levelMoves(const PlayedGame& game) {
    std::vector<LevelMove> moves;
    for (std::size_t w = 0; w < game.levels.size(); ++w) {
        for (std::size_t e = 0; e < game.levels[w].size(); ++e) {
            // Worlds count from 1, entries from 0: w = 0, e = 2 names World 1, entry 2.
            const levels::SpotRef spot{static_cast<int>(w + 1), static_cast<int>(e)};
            const LevelOrigin& origin = game.levels[w][e].origin;
            if (!origin.isOwnLevelOf(spot)) {
                moves.push_back({spot, origin});
            }
        }
    }
    return moves;
}

std::vector<LevelMove> levelMoves(const GenerationRecord& record) { return levelMoves(playedGame(record)); }

}  // namespace brimvale
