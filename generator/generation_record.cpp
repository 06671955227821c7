#include "generator/generation_record.h"

namespace brimvale {

namespace {

// The origin of the level on every spot of the input's tables: its own spot
// at first, then each set of the shuffle in the order it ran.
using Origins = std::array<std::vector<LevelOrigin>, 8>;

Origins startingOrigins(const GenerationRecord& record) {
    Origins origins;
    for (std::size_t w = 0; w < origins.size(); ++w) {
        for (std::size_t e = 0; e < record.inputLevels[w].size(); ++e) {
            origins[w].push_back({{static_cast<int>(w + 1), static_cast<int>(e)}, 0});
        }
    }
    return origins;
}

LevelOrigin* originAt(Origins& origins, const levels::SpotRef& spot) {
    if (spot.world < 1 || spot.world > 8) {
        return nullptr;
    }
    auto& world = origins[static_cast<std::size_t>(spot.world - 1)];
    if (spot.entry < 0 || static_cast<std::size_t>(spot.entry) >= world.size()) {
        return nullptr;
    }
    return &world[static_cast<std::size_t>(spot.entry)];
}

// Runs visit(set, originsBefore) for each set, then moves the levels of the
// set in origins.
template <class Visit>
Origins followSets(const GenerationRecord& record, Visit&& visit) {
    Origins origins = startingOrigins(record);
    if (!record.levelShuffle) {
        return origins;
    }
    for (const levels::LevelSetDecisions& set : record.levelShuffle->sets) {
        visit(set, origins);
        Origins after = origins;
        for (const levels::LevelPlacement& placement : set.placements) {
            LevelOrigin* to = originAt(after, placement.spot);
            if (to == nullptr) {
                continue;
            }
            if (placement.lostLevel != 0) {
                *to = {{}, placement.lostLevel};
            } else if (const LevelOrigin* from = originAt(origins, placement.from)) {
                *to = *from;
            }
        }
        origins = std::move(after);
    }
    return origins;
}

}  // namespace

std::vector<LevelMove> levelMoves(const GenerationRecord& record) {
    const Origins origins = followSets(record, [](const auto&, const auto&) {});
    std::vector<LevelMove> moves;
    for (std::size_t w = 0; w < origins.size(); ++w) {
        for (std::size_t e = 0; e < origins[w].size(); ++e) {
            const levels::SpotRef spot{static_cast<int>(w + 1), static_cast<int>(e)};
            const LevelOrigin& origin = origins[w][e];
            if (origin.lostLevel != 0 || !(origin.from == spot)) {
                moves.push_back({spot, origin});
            }
        }
    }
    return moves;
}

std::vector<LockRecord> lockRecords(const GenerationRecord& record) {
    std::vector<LockRecord> locks;
    followSets(record, [&locks](const levels::LevelSetDecisions& set, Origins& before) {
        for (const levels::LockWrite& lock : set.locks) {
            LockRecord out{lock.lockByte, lock.lockNumber, std::nullopt};
            if (lock.ownerKnown) {
                if (const LevelOrigin* origin = originAt(before, lock.owner);
                    origin != nullptr && origin->lostLevel == 0) {
                    out.owner = origin->from;
                }
            }
            locks.push_back(out);
        }
    });
    return locks;
}

}  // namespace brimvale
