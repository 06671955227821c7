/*
 * Turns each item step's decisions into a story, a summary line plus JSON details named through
 * GameNaming, and folds them into the PlayedGame. The describe overloads only read their
 * decisions. The applyTo overloads write facts into the game and, for item places, cards and
 * prizes, record the step that set them. Item places all go through one helper that finds the
 * game's slot by place kind and index.
 */
#include "steps/items/item_decisions.h"

#include "steps/decision_story.h"
#include "steps/played_game.h"

namespace brimvale::items {

namespace {

using nlohmann::json;

std::string_view placeKind(ItemPlace place) {
    switch (place) {
        case ItemPlace::hammerBros: return "map object";
        case ItemPlace::stageChest: return "stage chest";
        case ItemPlace::castleGift: return "Princess's gift";
        case ItemPlace::whistleSpot: return "whistle place";
    }
    // Reached only for a value outside the four enumerators, since every case returns.
    return "place";
}

// The raw offset and item code sit beside their names, so the details carry both the number and
// its readable form.
json placedJson(const PlacedItem& p, const GameNaming& names) {
    return {{"offset", p.offset},
            {"place", placeKind(p.place)},
            {"where", names.itemPlace(p.offset)},
            {"item", p.item},
            {"name", names.item(p.item)}};
}

void place(const PlacedItem& p, PlayedGame& game, Step by) {
    // When no slot matches the kind and index, the place is skipped silently: that fact keeps its
    // earlier value and setter.
    if (ItemAt* at = itemPlaceIn(game, p.place, p.index)) {
        at->item = p.item;
        at->by = by;
    }
}

}  // namespace

StepStory describe(const ChestDecisions& d, const GameNaming& names) {
    json places = json::array();
    int mapObjects = 0;
    for (const PlacedItem& p : d.places) {
        places.push_back(placedJson(p, names));
        // Every place that is not a map object is counted as a stage chest; for example, 20 places
        // with 16 map objects give 16 and 4.
        mapObjects += p.place == ItemPlace::hammerBros ? 1 : 0;
    }
    return {countOf(mapObjects, "map object's item", "map objects' items") + " shuffled, " +
                countOf(static_cast<std::int64_t>(d.places.size()) - mapObjects, "stage chest", "stage chests") +
                " filled",
            {{"places", std::move(places)}}};
}

void applyTo(const ChestDecisions& d, PlayedGame& game, Step by) {
    for (const PlacedItem& p : d.places) {
        place(p, game, by);
    }
}

StepStory describe(const CastleItemDecisions& d, const GameNaming& names) {
    json gifts = json::array();
    for (std::size_t w = 0; w < d.gifts.size(); ++w) {
        // Worlds are numbered from 1 in the details, while w counts from 0.
        gifts.push_back({{"world", w + 1}, {"item", d.gifts[w]}, {"name", names.item(d.gifts[w])}});
    }
    return {"the Princess's gifts of Worlds 1 to 7 drawn", {{"gifts", std::move(gifts)}}};
}

void applyTo(const CastleItemDecisions& d, PlayedGame& game, Step by) {
    for (std::size_t w = 0; w < d.gifts.size(); ++w) {
        // The offset is 0 because these decisions keep only the gift codes; place looks up the
        // slot by kind and index and never reads the offset.
        place({0, ItemPlace::castleGift, static_cast<int>(w), d.gifts[w]}, game, by);
    }
}

StepStory describe(const WarplessDecisions& d, const GameNaming& names) {
    json replaced = json::array();
    for (const PlacedItem& p : d.replaced) {
        replaced.push_back(placedJson(p, names));
    }
    return {countOf(static_cast<std::int64_t>(d.replaced.size()), "Warp Whistle", "Warp Whistles") +
                " replaced by other items",
            {{"replaced", std::move(replaced)}}};
}

void applyTo(const WarplessDecisions& d, PlayedGame& game, Step by) {
    for (const PlacedItem& p : d.replaced) {
        // Each replacement overwrites the item and setter an earlier chest or castle step left
        // there, so whichever step is applied last holds the fact.
        place(p, game, by);
    }
}

StepStory describe(const CardLayoutDecisions& d, const GameNaming& names) {
    json faces = json::array();
    for (const std::uint8_t face : d.faces) {
        faces.push_back(namedCode(face, names.cardFace(face)));
    }
    return {"the 18 cards of the card game laid out anew", {{"faces", std::move(faces)}}};
}

void applyTo(const CardLayoutDecisions& d, PlayedGame& game, Step by) {
    // The whole layout is replaced at once, with one setter for all 18 cards.
    game.cardFaces = d.faces;
    game.cardFacesBy = by;
}

StepStory describe(const CardPrizeDecisions& d, const GameNaming& names) {
    json prizes = json::array();
    for (std::size_t face = 0; face < d.prizes.size(); ++face) {
        prizes.push_back({{"face", namedCode(static_cast<int>(face), names.cardFace(static_cast<int>(face)))},
                          {"item", d.prizes[face]},
                          {"name", names.item(d.prizes[face])}});
    }
    return {"a new prize for each card face", {{"prizes", std::move(prizes)}}};
}

void applyTo(const CardPrizeDecisions& d, PlayedGame& game, Step by) {
    // Bounded by both arrays, so it stops at the shorter one.
    for (std::size_t face = 0; face < d.prizes.size() && face < game.cardPrizes.size(); ++face) {
        game.cardPrizes[face].item = d.prizes[face];
        game.cardPrizes[face].by = by;
    }
}

StepStory describe(const AnchorDecisions& d, const GameNaming& names) {
    return {"the anchor works as " + names.item(d.item), {{"item", d.item}, {"name", names.item(d.item)}}};
}

// Only the item is recorded; the step is ignored, so no setter is kept for the anchor.
void applyTo(const AnchorDecisions& d, PlayedGame& game, Step) { game.anchorItem = d.item; }

StepStory describe(const ItemBlockDecisions& d, const GameNaming& names) {
    json stages = json::array();
    std::int64_t changed = 0;
    for (const StageBlockChanges& s : d.stages) {
        stages.push_back(
            {{"header", s.header}, {"stage", names.stage(s.header)}, {"changed", s.changed}, {"byGroup", s.byGroup}});
        // As randomizeItemBlocks builds it, the list holds only stages with at least one change,
        // so the stage count is of changed stages.
        changed += s.changed;
    }
    return {countOf(changed, "item block", "item blocks") + " changed in " +
                countOf(static_cast<std::int64_t>(d.stages.size()), "stage", "stages"),
            {{"stages", std::move(stages)}}};
}

// The per-stage list is copied whole and the step is ignored, so no setter is kept.
void applyTo(const ItemBlockDecisions& d, PlayedGame& game, Step) { game.itemBlocks = d.stages; }

}  // namespace brimvale::items
