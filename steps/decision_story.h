#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/step_id.h"
#include "steps/levels/level_decisions.h"

// How a step's decisions are told to people and to tools. The names of the
// game's things (items, levels, kinds, music...) belong to the layer that
// knows the game's documentation; it hands them in through GameNaming, so
// that each decision type tells itself beside the step that makes it.

namespace brimvale {

class GameNaming {
public:
    virtual ~GameNaming() = default;
    virtual std::string item(int code) const = 0;
    // The level the input image had at a spot of its world level tables.
    virtual std::string level(const levels::SpotRef& spot) const = 0;
    // The level a spot now holds, by where it came from.
    virtual std::string origin(const levels::LevelOrigin& origin) const = 0;
    // Where the level a spot held when a step began came from (an earlier
    // step may have put another level there).
    virtual levels::LevelOrigin originWhen(Step began, const levels::SpotRef& spot) const = 0;
    // The level that owns a stage header or an enemy list, or where it lies.
    virtual std::string stage(std::int64_t header) const = 0;
    virtual std::string enemyList(std::uint16_t enemyPointer, std::int64_t listStart) const = 0;
    virtual std::string enemy(int code) const = 0;
    virtual std::string mapObjectKind(int kind) const = 0;
    virtual std::string music(int code) const = 0;
    virtual std::string tileset(int tileset) const = 0;
    virtual std::string cardFace(int face) const = 0;
    // An item place by its byte's file offset: a stage chest, a whistle
    // place, a map object's chest or a Princess's gift.
    virtual std::string itemPlace(std::int64_t offset) const = 0;
    virtual std::optional<int> brosInBattle(std::uint16_t enemyPointer) const = 0;
};

// What one step decided, told: a short line for people and the decisions
// as a JSON object (codes beside their names, file offsets as numbers).
struct StepStory {
    std::string brief;
    nlohmann::json decisions = nlohmann::json::object();
    // Lines told under the brief one, for what the played game does not
    // hold (enemy changes, texts, fortress locks).
    std::vector<std::string> details{};
};

// A code with its name: {"code": n, "name": "..."}.
inline nlohmann::json namedCode(int code, std::string name) {
    return {{"code", code}, {"name", std::move(name)}};
}

// "1 stomp", "2 stomps".
inline std::string countOf(std::int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace brimvale
